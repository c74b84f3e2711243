// The program's request road (Httphelper over net::send: streams, time-out timer,
// content-type check, parse, forced-logout check) beside a bare QNetworkAccessManager
// that fetches the same URL and parses the body, on loopback against the stand-in
// service run as a process of its own. Argument: requests per round, sent at once
// (1: one after the other; 8: concurrent). The ratios are printed at the end.
#include "core/net/Httphelper.h"
#include "core/net/NetworkCall.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

#include <functional>
#include <memory>

namespace {

QProcess *g_server = nullptr;
QString g_serverBase;

// Ends the service with the application object, while Qt still runs.
void stopServer() {
    if (!g_server)
        return;
    g_server->kill();
    g_server->waitForFinished(5000);
    delete g_server;
    g_server = nullptr;
}

// The service's base URL, started on a free port on first use; empty when it did not
// come up.
const QString &serverBase() {
    if (g_server)
        return g_serverBase;
    g_server = new QProcess;
    qAddPostRoutine(stopServer);
    g_server->setStandardErrorFile(QProcess::nullDevice());
    g_server->start(QStringLiteral(YD_SERVER), {QStringLiteral("--port"), QStringLiteral("0")});
    while (!g_server->canReadLine() && g_server->waitForReadyRead(30000)) {
    }
    const uint port = g_server->readLine().trimmed().toUInt();
    if (port != 0)
        g_serverBase = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    return g_serverBase;
}

// A public list of a few kilobytes, as a page's first load asks for it.
QString listUrl() {
    return serverBase() + QStringLiteral("community/community/getcommunities");
}

QVariantMap listParams() {
    return {{QStringLiteral("page"), 1}, {QStringLiteral("pageSize"), 10}};
}

// The URL the program's road ends up asking for, its own "source" parameter included.
QUrl bareUrl() {
    QVariantMap params = listParams();
    params.insert(QStringLiteral("source"), QStringLiteral("IOS"));
    return QUrl(net::urlWithQuery(listUrl(), net::formEncode(params)));
}

// Starts one request; calls done(true) once a JSON object came back, done(false) on
// anything else.
using Send = std::function<void(std::function<void(bool)> done)>;

// One round: `count` requests sent at once; true when every one was answered.
bool runRound(const Send &send, int count) {
    QEventLoop loop;
    int pending = count;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        send([&](bool answered) {
            ok = ok && answered;
            if (--pending == 0)
                loop.quit();
        });
    }
    if (pending > 0)
        loop.exec();
    return ok;
}

// Rounds of the benchmark's argument's count of requests, sent at once; a round ends
// when all of them are answered. One untimed round first, so both roads are measured
// warm: connections open, as the program's are after its first page.
void runRounds(benchmark::State &state, const Send &send) {
    if (serverBase().isEmpty()) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    const int count = int(state.range(0));
    if (!runRound(send, count)) {
        state.SkipWithError("a request failed");
        return;
    }
    for (auto _ : state) {
        if (!runRound(send, count)) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ProgramRoad(benchmark::State &state) {
    const QString url = listUrl();
    const QVariantMap params = listParams();
    runRounds(state, [&](std::function<void(bool)> done) {
        auto object = std::make_shared<bool>(false);
        Httphelper::AFGET(url, params)
            .subscribe([object](const QJsonValue &answer) { *object = answer.isObject(); },
                       [done](const rx::Error &) { done(false); }, [object, done] { done(*object); });
    });
}
BENCHMARK(BM_ProgramRoad)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

QNetworkAccessManager *g_bareManager = nullptr;

void dropBareManager() {
    delete g_bareManager;
    g_bareManager = nullptr;
}

// One for the whole run, as the program keeps one: a new manager each repetition would
// open new connections that the program's road, warm since its first round, never pays.
QNetworkAccessManager &bareManager() {
    if (!g_bareManager) {
        g_bareManager = new QNetworkAccessManager;
        qAddPostRoutine(dropBareManager);
    }
    return *g_bareManager;
}

void BM_BareManager(benchmark::State &state) {
    const QUrl url = bareUrl();
    QNetworkAccessManager &manager = bareManager();
    runRounds(state, [&](std::function<void(bool)> done) {
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
            reply->deleteLater();
            done(reply->error() == QNetworkReply::NoError && doc.isObject());
        });
    });
}
BENCHMARK(BM_BareManager)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

// Real time: most of a request is spent on the network thread and in the service.
const bool kSequential = bench::compare("BM_ProgramRoad/1", "BM_BareManager/1", 0);
const bool kConcurrent = bench::compare("BM_ProgramRoad/8", "BM_BareManager/8", 0);

} // namespace
