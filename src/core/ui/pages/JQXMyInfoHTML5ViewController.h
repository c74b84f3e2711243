#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

#include <QPointer>
#include <QString>

namespace ui {
class WebView;
}

// A page of the main API host under the page's own bar, loaded once when the view
// loads; a failed load shows nothing.
class JQXMyInfoHTML5ViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    explicit JQXMyInfoHTML5ViewController(QObject *parent = nullptr);
    ~JQXMyInfoHTML5ViewController() override;

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString &url) { m_urlString = url; }
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString &title) { m_titleString = title; }
    ui::WebView *myWebView() const;

    // The title in bold 20; the bar keeps the back arrow the base chose.
    void configNavigationBar();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QString m_urlString;
    QString m_titleString;
    QPointer<ui::WebView> m_myWebView;
};
