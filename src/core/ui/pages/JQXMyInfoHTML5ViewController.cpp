/*
 * Shows one web address under the page's own bar. The address is read once, when the view loads,
 * so it must be set before then. The web view is made and laid out by the static helpers of
 * JQXWebViewController, while the navigation controller's own bar is kept hidden.
 */
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"

#include "core/ui/pages/JQXWebViewController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"

#include <QUrl>

JQXMyInfoHTML5ViewController::JQXMyInfoHTML5ViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyInfoHTML5ViewController::~JQXMyInfoHTML5ViewController() = default;

ui::WebView *JQXMyInfoHTML5ViewController::myWebView() const {
    return m_myWebView;
}

void JQXMyInfoHTML5ViewController::configNavigationBar() {
    // Before the view loads there is no bar and nothing happens. A title set after loading shows
    // only when this is called again.
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->titleLabel()->setText(m_titleString);
        bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    }
}

void JQXMyInfoHTML5ViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    m_myWebView = JQXWebViewController::createWebView(view(), NavigatonBarView::kHeight);
    // fromUserInput fills in a missing scheme, so a bare host name works as well as a full
    // address.
    m_myWebView->load(QUrl::fromUserInput(m_urlString));
}

void JQXMyInfoHTML5ViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXMyInfoHTML5ViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    // Hidden on leaving as well, so the next page starts without the controller's bar unless it
    // shows the bar itself.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXMyInfoHTML5ViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    JQXWebViewController::layoutWebView(m_myWebView, NavigatonBarView::kHeight);
}
