/*
 * Loads one web address under the page's own bar and, when that fails, asks whether to try again
 * or leave. The load result comes back through the web view's loadFinished signal; a failure
 * raises an alert whose one button starts the load again and whose other pops the page. The static
 * helpers that make and place the web view work without an instance, so other pages can use them.
 */
#include "core/ui/pages/JQXWebViewController.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"

#include <QUrl>

JQXWebViewController::JQXWebViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXWebViewController::~JQXWebViewController() = default;

ui::WebView *JQXWebViewController::myWebView() const {
    return m_myWebView;
}

ui::WebView *JQXWebViewController::createWebView(QWidget *parent, int top) {
    auto *webView = new ui::WebView(parent);
    webView->setObjectName(QStringLiteral("myWebView"));
    webView->setPageBackgroundColor(QColor(248, 248, 248));
    layoutWebView(webView, top);
    webView->show();
    return webView;
}

void JQXWebViewController::layoutWebView(ui::WebView *webView, int top) {
    // Null is accepted because the layout pass hands over the page's web view pointer unchecked,
    // and that is null until the view has loaded.
    if (!webView || !webView->parentWidget())
        return;
    const QWidget *parent = webView->parentWidget();
    // In a parent 700 high a top of 65 leaves a height of 635; a parent shorter than top gives
    // zero, not a negative height.
    webView->setGeometry(0, top, parent->width(), std::max(0, parent->height() - top));
}

void JQXWebViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    m_myWebView = createWebView(view(), NavigatonBarView::kHeight);
    QPointer<JQXWebViewController> self(this);
    // Connected before the first load starts, so that its result cannot be missed.
    connect(m_myWebView, &ui::WebView::loadFinished, this, [self](bool ok) {
        if (self && !ok)
            self->loadFailed();
    });
    load();
}

void JQXWebViewController::load() {
    // The address is read at each call, so a retry uses whatever setUrl gave last.
    if (m_myWebView)
        m_myWebView->load(QUrl::fromUserInput(m_url));
}

void JQXWebViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Done at each appearance, not just at loading: a title changed while the page was covered
    // shows when it comes back.
    configNavgationBar(m_titleStr);
    if (m_titleStr.isEmpty() && navigationBarView())
        navigationBarView()->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    initNavigationBar();
}

void JQXWebViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    layoutWebView(m_myWebView, NavigatonBarView::kHeight);
}

void JQXWebViewController::initNavigationBar() {
    if (ui::NavigationController *nav = navigationController())
        nav->navigationBar()->setBarTintColor(QColor(236, 97, 79));
}

void JQXWebViewController::loadFailed() {
    qCInfo(lcUi) << "web page: load failed";
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("加载失败，点击确定重试"));
    // Both answers hold the page weakly, since the alert may be answered after the page has gone.
    QPointer<JQXWebViewController> self(this);
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel, [self] {
        if (!self)
            return;
        if (ui::NavigationController *nav = self->navigationController())
            nav->popViewController(true);
    });
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->load();
    });
    alert->present(this);
}
