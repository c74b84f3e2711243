// The local stand-in service:
// `yunduoli-server --port N [--data DIR] [--seed DIR] [--offer-update] [--settings FILE]
// [--<setting> N ...]` (`--help` lists the settings).
// Prints the port it listens on, alone on the first line of stdout.
#include "server/ServerSettings.h"
#include "server/StandInServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_stopPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

// The ordinary stop signals (SIGTERM, SIGINT, SIGHUP when its terminal goes, SIGQUIT)
// end the event loop, so the server is destroyed as on any normal stop and a run
// without --data takes its temporary folder with it.
void quitOnStopSignals(QCoreApplication &app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_stopPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        notifier->setEnabled(false);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int stop : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(stop, &action, nullptr);
}

} // namespace

int main(int argc, char **argv) {
    // Whatever the service writes (its store, uploads, the log its launcher keeps) is its
    // user's alone.
    ::umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("yunduoli-server"));
    quitOnStopSignals(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("云朵狸 local stand-in service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1; 0 picks a free one."), QStringLiteral("N"),
                                        QStringLiteral("8642"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder of the SQLite store; without it the store lives in memory."),
        QStringLiteral("DIR"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Folder of the seed JSON files."),
                                        QStringLiteral("DIR"), server::defaultSeedDir());
    const QCommandLineOption offerOption(QStringLiteral("offer-update"),
                                         QStringLiteral("The version check offers the seed's preview version."));
    parser.addOptions({portOption, dataOption, seedOption, offerOption});
    server::addSettingOptions(parser);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "yunduoli-server: --port wants a number from 0 to 65535\n");
        return 2;
    }

    server::Options options;
    options.dataDir = parser.value(dataOption);
    options.seedDir = parser.value(seedOption);
    options.offerUpdate = parser.isSet(offerOption);
    if (QString error; !server::applySettings(parser, options, &error)) {
        std::fprintf(stderr, "yunduoli-server: %s\n", qPrintable(error));
        return 2;
    }
    server::StandInServer server(options);
    if (!server.isReady()) {
        std::fprintf(stderr, "yunduoli-server: the store could not be opened or seeded\n");
        return 1;
    }
    const quint16 listening = server.listen(quint16(port));
    if (listening == 0) {
        std::fprintf(stderr, "yunduoli-server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", unsigned(listening));
    std::fflush(stdout);
    std::fprintf(stderr, "yunduoli-server: listening on %s\n", qPrintable(server.baseUrl()));
    return app.exec();
}
