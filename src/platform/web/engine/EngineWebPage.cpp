/*
 * Runs one Qt WebEngine page and links its script to the host over a QWebChannel. Each load first
 * records the origin it is for; every main-frame navigation is then compared with that origin, and
 * the native objects are put on the channel or taken off it. A script injected at document
 * creation defines the global handler functions and queues their calls until the channel is up.
 * Calls then travel through NativeBridge to handlerCalled(), which checks m_exposed and the
 * current names before telling the host. Registered objects and names are remembered here, so they
 * can be offered again when the page returns to its origin.
 */
#include "platform/web/engine/EngineWebPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

// The module links none of our libraries, so it names the UI category itself.
Q_LOGGING_CATEGORY(lcWebEngine, "yd.ui.web")

namespace platform::web {

namespace {

// The channel name of the NativeBridge. The injected script treats its absence as having no access
// and stops there, so registerObject() refuses this name for other objects.
const QString kNativeName = QStringLiteral("__ydNative");

// Runs at the start of every main-frame document: the global functions first, so the
// page's own scripts find them at once; calls made before the channel is up wait.
// Documents of another origin find no objects on the channel.
const char kBootstrap[] = R"JS(
(function () {
    'use strict';
    if (window.__ydBridge)
        return;
    var bridge = { native: null, pending: [] };
    Object.defineProperty(window, '__ydBridge', { value: bridge });
    bridge.define = function (names) {
        names.forEach(function (name) {
            window[name] = function () {
                var args = Array.prototype.map.call(arguments, function (a) {
                    return a === undefined || a === null ? '' : String(a);
                });
                if (bridge.native)
                    bridge.native.call(name, args);
                else
                    bridge.pending.push([name, args]);
            };
        });
    };
    bridge.define(%1);
    if (typeof qt === 'undefined' || !qt.webChannelTransport)
        return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        if (!channel.objects['%2'])
            return;
        Object.keys(channel.objects).forEach(function (key) {
            if (key !== '%2')
                window[key] = channel.objects[key];
        });
        bridge.native = channel.objects['%2'];
        bridge.pending.forEach(function (p) { bridge.native.call(p[0], p[1]); });
        bridge.pending = [];
        bridge.native.ready();
        window.dispatchEvent(new Event('ydbridgeready'));
    });
})();
)JS";

// A JSON array of strings is also a valid script literal, with quotes escaped, so the result can
// be pasted straight into define(...).
QString namesAsJson(const QStringList &names) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

// Returns an empty string when the resource is missing. The handler functions are still defined in
// that case, but no channel comes up and their calls stay queued.
QString channelScript() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWebEngine) << "web view: qwebchannel.js is missing";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The script has already turned its arguments into text, with null and undefined as empty strings:
// href(5, null) arrives here as "5" and "".
void NativeBridge::call(const QString &name, const QVariantList &args) {
    QStringList texts;
    texts.reserve(args.size());
    for (const QVariant &arg : args)
        texts << arg.toString();
    m_page->handlerCalled(name, texts);
}

void NativeBridge::ready() {
    m_page->bridgeReady();
}

// Never blocks a navigation; it is the point where the owner learns of one before the new document
// starts. Frames inside the page are ignored, because they do not change which main document is
// showing.
bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    if (isMainFrame)
        m_owner->navigationRequested(url, type);
    return true;
}

// The query is cut from the source address, so its parameters stay out of the log.
void GuardedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                           const QString &source) {
    // Page errors are the page's business; they go to debug output, not to the user.
    Q_UNUSED(level)
    qCDebug(lcWebEngine) << "script:" << QUrl(source).adjusted(QUrl::RemoveQuery).toString() << line << message;
}

