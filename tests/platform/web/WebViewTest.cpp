// The web view on the real engine module: loading, the script bridge both ways, the
// origin the bridge is limited to, and the module staying unloaded until needed.
#include "AppTest.h"
#include "ChildProcess.h"

#include "platform/web/WebView.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QPointer>

#include <memory>
#include <optional>

namespace test {
namespace {

// The upper limit of one wait, half a minute, because a real engine has to start and answer. It is
// no fixed delay: the waits end when their condition holds.
constexpr int kWebLimitMs = 30000;

// The C++ object that pages see as "native". It keeps the arguments it was given, so a test can
// check both directions: what arrived here and what the script got back.
class Greeter : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, which is where the web channel looks for
    // what a script may call.
    Q_INVOKABLE QString greet(const QString &name) {
        names << name;
        return QStringLiteral("你好，") + name;
    }
    QStringList names;
};

struct HandlerCall {
    QString name;
    QStringList args;
};

// Holds one web view in a shown window and records its signals and handler calls in plain members.
// Tests start something asynchronous and then wait for these records to change, since results come
// while events are processed and not when the call returns.
class WebViewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(320, 480);
        // The window is the view's parent and deletes it. A test that deletes the view itself must
        // set this pointer to null.
        web = new WebView(window.get());
        web->resize(window->size());
        window->show();
        // The view is also the context object, so the connection ends with it and cannot write
        // into the fixture later.
        QObject::connect(web, &WebView::loadFinished, web, [this](bool ok) { finished.push_back(ok); });
        QObject::connect(web, &WebView::bridgeReady, web, [this] { ++bridges; });
    }
    void TearDown() override {
        // Deletes the view along with the window. The events that this leaves behind are then
        // handled while the fixture's members still exist and before the base class tears down.
        window.reset();
        processEvents();
        AppTest::TearDown();
    }

    using WebView = ui::WebView;

    void recordHandler(const QString &name) {
        // The name is captured by value because the handler outlives this call. Calls of different
        // handlers go into one list, which keeps their order of arrival.
        web->registerHandler(name, [this, name](const QStringList &args) { calls.push_back({name, args}); });
    }
    // Waits for the next finished load and answers whether it went well.
    bool nextLoad() {
        // The count is taken on entry, so a load that finished earlier does not satisfy the wait.
        // Call this once for each load, right after starting it.
        const std::size_t before = finished.size();
        if (!waitUntil([&] { return finished.size() > before; }, kWebLimitMs))
            return false;
        return finished.back();
    }
    // Tells two kinds of nothing apart: nullopt means that no answer came within the limit, while
    // an invalid QVariant inside the optional means that the script was answered but gave no
    // value.
    std::optional<QVariant> evaluate(const QString &script) {
        std::optional<QVariant> result;
        web->runJavaScript(script, [&](const QVariant &value) { result = value; });
        if (!waitUntil([&] { return result.has_value(); }, kWebLimitMs))
            return std::nullopt;
        return result;
    }

    std::unique_ptr<QWidget> window;
    WebView *web = nullptr;
    std::vector<bool> finished;
    std::vector<HandlerCall> calls;
    int bridges = 0;
};

// Tests the two ways a page reaches C++. href() runs during parsing, so that global must exist
// before the page's own script does. The native object is used only from the ydbridgeready event
// on, and its answer is written to the title, where the test can see it.
const QString kBridgePage = QString::fromUtf8(R"(<!doctype html>
<html><head><title>start</title><script>
function add(a, b) { return a + b; }
function profile() { return { name: '云朵', tags: ['a', 'b'], age: 3 }; }
// Called while the document is still being read, before the channel is up.
href(123, 1);
window.addEventListener('ydbridgeready', function () {
    native.greet('云朵', function (answer) { document.title = answer; });
});
</script></head><body><a id="out" href="#">page</a></body></html>)");

