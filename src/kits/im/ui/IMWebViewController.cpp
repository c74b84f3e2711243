/*
 * Loads one address into a web view that fills the controller's view and borrows the page's title
 * when the controller has none.
 */
#include "kits/im/ui/IMWebViewController.h"

#include "platform/ui/View.h"
#include "platform/web/WebView.h"

namespace kits {

IMWebViewController::IMWebViewController(const QUrl &url, const std::shared_ptr<IMKit> &kit, QObject *parent)
    : ui::ViewController(parent), m_url(url), m_kit(kit) {}

ui::WebView *IMWebViewController::webView() const {
    return m_web;
}

void IMWebViewController::viewDidLoad() {
    m_web = new ui::WebView(view());
    m_web->setObjectName(QStringLiteral("imWebView"));
    m_web->setGeometry(view()->rect());
    // Connected before load() so that no title is missed. A title that is already set stays,
    // including one taken from an earlier page.
    connect(m_web, &ui::WebView::titleChanged, this, [this](const QString &title) {
        if (this->title().isEmpty())
            setTitle(title);
    });
    m_web->load(m_url);
}

void IMWebViewController::viewDidLayoutSubviews() {
    if (m_web)
        m_web->setGeometry(view()->rect());
}

} // namespace kits
