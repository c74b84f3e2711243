#pragma once

#include "platform/rx/Disposable.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace ui {

// Loads pictures by URL for every view of the program: remote pictures over HTTP,
// local files and Qt resources. Decoded pictures stay in a memory cache bounded by
// their size in bytes; downloaded bytes stay in a disk cache under the cache folder.
// Concurrent requests for one URL share one download.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // A null image means the picture could not be loaded.
    using Completion = std::function<void(const QImage &image)>;

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // The program's one loader.
    static ImageLoader &shared();

    // A picture in the memory cache is handed over before load() returns and the
    // handle comes back already ended. Otherwise `done` runs once, later, on the main
    // thread. Disposing the handle before that means `done` never runs; the download
    // is aborted once nobody waits for it any more.
    rx::Disposable load(const QUrl &url, Completion done);

    QImage cachedImage(const QUrl &url) const; // memory cache only
    bool isOnDisk(const QUrl &url);
    void clearMemory();
    void clearDisk();

    void setMemoryCacheLimit(qint64 bytes);
    qint64 memoryCacheLimit() const { return m_memory.maxCost(); }
    void setDiskCacheLimit(qint64 bytes);

    // Loads still running (network or disk), for diagnostics and tests.
    int loadsInFlight() const { return int(m_pending.size()); }

    // Remote addresses whose path names no file (an empty picture reference joined to
    // the picture host): each such request to any loader is kept, so tests can refuse
    // the pages that make them. At most the last kKeptEmptyPathRequests.
    static bool namesNoFile(const QUrl &url);
    static constexpr int kKeptEmptyPathRequests = 64;
    static QList<QUrl> emptyPathRequests();
    static void clearEmptyPathRequests();

    // Turns what pages store as picture references into URLs: ":/x.png" and
    // "qrc:/x.png" name resources, "/tmp/x.png" a file, anything else is a URL.
    static QUrl urlFromString(const QString &text);

private:
    // Shared with the caller's handle, so a cancel is seen even while a finished
    // load is calling its waiters back.
    struct Waiter {
        Completion done;
        bool cancelled = false;
    };
    using WaiterPtr = std::shared_ptr<Waiter>;
    struct Pending {
        quint64 token = 0;
        QUrl url;
        QPointer<QNetworkReply> reply;
        std::vector<WaiterPtr> waiters;
    };

    static QString keyFor(const QUrl &url);
    void start(const QString &key);
    void readWithoutNetwork(const QString &key, quint64 token);
    void download(const QString &key);
    void downloaded(const QString &key, QNetworkReply *reply);
    void finish(const QString &key, const QImage &image);
    void removeWaiter(const QString &key, const WaiterPtr &waiter);
    QNetworkDiskCache *diskCache();
    void remember(const QString &key, const QImage &image);

    QNetworkAccessManager *m_network = nullptr;
    QNetworkDiskCache *m_disk = nullptr;
    QString m_diskDir;
    qint64 m_diskLimit = 100LL * 1024 * 1024;
    QCache<QString, QImage> m_memory;
    QHash<QString, Pending> m_pending;
    quint64 m_nextId = 1;
};

} // namespace ui