EngineWebPage::EngineWebPage(QWidget *parent, WebPageHost *host) : m_host(host) {
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("engineView"));
    // The page is a child of the view and goes with it. The channel and the bridge below have no
    // parent, so the destructor deletes them itself.
    m_page = new GuardedPage(this, m_view);
    m_channel = new QWebChannel;
    m_native = new NativeBridge(this);
    m_page->setWebChannel(m_channel);
    // A phone's web view has no desktop scroll bar (with arrows, taking the page's width).
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->setPage(m_page);

    // The page is also the context object of these connections, so they end when it does.
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_page, [this] { m_host->pageLoadStarted(); });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, [this](bool ok) { m_host->pageLoadFinished(ok); });
    QObject::connect(m_page, &QWebEnginePage::titleChanged, m_page,
                     [this](const QString &title) { m_host->pageTitleChanged(title); });
    QObject::connect(m_page, &QWebEnginePage::urlChanged, m_page,
                     [this](const QUrl &url) { m_host->pageUrlChanged(url); });
    // Installed before any load, so the first document already gets the script, with whatever
    // names are set by then.
    installBootstrap();
    m_view->show();
}

EngineWebPage::~EngineWebPage() {
    // Comes first: answers to scripts still pending arrive while the view is being deleted, and
    // this makes their callbacks drop them.
    m_alive.reset();
    // The parent widget may have deleted the view already, and the page with it; then only the
    // channel and the bridge are left.
    if (m_view) {
        // Nothing reaches the host while the page closes.
        QObject::disconnect(m_page, nullptr, nullptr, nullptr);
        m_page->setWebChannel(nullptr);
        delete m_view; // and its page
    }
    // The channel goes before the bridge, so it never refers to a registered object that is
    // already deleted.
    delete m_channel;
    delete m_native;
}

QWidget *EngineWebPage::widget() {
    return m_view;
}

// Reduces an address to scheme, lower-case host and port, so paths do not matter. An https address
// without a port gets 443 and equals the same host written with :443; other schemes with a host
// get 80. Empty, data: and about: addresses share the one origin "text:", and file and qrc
// addresses each form one origin per scheme.
QString EngineWebPage::originOf(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || scheme == QLatin1String("data") || scheme == QLatin1String("about"))
        return QStringLiteral("text:");
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
        return scheme + QLatin1Char(':');
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(defaultPort));
}

// Has to run before the page starts loading, because navigationRequested() uses both values to
// judge that load.
void EngineWebPage::trust(const QUrl &url) {
    m_trustedOrigin = originOf(url);
    m_ownLoadPending = true;
}

// Example: setHtml() with an https base records that host, but the navigation arrives as a data:
// address, whose origin is "text:". The origins differ, yet the pending flag lets it through. A
// later link to another host finds the flag cleared and the origin different, so the objects are
// withdrawn until a navigation leads back to the recorded host.
void EngineWebPage::navigationRequested(const QUrl &url, QWebEnginePage::NavigationType type) {
    if (type == QWebEnginePage::NavigationTypeReload)
        return; // the same document again: it keeps what it had
    // Our own load of text comes as a data: address; it is trusted by its base.
    const bool own = m_ownLoadPending && type == QWebEnginePage::NavigationTypeTyped;
    // The flag serves one navigation only; left set, it would let a later typed navigation to any
    // origin count as our own.
    m_ownLoadPending = false;
    exposeObjects(own || originOf(url) == m_trustedOrigin);
}

void EngineWebPage::exposeObjects(bool expose) {
    if (expose == m_exposed)
        return;
    m_exposed = expose;
    // The channel stays: swapping it during a navigation leaves the new document
    // without a transport. What a document can reach is what is registered.
    if (!expose) {
        // The bridge object is withdrawn with the others, and without it the injected script
        // exposes nothing. m_objects is left alone, so the branch below can restore them.
        const auto registered = m_channel->registeredObjects();
        for (QObject *object : registered)
            m_channel->deregisterObject(object);
        return;
    }
    m_channel->registerObject(kNativeName, m_native);
    // Entries whose object is null are skipped.
    for (auto it = m_objects.constBegin(); it != m_objects.constEnd(); ++it)
        if (it.value())
            m_channel->registerObject(it.key(), it.value());
}

// setHandlerNames() does not remove old functions from the document that is showing, so a call
// under a dropped name can still arrive and is ignored here.
void EngineWebPage::handlerCalled(const QString &name, const QStringList &args) {
    if (m_exposed && m_handlerNames.contains(name))
        m_host->pageCalledHandler(name, args);
}

