#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace ui {
class WebView;
}

namespace kits {

class IMKit;

// The kit's web page: an address in a web view under the page's title.
class IMWebViewController : public ui::ViewController {
    Q_OBJECT
public:
    IMWebViewController(const QUrl &url, const std::shared_ptr<IMKit> &kit, QObject *parent = nullptr);
    QUrl url() const { return m_url; }
    ui::WebView *webView() const;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QUrl m_url;
    std::weak_ptr<IMKit> m_kit;
    QPointer<ui::WebView> m_web;
};

} // namespace kits
