/*
 * Sets the same constant as the controller's title and as the text of the drawn bar, whose font
 * can be changed only where the bar exists.
 */
#include "wallet/JQXAccountRecordViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

JQXAccountRecordViewController::JQXAccountRecordViewController(QObject *parent) : JQXBaseViewController(parent) {}

void JQXAccountRecordViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    setTitle(kTitle);
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->titleLabel()->setText(kTitle);
        bar->titleLabel()->setFont(ui::Font::systemFont(20));
    }
}
