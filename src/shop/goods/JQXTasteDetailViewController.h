#pragma once

#include "core/ui/pages/JQXWebViewController.h"

#include <QStringList>
#include <QUrl>

// A goods page that the service serves as a web page, under the title "dezo". Its
// script reaches three native functions: "href"(productId, kind) buys (kind 1 in a
// group, 2 alone) on the pay-order page after a login check, "playflow"(url) opens the
// group-buy rules, "toLogin"() the login gate. The functions exist, and are answered,
// only while the page shown is one of the service's own, and only while this page is
// the top of its stack; arguments that are not what the functions take are ignored. A failed load offers to try again
// or to leave.
class JQXTasteDetailViewController : public JQXWebViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("dezo");

    explicit JQXTasteDetailViewController(QObject *parent = nullptr);
    ~JQXTasteDetailViewController() override;

    QString detailUrlString() const { return url(); }
    // The page's absolute address; set by the opener before the page shows.
    void setDetailUrlString(const QString &address) { setUrl(address); }
    // The goods' id as the opener knows it; the page keeps it only.
    QString productID() const { return m_productID; }
    void setProductID(const QString &productId) { m_productID = productId; }
    ui::WebView *webView() const { return myWebView(); }

    // What the script functions do with their arguments (as text).
    void href(const QStringList &args);
    void playflow(const QStringList &args);
    void toLogin(const QStringList &args);
    void showLoginView();

    // A page of one of the service's hosts (the settings): same scheme, host and port,
    // and a path below the host's own.
    static bool isServicePage(const QUrl &url);

signals:
    // After each call of a script function: whether the page acted on it.
    void scriptCallHandled(const QString &function, bool acted);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void installBridge();
    void removeBridge();
    // The page shown now is one of the service's, and this page is still the top of its
    // stack (a page on its way out acts no more).
    bool mayAct() const;

    QString m_productID;
};
