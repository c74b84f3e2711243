#include "account/AccountPages.h"

#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/nav/Pages.h"

void AccountPages::install() {
    nav::addPage(pages::Login, [](int returnType) -> ui::ViewController * {
        auto *login = new JQXStartLoginViewController;
        auto *model = new JQXStartLoginViewModel;
        if (returnType)
            model->setReturnType(returnType);
        login->setViewModel(model);
        return login;
    });
}