TEST_F(WebViewTest, ThePageAndARegisteredObjectTalkBothWays) {
    Greeter greeter;
    // Object and handler are registered before the load, because the page calls href() while it is
    // still being read.
    web->registerObject(QStringLiteral("native"), &greeter);
    recordHandler(QStringLiteral("href"));
    web->loadHtml(kBridgePage, QUrl(QStringLiteral("http://pages.test/taste")));
    ASSERT_TRUE(nextLoad());

    // Script to C++: the object's method gets its argument, its answer goes back.
    ASSERT_TRUE(waitUntil([&] { return web->title() == QStringLiteral("你好，云朵"); }, kWebLimitMs))
        << web->title().toStdString();
    EXPECT_EQ(greeter.names, QStringList{QStringLiteral("云朵")});
    // One document was loaded, so the bridge reported itself ready once.
    EXPECT_EQ(bridges, 1);
    // A global function called before the channel was up arrives, its arguments as text.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "href");
    EXPECT_EQ(calls[0].args, (QStringList{QStringLiteral("123"), QStringLiteral("1")}));

    // C++ to script: a function's result comes back as a value.
    EXPECT_EQ(evaluate(QStringLiteral("add(2, 40)")), QVariant(42));
    const auto profile = evaluate(QStringLiteral("profile()"));
    // Checks that an answer came before it is dereferenced below.
    ASSERT_TRUE(profile);
    const QVariantMap map = profile->toMap();
    EXPECT_EQ(map.value(QStringLiteral("name")).toString(), "云朵");
    EXPECT_EQ(map.value(QStringLiteral("tags")).toStringList(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // A script that throws answers with no value.
    const auto thrown = evaluate(QStringLiteral("(function () { throw new Error('x'); })()"));
    // The answer must still arrive, so a caller waiting for a result is not left hanging by a
    // script error. It is the value inside that is invalid.
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(thrown->isValid());
}

// A page taller than the view scrolls without a desktop scroll bar taking its width.
TEST_F(WebViewTest, ALongPageKeepsItsWholeWidth) {
    // 3000 pixels of content in a view 480 high must scroll, which the first check confirms.
    // Without that, the width check would prove nothing.
    web->loadHtml(QStringLiteral("<html><body style=\"margin:0\"><div style=\"height:3000px\">x</div></body></html>"),
                  QUrl(QStringLiteral("http://pages.test/long")));
    ASSERT_TRUE(nextLoad());
    EXPECT_EQ(evaluate(QStringLiteral("document.documentElement.scrollHeight > window.innerHeight")), QVariant(true));
    // innerWidth includes a vertical scroll bar and clientWidth leaves it out, so the difference
    // is the width the bar takes.
    EXPECT_EQ(evaluate(QStringLiteral("window.innerWidth - document.documentElement.clientWidth")), QVariant(0));
}

TEST_F(WebViewTest, HandlersRegisteredLaterReachTheShownPageAndEveryNewDocument) {
    web->loadHtml(QStringLiteral("<html><head><title>t</title></head><body>x</body></html>"),
                  QUrl(QStringLiteral("http://pages.test/")));
    ASSERT_TRUE(nextLoad());
    // The document is already loaded here, so these two must be added to the running page and not
    // just to later ones.
    recordHandler(QStringLiteral("toLogin"));
    recordHandler(QStringLiteral("playflow"));
    // The closing 1 gives the script a value of its own. The assertion only says that an answer
    // came; whether both functions existed shows in the recorded calls below.
    ASSERT_TRUE(evaluate(QStringLiteral("toLogin(); playflow('http://rules.test/a?b=1', undefined); 1")));
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }, kWebLimitMs));
    EXPECT_EQ(calls[0].name, "toLogin");
    EXPECT_TRUE(calls[0].args.isEmpty());
    EXPECT_EQ(calls[1].name, "playflow");
    // An undefined argument keeps its place and arrives as an empty string, so the number of
    // arguments matches the call.
    EXPECT_EQ(calls[1].args, (QStringList{QStringLiteral("http://rules.test/a?b=1"), QString()}));

    // A removed handler is gone from the next document; the other stays.
    web->removeHandler(QStringLiteral("toLogin"));
    // The removal is checked in a fresh document, hence the reload.
    web->reload();
    ASSERT_TRUE(nextLoad());
    // typeof yields "undefined" for a name that does not exist instead of throwing, so one
    // expression can ask about both.
    EXPECT_EQ(evaluate(QStringLiteral("typeof toLogin + ' ' + typeof playflow")),
              QVariant(QStringLiteral("undefined function")));
}

