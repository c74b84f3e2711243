/*
 * Builds the widgets the wallet's pages share and opens other pages on their behalf. It keeps no
 * state: widgets are handed to a Qt parent, pages to a navigation controller, and subscriptions to
 * the caller's dispose bag. The page builders fix the order in which a bar or a row is configured,
 * so callers get it finished.
 */
#include "wallet/JQXWalletUI.h"

#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "app/JQXBaseViewController.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

void JQXWalletUI::showLoginView(ui::ViewController *from) {
    auto *login = new JQXStartLoginViewController;
    login->setViewModel(new JQXStartLoginViewModel);
    from->presentViewController(new ui::NavigationController(login), true);
}

// Takes `page` over in both cases, so a caller must not touch it afterwards unless it knows that
// `from` has a stack.
void JQXWalletUI::pushHidingTabBar(ui::ViewController *from, ui::ViewController *page) {
    ui::NavigationController *nav = from->navigationController();
    if (!nav) {
        delete page;
        return;
    }
    // Set before the push, so the flag already holds when the stack takes the page.
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXWalletUI::configBackBar(JQXBaseViewController *page, const QString &title, const QFont &titleFont) {
    page->setTitle(title);
    page->configNavgationBar(title);
    NavigatonBarView *bar = page->navigationBarView();
    // A page without a bar keeps its title but gets neither the font nor the hairline.
    if (!bar)
        return;
    bar->setNavagationBarStyle(1);
    bar->titleLabel()->setFont(titleFont);
    // Half a point high and starting half a point above the bar's bottom, so the two lower edges
    // meet. Its parent is the page's view, not the bar.
    rule(QRectF(0, NavigatonBarView::kHeight - 0.5, ui::Screen::width(), 0.5), hex("#b2b2b2"), page->view())
        ->setObjectName(QStringLiteral("hairlineView"));
}

JQXRowsView *JQXWalletUI::makeRow(QWidget *parent, quint64 mode, const QString &icon, const QString &title,
                                  const QRectF &frame, const QString &objectName, bool arrow) {
    auto *row = new JQXRowsView(parent);
    row->setObjectName(objectName);
    row->setMode(mode);
    row->setFrame(frame);
    row->setIconImage(resourceImage(icon));
    row->setIsArrow(arrow);
    // Mode, icon and arrow are set before the subviews are built, and the title label is used only
    // after that.
    row->creatSubViews();
    row->titleLabel()->setText(title);
    return row;
}

ui::Label *JQXWalletUI::label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(color);
    return l;
}

ui::View *JQXWalletUI::rule(const QRectF &frame, const QColor &color, QWidget *parent) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(color);
    v->setFrame(frame);
    return v;
}


void JQXWalletUI::restWhileBusy(ui::Button *button, const rx::Variable<bool> &busy, rx::DisposeBag &bag) {
    // The subscription lives in `bag` and may outlast the button; the weak pointer turns a late
    // value into nothing.
    QPointer<ui::Button> weak(button);
    bag.add(busy.values().subscribe([weak](bool loading) {
        if (weak)
            weak->setEnabled(!loading);
    }));
}

void JQXWalletUI::showNetworkFailure(QWidget *view) {
    JQXLoading::hideHUDAnimated(true, view);
    JQXLoading::JQXToolTipInWindow(kNetworkTip, view);
}
