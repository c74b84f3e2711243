/*
 * Small helpers through which the goods pages make texts and move to other pages. The road to a
 * purchase uses the navigation ones together: openPayOrder checks the login, then either shows the
 * gate and stops or builds the pay-order page and gives it to pushPage.
 */
#include "shop/goods/GoodsPageSupport.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/NavigationController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QIcon>

namespace goods_page {

QString imageAddress(const QString &path) {
    return Design::imageUrl(path);
}

QString struckThrough(const QString &text, const QColor &color) {
    // The text is escaped because the label reads HTML: "a<b" becomes "a&lt;b". Both values go
    // into one arg call, so a "%1" inside the text is not replaced.
    return QStringLiteral("<span style=\"color:%1; text-decoration:line-through\">%2</span>")
        .arg(color.name(), text.toHtmlEscaped());
}

void showLoginGate(ui::ViewController *page) {
    if (!page)
        return;
    presentLoginGate(page);
}

void pushPage(ui::ViewController *from, ui::ViewController *next) {
    // Takes over `next`: without a stack it is deleted here, so callers must not touch it
    // afterwards.
    if (ui::NavigationController *nav = from ? from->navigationController() : nullptr)
        nav->pushViewController(next, true);
    else
        delete next;
}

void openPayOrder(ui::ViewController *from, int payType, const QString &productId) {
    if (!from)
        return;
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginGate(from);
        return;
    }
    auto *pay = new JQXPayOrderViewController;
    pay->setViewModel(new JQXPayOrderViewModel(payType, productId, QString(), 1));
    pay->setHidesBottomBarWhenPushed(true);
    pushPage(from, pay);
}

ui::BarButtonItem backItem(std::function<void()> action) {
    return ui::BarButtonItem::withImage(QIcon(resourceImage(QStringLiteral("returnblack"))), std::move(action),
                                        QStringLiteral("backButton"));
}

} // namespace goods_page
