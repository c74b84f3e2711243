#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

#include <QPointer>
#include <QString>

namespace ui {
class WebView;
}

// One web page under the page's own bar, loaded once when the view loads; a failed
// load offers to try again or to leave.
class JQXWebViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    explicit JQXWebViewController(QObject *parent = nullptr);
    ~JQXWebViewController() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString &title) { m_titleStr = title; }
    ui::WebView *myWebView() const;

    // The colour of the navigation controller's own bar while this page shows.
    void initNavigationBar();

    // A web view laid over `parent` from `top` down, on the pages' light grey.
    static ui::WebView *createWebView(QWidget *parent, int top);
    static void layoutWebView(ui::WebView *webView, int top);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void load();
    void loadFailed();

    QString m_url;
    QString m_titleStr;
    QPointer<ui::WebView> m_myWebView;
};
