/*
 * Shows one remote page in a web view under a white navigation bar with a back button. Loading the
 * view sets up the bar, then creates the web view and starts the single request; each later layout
 * pass fits the web view again, and each appearance brings the bar back. Every use of the
 * navigation controller is guarded, so outside one the bar styling and the way back are simply
 * skipped.
 */
#include "me/JQXRPViewController.h"

#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/web/WebView.h"

#include <QUrl>

JQXRPViewController::JQXRPViewController(QObject *parent) : ui::ViewController(parent) {}

QString JQXRPViewController::url() const {
    // No separator is added here, so the host setting has to end in a slash for the path to come
    // out right.
    return platform::Settings::instance().communityHost() + QStringLiteral("public/getcredit");
}

ui::WebView *JQXRPViewController::webView() const {
    return m_webView;
}

void JQXRPViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Openers that hide the bar get it back here; the page leaves it shown.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void JQXRPViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavgationBar();
    loadwebView();
}

void JQXRPViewController::setupNavgationBar() {
    view()->setBackgroundColor(Qt::white);
    setTitle(kTitle);
    // The bar item keeps this closure, and the weak pointer turns a tap after the page is
    // destroyed into nothing.
    QPointer<JQXRPViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("returnblack"))),
        [self] {
            if (self)
                self->leftButtonClick();
        },
        QStringLiteral("backButton")));
    if (ui::NavigationController *nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Qt::white);
        nav->navigationBar()->setTitleColor(Qt::black);
        nav->navigationBar()->setTitleFont(ui::Font::systemFont(20));
    }
}

void JQXRPViewController::loadwebView() {
    // A failed load leaves the page empty: no tip, no retry.
    m_webView = JQXWebViewController::createWebView(view(), 0);
    m_webView->load(QUrl(url()));
}

void JQXRPViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    JQXWebViewController::layoutWebView(m_webView, 0);
}

void JQXRPViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
