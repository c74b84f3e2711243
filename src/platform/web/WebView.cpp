/*
 * Shows a web page inside a View by passing calls on to an engine that a plugin supplies. The
 * first view constructed loads the plugin, and the outcome is kept in one record for the whole
 * process. Calls go down through m_engine; what the page reports comes back through Host, which
 * updates the view's state and emits its signals or runs a registered handler. Without an engine,
 * loads report failure, queries return empty values and other page calls do nothing. The shared GL
 * context has to exist before the plugin is loaded, and the page has to be destroyed before its
 * host.
 */
#include "platform/web/WebView.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/ModulePath.h"
#include "platform/web/WebEngineBackend.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QResizeEvent>

// Qt Gui's application-wide shared context, as Qt WebEngine itself sets it; exported by
// Qt Gui, declared in no public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace ui {

namespace {

using platform::web::WebEngineFactory;

// A non-null loader means that loading was tried. If factory is null after that, the attempt
// failed and error holds the reason.
struct EngineModule {
    QPluginLoader *loader = nullptr;
    WebEngineFactory *factory = nullptr;
    QString error;
};

EngineModule &engineModule() {
    static EngineModule module;
    return module;
}

QString engineModulePath() {
#ifdef YD_WEB_ENGINE_MODULE
    const QString built = QStringLiteral(YD_WEB_ENGINE_MODULE);
#else
    const QString built;
#endif
    // "web/engine" is YUNDUOLI_WEB_ENGINE.
    return platform::modulePath(QStringLiteral("web/engine"), QStringLiteral("yd_web_engine.so"), built);
}

// Set only when the context was made here; one that Qt already had is never stored, so it is never
// deleted here.
QOpenGLContext *s_sharedContext = nullptr;

// Runs while the application object is being destroyed. The global pointer is cleared only if it
// still names this context, and before the delete, so Qt is not left with a dangling pointer.
void dropSharedContext() {
    if (qt_gl_global_share_context() == s_sharedContext)
        qt_gl_set_global_share_context(nullptr);
    delete s_sharedContext;
    s_sharedContext = nullptr;
}

// The engine draws through a GL context that the windows' contexts share. Qt makes it
// when Qt::AA_ShareOpenGLContexts is set before the application starts, which loads the
// GL driver at every start; the same context is made here, before the engine is loaded,
// so the engine finds it (and does not report itself loaded without one).
void makeSharedContext() {
    // A context that already exists is used as it is, and no cleanup is registered for it.
    if (qt_gl_global_share_context())
        return;
    s_sharedContext = new QOpenGLContext;
    s_sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    s_sharedContext->create();
    qt_gl_set_global_share_context(s_sharedContext);
    qAddPostRoutine(dropSharedContext);
}

WebEngineFactory *engineFactory() {
    EngineModule &module = engineModule();
    // Loading is tried once per process. After a failure each later view gets null at once,
    // without another attempt or another warning.
    if (module.loader)
        return module.factory;
    makeSharedContext();
    // Never unloaded: the engine keeps threads and state that outlive any page.
    module.loader = new QPluginLoader(engineModulePath());
    // instance() loads the library and returns its root object, or null on failure. The cast also
    // gives null when the object lacks the interface, so both cases end in the branch below.
    module.factory = qobject_cast<WebEngineFactory *>(module.loader->instance());
    if (!module.factory) {
        module.error = module.loader->errorString();
        qCWarning(lcUi) << "web view: no web engine:" << module.error;
    }
    return module.factory;
}

// The name becomes a property of the page's window object, so it has to be a plain ASCII
// identifier: href and _a1 pass, while 1a, a-b and an empty name do not.
bool isScriptName(const QString &name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

class WebView::Host : public platform::web::WebPageHost {
public:
    explicit Host(WebView *view) : m_view(view) {}

    void pageLoadStarted() override {
        // Set before the signal, here and in pageLoadFinished(), so a slot that asks isLoading()
        // gets the new state.
        m_view->m_loading = true;
        emit m_view->loadStarted();
    }
    void pageLoadFinished(bool ok) override {
        m_view->m_loading = false;
        emit m_view->loadFinished(ok);
    }
    void pageTitleChanged(const QString &title) override { emit m_view->titleChanged(title); }
    void pageUrlChanged(const QUrl &url) override { emit m_view->urlChanged(url); }
    void pageCalledHandler(const QString &name, const QStringList &args) override {
        // A copy: the handler may remove itself or close the page.
        const Handler handler = m_view->m_handlers.value(name);
        // An unknown name yields an empty function, and the call is dropped.
        if (handler)
            handler(args);
    }
    void pageBridgeReady() override { emit m_view->bridgeReady(); }

private:
    WebView *m_view;
};

// The host is made in the initializer list because createPage() below needs a pointer to it.
WebView::WebView(QWidget *parent) : View(parent), m_host(std::make_unique<Host>(this)) {
    setObjectName(QStringLiteral("webView"));
    if (WebEngineFactory *factory = engineFactory()) {
        m_engine.reset(factory->createPage(this, m_host.get()));
        m_engine->widget()->setGeometry(rect());
    }
}

// Resetting in the body also matters for m_handlers: it is declared after m_engine, so without
// this it would be destroyed while the page still existed.
WebView::~WebView() {
    // The page goes first: it may still report to the host while it closes.
    m_engine.reset();
}

bool WebView::isEngineLoaded() {
    // Only reads the record, so asking never causes the engine to load.
    return engineModule().factory != nullptr;
}

QString WebView::engineError() {
    return engineModule().error;
}

// Queued, so the caller gets the failure after load() has returned and has time to connect. The
// call is dropped if the view is deleted first. No loadStarted precedes it, and isLoading() stays
// false.
void WebView::reportMissingEngine() {
    QMetaObject::invokeMethod(
        this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
}

void WebView::load(const QUrl &url) {
    if (!m_engine)
        return reportMissingEngine();
    m_engine->load(url);
}

void WebView::loadHtml(const QString &html, const QUrl &baseUrl) {
    if (!m_engine)
        return reportMissingEngine();
    m_engine->setHtml(html, baseUrl);
}

void WebView::reload() {
    if (!m_engine)
        return reportMissingEngine();
    m_engine->reload();
}

void WebView::stop() {
    if (m_engine)
        m_engine->stop();
}

bool WebView::canGoBack() const {
    return m_engine && m_engine->canGoBack();
}

void WebView::goBack() {
    if (m_engine)
        m_engine->goBack();
}

QUrl WebView::url() const {
    return m_engine ? m_engine->url() : QUrl();
}

QString WebView::title() const {
    return m_engine ? m_engine->title() : QString();
}

void WebView::setPageBackgroundColor(const QColor &color) {
    setBackgroundColor(color);
    if (m_engine)
        m_engine->setBackgroundColor(color);
}

void WebView::registerObject(const QString &name, QObject *object) {
    if (!isScriptName(name) || !object) {
        qCWarning(lcUi) << "web view: not a script name or no object:" << name;
        return;
    }
    // The view keeps no list of objects, unlike handlers; without an engine the registration is
    // simply dropped.
    if (m_engine)
        m_engine->registerObject(name, object);
}

void WebView::deregisterObject(const QString &name) {
    if (m_engine)
        m_engine->deregisterObject(name);
}

void WebView::registerHandler(const QString &name, Handler handler) {
    if (!isScriptName(name) || !handler) {
        qCWarning(lcUi) << "web view: not a script name or no handler:" << name;
        return;
    }
    // A second handler of the same name replaces the first. The engine gets the full list of names
    // each time, since setHandlerNames() replaces the previous list.
    m_handlers.insert(name, std::move(handler));
    if (m_engine)
        m_engine->setHandlerNames(m_handlers.keys());
}

void WebView::removeHandler(const QString &name) {
    // remove() returns how many entries went, so an unknown name sends nothing to the engine.
    if (m_handlers.remove(name) && m_engine)
        m_engine->setHandlerNames(m_handlers.keys());
}

void WebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> fn) {
    // The callback still runs without an engine, but later and with an invalid value, so callers
    // can rely on it not running inside this call.
    if (!m_engine) {
        if (fn)
            QMetaObject::invokeMethod(
                this, [fn = std::move(fn)] { fn(QVariant()); }, Qt::QueuedConnection);
        return;
    }
    // The answer may come after the view is deleted; the QPointer is then null and fn is not
    // called.
    QPointer<WebView> self(this);
    m_engine->runJavaScript(script, [self, fn = std::move(fn)](const QVariant &value) {
        if (self && fn)
            fn(value);
    });
}

void WebView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    // No layout manages the engine's widget, so it has to be fitted to the view on every resize.
    if (m_engine)
        m_engine->widget()->setGeometry(rect());
}

} // namespace ui
