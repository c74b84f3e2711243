#pragma once

// What ui::WebView and the web engine module (platform/web/engine, loaded at run time)
// know of each other. Pure interfaces only: the module links no library of ours, so
// nothing here may need a symbol from one.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace platform::web {

// What the page tells the view that shows it; called on the main thread.
class WebPageHost {
public:
    virtual void pageLoadStarted() = 0;
    virtual void pageLoadFinished(bool ok) = 0;
    virtual void pageTitleChanged(const QString &title) = 0;
    virtual void pageUrlChanged(const QUrl &url) = 0;
    // The page's script called one of the global functions made by setHandlerNames.
    virtual void pageCalledHandler(const QString &name, const QStringList &args) = 0;
    // The page's script channel is up: registered objects are reachable from now on.
    virtual void pageBridgeReady() = 0;

protected:
    ~WebPageHost() = default;
};

// One page in the engine, shown by its own widget.
class WebPageEngine {
public:
    virtual ~WebPageEngine() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;

    // Objects reachable from the page's script as window.<name> (slots, invokables,
    // properties and signals, through qwebchannel.js) once the channel is up.
    virtual void registerObject(const QString &name, QObject *object) = 0;
    virtual void deregisterObject(const QString &name) = 0;
    // Global functions of the page's script that report to pageCalledHandler.
    virtual void setHandlerNames(const QStringList &names) = 0;
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> result) = 0;
};

class WebEngineFactory {
public:
    virtual ~WebEngineFactory() = default;
    // A page whose widget is a child of `parent`; `host` outlives the page.
    virtual WebPageEngine *createPage(QWidget *parent, WebPageHost *host) = 0;
};

} // namespace platform::web

#define YD_WEB_ENGINE_FACTORY_IID "com.yunduoli.WebEngineFactory/1.0"
Q_DECLARE_INTERFACE(platform::web::WebEngineFactory, YD_WEB_ENGINE_FACTORY_IID)
