#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

#include <functional>

// The base of the program's own messaging pages: the page background and the back
// button. The tab bar stays when such a page is pushed.
class JQXIMRootViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXIMRootViewController(QObject *parent = nullptr);

    // Pops the page.
    virtual void clickLeftItem();

    // A left bar button with that picture that pops `page`, or runs `action` when given.
    static ui::BarButtonItem backItem(ui::ViewController *page, const QString &picture = QStringLiteral("jqx_return"),
                                      std::function<void()> action = nullptr);

protected:
    void viewDidLoad() override;
    // Puts the back button ("jqx_return") back on every appearance.
    void viewWillAppear(bool animated) override;
};
