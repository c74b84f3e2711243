#pragma once

#include "platform/web/WebEngineBackend.h"

#include <QHash>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

class QWebChannel;
class QWebEngineView;

namespace platform::web {

class EngineWebPage;

// The one object every page's bootstrap script talks to: the global functions and the
// channel's readiness arrive here.
class NativeBridge : public QObject {
    Q_OBJECT
public:
    explicit NativeBridge(EngineWebPage *page) : m_page(page) {}

public slots:
    void call(const QString &name, const QVariantList &args);
    void ready();

private:
    EngineWebPage *m_page;
};

// Decides, per main-frame navigation, whether the document finds anything on the
// script channel: only documents of the origin the view was told to show do.
class GuardedPage : public QWebEnginePage {
    Q_OBJECT
public:
    GuardedPage(EngineWebPage *owner, QObject *parent) : QWebEnginePage(parent), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    EngineWebPage *m_owner;
};

class EngineWebPage : public WebPageEngine {
public:
    EngineWebPage(QWidget *parent, WebPageHost *host);
    ~EngineWebPage() override;

    QWidget *widget() override;
    void load(const QUrl &url) override;
    void setHtml(const QString &html, const QUrl &baseUrl) override;
    void reload() override;
    void stop() override;
    bool canGoBack() const override;
    void goBack() override;
    QUrl url() const override;
    QString title() const override;
    void setBackgroundColor(const QColor &color) override;
    void registerObject(const QString &name, QObject *object) override;
    void deregisterObject(const QString &name) override;
    void setHandlerNames(const QStringList &names) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> result) override;

    // What GuardedPage and NativeBridge report.
    void navigationRequested(const QUrl &url, QWebEnginePage::NavigationType type);
    void handlerCalled(const QString &name, const QStringList &args);
    void bridgeReady();

    // "scheme://host:port"; pages made from text without a base share one origin.
    static QString originOf(const QUrl &url);

private:
    void trust(const QUrl &url);
    void exposeObjects(bool expose);
    void installBootstrap();

    WebPageHost *m_host;
    QPointer<QWebEngineView> m_view;
    GuardedPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    NativeBridge *m_native = nullptr;
    QWebEngineScript m_bootstrap;
    QStringList m_handlerNames;
    QString m_trustedOrigin;
    bool m_ownLoadPending = false;
    QHash<QString, QPointer<QObject>> m_objects;
    bool m_exposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::web
