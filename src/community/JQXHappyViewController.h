#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class WebView;
}

// "开心一刻": the service's own site in a web view. The web view is made when the
// container first turns to this page, so opening the tab does not start the web engine.
class JQXHappyViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXHappyViewController(QObject *parent = nullptr);
    ~JQXHappyViewController() override;

    // The happy-moment address: the setting "pages/happyMoment", else the stand-in's
    // page on the community host.
    static QString happyMomentAddress();

    QString urlString() const { return m_urlString; }
    ui::WebView *webView() const;
    // Makes the web view and loads the address, once.
    void loadwebView();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString m_urlString;
    QPointer<ui::WebView> m_webView;
};
