/*
 * Shows one web page under the app's own bar and keeps the view on http and https. The address
 * goes through load(), which the first display and the alert's retry share; later navigations come
 * back through urlChanged, which remembers the last web address and returns to it when a link
 * leads elsewhere. loadFinished tells a real failure from such a return by m_turnedAway, the flag
 * these three methods share.
 */
#include "shop/groupbuy/JQXGroupPlayViewController.h"

#include "core/ui/pages/JQXWebViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"

JQXGroupPlayViewController::JQXGroupPlayViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXGroupPlayViewController::~JQXGroupPlayViewController() = default;

bool JQXGroupPlayViewController::isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void JQXGroupPlayViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavgationBar(kTitle);
    if (navigationBarView())
        navigationBarView()->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    creatWebView();
}

void JQXGroupPlayViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXGroupPlayViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    JQXWebViewController::layoutWebView(m_webView, NavigatonBarView::kHeight);
}

void JQXGroupPlayViewController::creatWebView() {
    m_webView = JQXWebViewController::createWebView(view(), NavigatonBarView::kHeight);
    connect(m_webView, &ui::WebView::urlChanged, this, &JQXGroupPlayViewController::urlChanged);
    connect(m_webView, &ui::WebView::loadFinished, this, &JQXGroupPlayViewController::loadFinished);
    load();
}

void JQXGroupPlayViewController::load() {
    // Strict parsing makes a malformed address invalid, so it is refused below instead of being
    // repaired into another one.
    const QUrl url(m_urlString.trimmed(), QUrl::StrictMode);
    // Any other kind of address (file, script, an app's own) is not opened at all.
    if (!m_webView || !isWebAddress(url))
        return;
    // Cleared before the new load, so that a failure of this one reaches the alert.
    m_turnedAway = false;
    m_webView->load(url);
}

void JQXGroupPlayViewController::urlChanged(const QUrl &url) {
    if (isWebAddress(url)) {
        m_shown = url;
        return;
    }
    // Blank pages pass without being turned away, and leave m_shown on the last real address.
    if (url.isEmpty() || url.scheme() == QLatin1String("about"))
        return;
    // A link away from the web: stop, and stay on the page it came from.
    m_turnedAway = true;
    // The flag is set before this call because stopping can itself end in a failed loadFinished.
    m_webView->stop();
    if (m_shown.isValid())
        m_webView->load(m_shown);
}

void JQXGroupPlayViewController::loadFinished(bool ok) {
    if (ok) {
        m_turnedAway = false;
        return;
    }
    // The flag excuses one failed finish and is then used up; the next failure asks the user.
    if (m_turnedAway) {
        m_turnedAway = false;
        return;
    }
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("加载失败，点击确定重试"));
    // The alert's actions run later, when the page may be gone; the guarded pointer turns them
    // into no-ops then.
    QPointer<JQXGroupPlayViewController> self(this);
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel, [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->load();
    });
    alert->present(this);
}
