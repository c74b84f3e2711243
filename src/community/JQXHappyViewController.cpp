/*
 * Shows one web page, with the web view made on demand. viewDidLoad settles the address and must
 * run before loadwebView, which would otherwise load an empty one.
 */
#include "community/JQXHappyViewController.h"

#include "community/JQXCommunitClient.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"

#include <QUrl>

namespace {
constexpr int kBottomGap = 44;
}

JQXHappyViewController::JQXHappyViewController(QObject *parent) : ui::ViewController(parent) {}

JQXHappyViewController::~JQXHappyViewController() = default;

QString JQXHappyViewController::happyMomentAddress() {
    // Trimming makes a setting of blanks count as unset, so it falls back to the community host.
    const QString configured = platform::Settings::instance().value(QStringLiteral("pages/happyMoment")).trimmed();
    return configured.isEmpty() ? JQXCommunitClient::urlFor("public/happymoment") : configured;
}

ui::WebView *JQXHappyViewController::webView() const {
    return m_webView;
}

void JQXHappyViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::cyan);
    m_urlString = happyMomentAddress();
}

void JQXHappyViewController::loadwebView() {
    // Later calls leave the page as it is instead of reloading it.
    if (m_webView)
        return;
    m_webView = JQXWebViewController::createWebView(view(), 0);
    m_webView->setObjectName(QStringLiteral("happyWebView"));
    m_webView->setPageBackgroundColor(QColor(248, 248, 248));
    // Earlier layout passes found no web view to size, so the geometry is set here before loading.
    viewDidLayoutSubviews();
    m_webView->load(QUrl(m_urlString));
    m_webView->show();
}

void JQXHappyViewController::viewDidLayoutSubviews() {
    // The clamp keeps a view lower than the gap from giving a negative height.
    if (m_webView)
        m_webView->setGeometry(0, 0, view()->width(), qMax(0, view()->height() - kBottomGap));
}