TEST_F(WebViewTest, AResultAfterTheViewIsGoneIsDropped) {
    web->loadHtml(QStringLiteral("<html><body>x</body></html>"), QUrl(QStringLiteral("http://pages.test/")));
    ASSERT_TRUE(nextLoad());
    bool late = false;
    // The view is deleted before the test processes events again, so the answer is still
    // outstanding at that point.
    web->runJavaScript(QStringLiteral("1 + 1"), [&](const QVariant &) { late = true; });
    delete web;
    // Deleting the view already took it out of the window's children, so the teardown does not
    // delete it twice. The null pointer keeps the fixture from using it.
    web = nullptr;

    // Another page's round trip: by its answer the first one's would have come.
    WebView other(window.get());
    bool loaded = false;
    QObject::connect(&other, &WebView::loadFinished, &other, [&] { loaded = true; });
    other.loadHtml(QStringLiteral("<html><body>y</body></html>"), QUrl(QStringLiteral("http://pages.test/")));
    ASSERT_TRUE(waitUntil([&] { return loaded; }, kWebLimitMs));
    std::optional<QVariant> answer;
    other.runJavaScript(QStringLiteral("2 + 2"), [&](const QVariant &v) { answer = v; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, kWebLimitMs));
    // The absence of a call can't be waited for. A whole load and a script answer in the second
    // view give the first answer ample time to show up.
    EXPECT_FALSE(late);
}

// Two origins on one loopback server: 127.0.0.1 and localhost.
class WebOriginTest : public WebViewTest {
protected:
    void SetUp() override {
        WebViewTest::SetUp();
        // The path segment fills all three places marked %1: title, handler argument and body.
        // Asking for /home gives a page titled "home" that calls href('home'), so a recorded call
        // names the page it came from.
        const QString page = QString::fromUtf8(R"(<!doctype html><html><head><title>%1</title><script>
            href('%1');
            </script></head><body>%1</body></html>)");
        server.route(QStringLiteral("/<arg>"),
                     [page](const QString &name) { return QHttpServerResponse("text/html", page.arg(name).toUtf8()); });
        // Port 0 lets the system choose a free port, so parallel runs do not collide. listen()
        // returns the chosen one, or 0 on failure.
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
    }
    QUrl at(const char *host, const char *path) const {
        return QUrl(QStringLiteral("http://%1:%2/%3").arg(QLatin1String(host)).arg(port).arg(QLatin1String(path)));
    }

    QHttpServer server;
    quint16 port = 0;
};

TEST_F(WebOriginTest, OnlyPagesOfTheOriginTheViewWasToldToShowReachTheBridge) {
    Greeter greeter;
    web->registerObject(QStringLiteral("native"), &greeter);
    recordHandler(QStringLiteral("href"));
    // What a script of the page finds on the channel, in the title.
    auto objectsSeen = [&] {
        // The channel answers after the script has returned, so a changed title is the sign that
        // it did. With no objects published the title becomes "objects:"; if no answer comes, the
        // old title is returned and the comparison fails.
        const QString before = web->title();
        evaluate(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                                "  document.title = 'objects:' + Object.keys(c.objects).join(','); }); 1"));
        waitUntil([&] { return web->title() != before; }, kWebLimitMs);
        return web->title();
    };
    // Joins the arguments of all recorded calls. As each page passes its own name, the result
    // lists the pages whose call got through, in order.
    auto arrived = [&] {
        QStringList names;
        for (const HandlerCall &call : calls)
            names << call.args;
        return names;
    };
    web->load(at("127.0.0.1", "home"));
    ASSERT_TRUE(nextLoad());
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }, kWebLimitMs));

    // Same origin, another path: still ours.
    ASSERT_TRUE(evaluate(QStringLiteral("location.href = '%1'; 1").arg(at("127.0.0.1", "second").toString())));
    ASSERT_TRUE(nextLoad());
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }, kWebLimitMs));

    // The page leads to another origin: that page finds nothing on the channel and its
    // call arrives nowhere.
    ASSERT_TRUE(evaluate(QStringLiteral("location.href = '%1'; 1").arg(at("localhost", "foreign").toString())));
    ASSERT_TRUE(nextLoad());
    EXPECT_EQ(web->title(), "foreign");
    // Checked twice: the page has no ready-made native object, and a channel the script opens by
    // hand lists none either.
    EXPECT_EQ(evaluate(QStringLiteral("typeof native")), QVariant(QStringLiteral("undefined")));
    EXPECT_EQ(objectsSeen(), "objects:");

    // Told to show our origin again, and back in the history to the foreign page.
    web->load(at("127.0.0.1", "third"));
    ASSERT_TRUE(nextLoad());
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 3; }, kWebLimitMs));
    EXPECT_EQ(evaluate(QStringLiteral("typeof native.greet")), QVariant(QStringLiteral("function")));
    ASSERT_TRUE(web->canGoBack());
    web->goBack();
    // Waits for the title because it tells which document is shown. Going back in the history must
    // not carry over the access that the page just left had.
    ASSERT_TRUE(waitUntil([&] { return web->title() == QStringLiteral("foreign"); }, kWebLimitMs));
    EXPECT_EQ(objectsSeen(), "objects:");
    // "foreign" is absent although that page was shown twice and called href() each time.
    EXPECT_EQ(arrived(), (QStringList{QStringLiteral("home"), QStringLiteral("second"), QStringLiteral("third")}));
}

