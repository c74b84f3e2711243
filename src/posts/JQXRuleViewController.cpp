/*
 * Shows one web page over the whole view. viewDidLoad() sets up the bar and calls loadwebView(),
 * which creates the web view, sizes it and then loads the address built by JQXCommunitClient.
 */
#include "posts/JQXRuleViewController.h"

#include "community/JQXCommunitClient.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/web/WebView.h"

#include <QUrl>

JQXRuleViewController::JQXRuleViewController(QObject *parent) : JQXPostsPage(QStringLiteral("发帖规则"), parent) {}

JQXRuleViewController::~JQXRuleViewController() = default;

QString JQXRuleViewController::rulesAddress() {
    return JQXCommunitClient::urlFor("public/getpostnotice");
}

void JQXRuleViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    loadwebView();
}

// Loaded once, with a plain GET and nothing added.
void JQXRuleViewController::loadwebView() {
    m_webView = JQXWebViewController::createWebView(view(), 0);
    m_webView->setObjectName(QStringLiteral("rulesWebView"));
    m_webView->setPageBackgroundColor(QColor(248, 248, 248));
    // Gives the web view the page's size before loading starts, without waiting for the next
    // layout pass.
    viewDidLayoutSubviews();
    m_webView->load(QUrl(rulesAddress()));
    m_webView->show();
}

void JQXRuleViewController::viewDidLayoutSubviews() {
    // Layout can run before the web view is created, and the QPointer also reads null once it is
    // destroyed.
    if (m_webView)
        m_webView->setGeometry(0, 0, view()->width(), view()->height());
}
