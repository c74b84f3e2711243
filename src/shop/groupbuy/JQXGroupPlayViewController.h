#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/web/WebView.h"

// The group-buy rules web page "玩法介绍": loads the address it is given when its view
// loads; a failed load offers to try again ("确定") or to leave ("取消"). Only web
// addresses (http, https) are opened or followed; a navigation it turns away is no
// failure.
class JQXGroupPlayViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("玩法介绍");

    explicit JQXGroupPlayViewController(QObject *parent = nullptr);
    ~JQXGroupPlayViewController() override;

    QString urlString() const { return m_urlString; }
    // Set before the page is pushed.
    void setUrlString(const QString &address) { m_urlString = address; }
    ui::WebView *webView() const { return m_webView; }
    // The name the program's other web pages give it.
    ui::WebView *myWebView() const { return m_webView; }

    static bool isWebAddress(const QUrl &url);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void creatWebView();
    void load();
    void urlChanged(const QUrl &url);
    void loadFinished(bool ok);

    QString m_urlString;
    QUrl m_shown; // the last web address the view was on
    bool m_turnedAway = false;
    QPointer<ui::WebView> m_webView;
};
