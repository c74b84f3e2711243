/*
 * Registers how the login page is built, so other features can open it through nav without knowing
 * its classes.
 */
#include "account/AccountPages.h"

#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/nav/Pages.h"

void AccountPages::install() {
    nav::addPage(pages::Login, [](const pages::LoginArgs &args) -> ui::ViewController * {
        auto *login = new JQXStartLoginViewController;
        auto *model = new JQXStartLoginViewModel;
        // Set before the controller receives the model, so it starts with the return type in
        // place.
        if (args.returnType)
            model->setReturnType(args.returnType);
        login->setViewModel(model);
        return login;
    });
}