// The engine module is mapped by the first web view, not before.

TEST(WebEngineModuleChild, LoadsWithTheFirstWebView) {
    // Needs a process of its own: a web view made by an earlier test would already have mapped the
    // library, and the first check would fail.
    YD_CHILD_PROCESS_ONLY();
    EXPECT_FALSE(hasMappedLibrary(QStringLiteral("libQt6WebEngineCore")));
    EXPECT_FALSE(ui::WebView::isEngineLoaded());
    {
        ui::WebView view;
        EXPECT_TRUE(ui::WebView::isEngineLoaded());
        EXPECT_TRUE(hasMappedLibrary(QStringLiteral("libQt6WebEngineCore")));
    }
    // Asked after the view is destroyed: loading left no error behind.
    EXPECT_TRUE(ui::WebView::engineError().isEmpty());
}

// Runs with a module path that leads nowhere. The view can still be made, and its calls are
// answered with a failure instead of staying silent, so callers waiting for an answer go on.
TEST(WebEngineModuleChild, WithoutTheModuleEveryLoadFails) {
    YD_CHILD_PROCESS_ONLY();
    ui::WebView view;
    EXPECT_FALSE(ui::WebView::isEngineLoaded());
    EXPECT_FALSE(ui::WebView::engineError().isEmpty());
    std::optional<bool> ok;
    QObject::connect(&view, &ui::WebView::loadFinished, &view, [&](bool b) { ok = b; });
    view.load(QUrl(QStringLiteral("http://pages.test/")));
    std::optional<QVariant> result;
    view.runJavaScript(QStringLiteral("1"), [&](const QVariant &v) { result = v; });
    // Waits for both answers together, as the test does not rely on which comes first.
    ASSERT_TRUE(waitUntil([&] { return ok.has_value() && result.has_value(); }));
    EXPECT_FALSE(*ok);
    EXPECT_FALSE(result->isValid());
}

TEST(WebEngineModule, IsNotMappedBeforeTheFirstWebView) {
    // Starts the child test by its full gtest name, suite and test. The exit code carries the
    // verdict, and the child's output is printed if it failed.
    const ChildResult child = runChildTest(QStringLiteral("WebEngineModuleChild.LoadsWithTheFirstWebView"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

TEST(WebEngineModule, AMissingModuleLeavesPagesEmptyAndReportsFailedLoads) {
    const ChildResult child =
        runChildTest(QStringLiteral("WebEngineModuleChild.WithoutTheModuleEveryLoadFails"),
                     {{QStringLiteral("YUNDUOLI_WEB_ENGINE"), QStringLiteral("/nonexistent/yd_web_engine.so")}});
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

} // namespace
} // namespace test

#include "WebViewTest.moc"
