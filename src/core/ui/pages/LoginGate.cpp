/*
 * Makes the login page with returnType as its argument and presents it in a new navigation
 * controller; without a page, completion is never run.
 */
#include "core/ui/pages/LoginGate.h"

#include "core/nav/Pages.h"
#include "platform/ui/NavigationController.h"

void presentLoginGate(ui::ViewController *from, int returnType, std::function<void()> completion) {
    if (!from)
        return;
    ui::ViewController *login = nav::makePage(pages::Login, pages::LoginArgs{returnType});
    if (!login)
        return;
    from->presentViewController(new ui::NavigationController(login), true, std::move(completion));
}