// The injected script sends its queued calls before it calls ready(), so the host receives those
// handler calls before it hears that the bridge is up.
void EngineWebPage::bridgeReady() {
    if (m_exposed)
        m_host->pageBridgeReady();
}

void EngineWebPage::load(const QUrl &url) {
    trust(url);
    m_page->load(url);
}

void EngineWebPage::setHtml(const QString &html, const QUrl &baseUrl) {
    trust(baseUrl);
    m_page->setHtml(html, baseUrl);
}

void EngineWebPage::reload() {
    // A reload leaves the recorded origin and the exposed objects as they are;
    // navigationRequested() returns early for it.
    m_page->triggerAction(QWebEnginePage::Reload);
}

void EngineWebPage::stop() {
    m_page->triggerAction(QWebEnginePage::Stop);
}

bool EngineWebPage::canGoBack() const {
    return m_page->action(QWebEnginePage::Back)->isEnabled();
}

void EngineWebPage::goBack() {
    // Going back is judged by origin like a followed link, so returning to the recorded origin
    // makes the objects reachable again.
    m_page->triggerAction(QWebEnginePage::Back);
}

QUrl EngineWebPage::url() const {
    return m_page->url();
}

QString EngineWebPage::title() const {
    return m_page->title();
}

void EngineWebPage::setBackgroundColor(const QColor &color) {
    m_page->setBackgroundColor(color);
}

void EngineWebPage::registerObject(const QString &name, QObject *object) {
    if (name == kNativeName)
        return;
    // Remembered even while nothing is exposed; the next exposeObjects(true) puts it on the
    // channel. The script copies objects to window once, when the channel comes up, so one added
    // later appears in the next document.
    m_objects.insert(name, object);
    if (m_exposed)
        m_channel->registerObject(name, object);
}

void EngineWebPage::deregisterObject(const QString &name) {
    // take() gives null for an unknown name, and nothing more happens.
    const QPointer<QObject> object = m_objects.take(name);
    if (object && m_exposed)
        m_channel->deregisterObject(object);
}

// The list is used three ways: as the filter in handlerCalled(), in the script for later
// documents, and in the document showing now. define() only adds or replaces functions: going from
// href and pay to href alone leaves pay() callable there, but its calls are dropped.
void EngineWebPage::setHandlerNames(const QStringList &names) {
    m_handlerNames = names;
    installBootstrap();
    // The document showing now gets the new functions as well.
    m_page->runJavaScript(QStringLiteral("window.__ydBridge && window.__ydBridge.define(%1);").arg(namesAsJson(names)));
}

void EngineWebPage::installBootstrap() {
    static const QString channel = channelScript();
    QWebEngineScriptCollection &scripts = m_page->scripts();
    // The collection holds its own copy of the script, so a change means removing the old one and
    // inserting a new one. The removal needs the old m_bootstrap and must come before it is
    // overwritten; an empty name means none was inserted yet.
    if (!m_bootstrap.name().isEmpty())
        scripts.remove(m_bootstrap);
    m_bootstrap = QWebEngineScript();
    m_bootstrap.setName(QStringLiteral("yd-bridge"));
    m_bootstrap.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own world: in an isolated one the page's scripts would not see the functions set
    // on window.
    m_bootstrap.setWorldId(QWebEngineScript::MainWorld);
    m_bootstrap.setRunsOnSubFrames(false);
    // The two-argument arg() fills both places in one pass, so a percent sign in a name is not
    // expanded again. The channel library is joined on outside arg(), which leaves its text
    // untouched.
    m_bootstrap.setSourceCode(channel + QString::fromUtf8(kBootstrap).arg(namesAsJson(m_handlerNames), kNativeName));
    scripts.insert(m_bootstrap);
}

// The callback holds only a weak pointer to m_alive, so it cannot keep the flag alive itself; once
// the destructor resets m_alive, late answers find it expired.
void EngineWebPage::runJavaScript(const QString &script, std::function<void(const QVariant &)> result) {
    // The engine answers pending scripts while the page closes; that answer is dropped.
    m_page->runJavaScript(script,
                          [alive = std::weak_ptr<bool>(m_alive), result = std::move(result)](const QVariant &value) {
                              if (!alive.expired() && result)
                                  result(value);
                          });
}

} // namespace platform::web
