/*
 * Shows the bundled agreement page in a web view below the custom bar. The web view is created
 * before the file is read, so a missing or unreadable file leaves an empty page that still lays
 * out normally. Creation and each layout pass use the same top offset, which keeps the one-point
 * overlap.
 */
#include "me/JQXUserAgreementViewController.h"

#include "core/ui/pages/JQXWebViewController.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"

#include <QFile>
#include <QUrl>

namespace {
// The page overlaps the bar's last point, so no seam shows between them.
constexpr int kWebTop = NavigatonBarView::kHeight - 1;
} // namespace

JQXUserAgreementViewController::JQXUserAgreementViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXUserAgreementViewController::~JQXUserAgreementViewController() = default;

ui::WebView *JQXUserAgreementViewController::webView() const {
    return m_webView;
}

void JQXUserAgreementViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavgationBar(QStringLiteral("用户协议"));
    if (NavigatonBarView *bar = navigationBarView())
        bar->titleLabel()->setFont(ui::Font::systemFont(20));
    m_webView = JQXWebViewController::createWebView(view(), kWebTop);
    const QString path = platform::Resources::path(QStringLiteral("html"), QStringLiteral("zhuce.html"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return; // the page stays empty
    const QString html = QString::fromUtf8(file.readAll());
    // The base address lets relative links in the page resolve inside the resources: a path of
    // ":/html/x" becomes "qrc:/html/x".
    m_webView->loadHtml(html, QUrl(QStringLiteral("qrc") + path));
}

void JQXUserAgreementViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    JQXWebViewController::layoutWebView(m_webView, kWebTop);
}
