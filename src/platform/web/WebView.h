#pragma once

#include "platform/ui/View.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::web {
class WebPageEngine;
}

namespace ui {

// A web page in a view, with a script bridge. The web engine lives in a module of its
// own that the first web view loads, so a program that never shows a page never maps
// it. Without the module every load reports failure.
//
// The bridge works only for pages of the origin the view was told to show (the
// address given to load(), or the base address given to loadHtml()); after the page
// navigates elsewhere its script reaches nothing until it comes back.
//  - registerObject("native", obj): the page's script reaches obj's slots, invokables,
//    properties and signals as window.native once the channel is up (bridgeReady here,
//    the event "ydbridgeready" on window there); a result comes back to a callback:
//    native.greet("x", function (r) {...}).
//    Register before load(); the object is not owned.
//  - registerHandler("href", fn): the page's script gets a global function href(...)
//    from the start of every document; fn receives its arguments as text, on the main
//    thread, after the script's call has returned. Calls made before the channel is
//    up are delivered once it is.
//  - runJavaScript(script, fn): runs script in the page; fn gets the value of its last
//    expression (numbers, text, booleans, arrays and plain objects).
class WebView : public View {
    Q_OBJECT
public:
    using Handler = std::function<void(const QStringList &args)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void load(const QUrl &url);
    void loadHtml(const QString &html, const QUrl &baseUrl = {});
    void reload();
    void stop();
    bool canGoBack() const;
    void goBack();
    QUrl url() const;
    QString title() const;
    bool isLoading() const { return m_loading; }
    // The colour shown before and behind the page.
    void setPageBackgroundColor(const QColor &color);

    void registerObject(const QString &name, QObject *object);
    void deregisterObject(const QString &name);
    void registerHandler(const QString &name, Handler handler);
    void removeHandler(const QString &name);
    // fn runs only while this view lives; it gets an invalid value when the script
    // failed or the engine is missing.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> fn = {});

    // Whether this process has loaded the engine module (web views made so far).
    static bool isEngineLoaded();
    // Why the engine could not be loaded; empty while it loads or did load.
    static QString engineError();

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString &title);
    void urlChanged(const QUrl &url);
    void bridgeReady();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Host;
    void reportMissingEngine();

    std::unique_ptr<Host> m_host;
    std::unique_ptr<platform::web::WebPageEngine> m_engine;
    QHash<QString, Handler> m_handlers;
    bool m_loading = false;
};

} // namespace ui
