// The local stand-in service:
// `yunduoli-server --port N [--data DIR] [--seed DIR] [--offer-update]`.
// Prints the port it listens on, alone on the first line of stdout.
#include "server/StandInServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("yunduoli-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("云朵狸 local stand-in service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("8642"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder of the SQLite store; without it the store lives in memory."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Folder of the seed JSON files."),
                                        QStringLiteral("DIR"), server::defaultSeedDir());
    const QCommandLineOption offerOption(QStringLiteral("offer-update"),
                                         QStringLiteral("The version check offers the seed's preview version."));
    parser.addOptions({portOption, dataOption, seedOption, offerOption});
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
