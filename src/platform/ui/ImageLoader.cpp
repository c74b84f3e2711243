/*
 * Turns a URL into a decoded picture, trying the memory cache first, then a local file or the disk
 * cache, then the network. On a memory miss load() adds a waiter to the m_pending entry for the
 * URL's key, and the first waiter sets start() going, which leads to readWithoutNetwork() or
 * download(). Both end in finish(), which removes the entry and calls its waiters. The last waiter
 * to cancel erases the entry too, so a late answer has to look it up again before using it. No
 * lock guards this state: it belongs to the main thread, where the callbacks also run.
 */
#include "platform/ui/ImageLoader.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ReplyEnd.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace ui {

namespace {

constexpr qint64 kDefaultMemoryLimit = 64LL * 1024 * 1024;
// Limits the time in which no bytes move, not the whole download, so a slow but steady transfer
// goes on.
constexpr int kTransferTimeoutMs = 30000;

bool isLocal(const QUrl &url) {
    return url.isLocalFile() || url.scheme() == QLatin1String("qrc");
}

// QFile opens resources by a path with a leading colon, so "qrc:/x.png" becomes ":/x.png".
QString localPath(const QUrl &url) {
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.toLocalFile();
}

// Gives a null image when the data cannot be decoded. The automatic transform applies the
// orientation stored in a photo's metadata.
QImage decode(QIODevice *device) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    return reader.read();
}

// Requests of every loader whose address names no file; the main thread's only.
QList<QUrl> &emptyPaths() {
    static QList<QUrl> kept;
    return kept;
}

QImage decodeBytes(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer);
}

} // namespace

ImageLoader::ImageLoader(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    // Costs are counted in bytes, and QCache's own default maximum of 100 would refuse nearly
    // every picture. A 32-bit picture of 1000 by 1000 pixels costs 4,000,000, so 16 of them fit in
    // 64 MiB.
    m_memory.setMaxCost(kDefaultMemoryLimit);
}

ImageLoader::~ImageLoader() {
    // Waiters are not called back while the loader goes away.
    for (auto &pending : m_pending) {
        if (pending.reply) {
            // Aborting a reply makes it emit finished, which would lead through downloaded() to
            // the waiters, so the connection is cut first.
            pending.reply->disconnect(this);
            platform::abortReply(pending.reply);
        }
    }
    m_pending.clear();
}

ImageLoader &ImageLoader::shared() {
    static ImageLoader *loader = new ImageLoader(); // lives as long as the program
    return *loader;
}

// A bare file path given straight to QUrl would have no scheme, so isLocal() would not recognise
// it and load() would turn to the network.
QUrl ImageLoader::urlFromString(const QString &text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + t);
    if (t.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(t);
    return QUrl(t);
}

QList<QUrl> ImageLoader::emptyPathRequests() {
    return emptyPaths();
}

void ImageLoader::clearEmptyPathRequests() {
    emptyPaths().clear();
}

// Judges the path alone: "/pictures/" names no file, "/pictures/x.png" does, and a query makes no
// difference.
bool ImageLoader::namesNoFile(const QUrl &url) {
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString path = url.path();
    return path.isEmpty() || path.endsWith(QLatin1Char('/'));
}

// Resolves dot segments, so "/a/../x.png" and "/x.png" on one host share a key, while a different
// query gives a different one.
QString ImageLoader::keyFor(const QUrl &url) {
    return url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
}

// The methods here reach the disk cache through this call and not through m_disk, so that each
// notices a moved folder. It may empty m_memory, so a pointer from m_memory.object() must not be
// kept across it.
QNetworkDiskCache *ImageLoader::diskCache() {
    // The cache folder moves when a test gives the program a new root; the memory
    // cache belongs to the old one then.
    const QString dir = platform::Paths::cacheDir() + QStringLiteral("/images");
    if (!m_disk) {
        m_disk = new QNetworkDiskCache(this);
        m_disk->setMaximumCacheSize(m_diskLimit);
    }
    if (dir != m_diskDir) {
        m_diskDir = dir;
        m_disk->setCacheDirectory(dir);
        m_memory.clear();
    }
    return m_disk;
}

rx::Disposable ImageLoader::load(const QUrl &url, Completion done) {
    auto waiter = std::make_shared<Waiter>(Waiter{std::move(done), false});
    QPointer<ImageLoader> self(this);
    // The failure is posted rather than reported here, so the caller holds its handle first and
    // can still cancel.
    if (!url.isValid() || url.isEmpty()) {
        platform::dispatchMain([self, waiter] {
            if (self && !waiter->cancelled && waiter->done)
                std::exchange(waiter->done, nullptr)(QImage());
        });
        return rx::Disposable([waiter] {
            waiter->cancelled = true;
            waiter->done = nullptr;
        });
    }
    if (namesNoFile(url)) {
        QList<QUrl> &kept = emptyPaths();
        if (kept.size() >= kKeptEmptyPathRequests)
            kept.removeFirst();
        kept << url;
    }
    diskCache(); // follows a moved cache folder before the memory lookup
    const QString key = keyFor(url);
    if (const QImage *hit = m_memory.object(key)) {
        if (waiter->done)
            waiter->done(*hit);
        return rx::Disposable();
    }

    auto it = m_pending.find(key);
    const bool fresh = it == m_pending.end();
    if (fresh) {
        Pending pending;
        pending.token = m_nextId++;
        pending.url = url;
        it = m_pending.insert(key, pending);
    }
    it->waiters.push_back(waiter);
    if (fresh)
        start(key);

    return rx::Disposable([self, key, waiter] {
        waiter->cancelled = true;
        // Frees what the completion captured, even though the handle keeps the waiter itself
        // alive.
        waiter->done = nullptr;
        if (self)
            self->removeWaiter(key, waiter);
    });
}

void ImageLoader::start(const QString &key) {
    // The entry must exist already: operator[] would otherwise add an empty one without URL or
    // waiters.
    Pending &pending = m_pending[key];
    if (isLocal(pending.url) || diskCache()->metaData(pending.url).isValid()) {
        // Read on the next turn so callers always get their handle first.
        QPointer<ImageLoader> self(this);
        const quint64 token = pending.token;
        platform::dispatchMain([self, key, token] {
            if (self)
                self->readWithoutNetwork(key, token);
        });
        return;
    }
    download(key);
}

void ImageLoader::readWithoutNetwork(const QString &key, quint64 token) {
    auto it = m_pending.find(key);
    // The token tells an entry from a later one with the same key. If load 1 is cancelled and load
    // 2 begins before the read posted for 1 runs, that read finds token 2 and leaves the work to
    // the second read.
    if (it == m_pending.end() || it->token != token)
        return; // everyone gave up meanwhile
    const QUrl url = it->url;
    if (isLocal(url)) {
        QFile file(localPath(url));
        QImage image;
        if (file.open(QIODevice::ReadOnly))
            image = decode(&file);
        if (image.isNull())
            qCWarning(lcUi) << "cannot read picture" << logging::address(url);
        else
            remember(key, image);
        finish(key, image);
        return;
    }
    std::unique_ptr<QIODevice> cached(diskCache()->data(url));
    const QImage image = cached ? decode(cached.get()) : QImage();
    if (image.isNull()) {
        // A damaged or evicted entry: fetch it again.
        diskCache()->remove(url);
        // The entry stays in m_pending, so its waiters now wait for the download instead.
        download(key);
        return;
    }
    remember(key, image);
    finish(key, image);
}

void ImageLoader::download(const QString &key) {
    Pending &pending = m_pending[key];
    QNetworkRequest request(pending.url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setRawHeader("Accept", "image/*");
    QNetworkReply *reply = m_network->get(request);
    pending.reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { downloaded(key, reply); });
}

void ImageLoader::downloaded(const QString &key, QNetworkReply *reply) {
    // Marked first so that the early return frees the reply too, and deleted later because this
    // runs inside the reply's own signal.
    reply->deleteLater();
    auto it = m_pending.find(key);
    if (it == m_pending.end() || it->reply != reply)
        return;
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray bytes = reply->readAll();
        image = decodeBytes(bytes);
        if (!image.isNull()) {
            remember(key, image);
            // The network manager is given no cache, so the entry is written by hand, as the
            // original bytes and only after they decoded. start() accepts it later whatever its
            // age.
            QNetworkCacheMetaData meta;
            meta.setUrl(it->url);
            meta.setSaveToDisk(true);
            meta.setLastModified(QDateTime::currentDateTimeUtc());
            QNetworkDiskCache *disk = diskCache();
            if (QIODevice *device = disk->prepare(meta)) {
                device->write(bytes);
                disk->insert(device);
            }
        } else {
            qCWarning(lcUi) << "not a picture:" << logging::address(it->url);
        }
    } else {
        // The error text repeats the whole URL, query included: the code and status only.
        qCInfo(lcNet) << "picture download failed:" << logging::address(it->url) << reply->error()
                      << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    // A failure reaches the waiters as a null image and is not remembered, so the next load()
    // tries again.
    finish(key, image);
}

// QCache owns the copy and deletes it at once if it costs more than the whole limit, which is why
// finish() is handed the image and does not look it up.
void ImageLoader::remember(const QString &key, const QImage &image) {
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

void ImageLoader::finish(const QString &key, const QImage &image) {
    auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    // Taken out first: a completion may ask for the same URL again or cancel another
    // waiter, which then must not be called.
    auto waiters = std::move(it->waiters);
    m_pending.erase(it);
    for (const WaiterPtr &waiter : waiters) {
        if (waiter->cancelled || !waiter->done)
            continue;
        // Emptied before the call, so a completion that comes back into the loader cannot be run a
        // second time.
        std::exchange(waiter->done, nullptr)(image);
    }
}

void ImageLoader::removeWaiter(const QString &key, const WaiterPtr &waiter) {
    auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    std::erase(it->waiters, waiter);
    if (!it->waiters.empty())
        return;
    // Copied out because erasing the entry destroys its own pointer. It is null for a read without
    // network, where the posted read simply finds no entry.
    QPointer<QNetworkReply> reply = it->reply;
    m_pending.erase(it);
    if (reply) {
        reply->disconnect(this);
        platform::abortReply(reply);
        reply->deleteLater();
    }
}

QImage ImageLoader::cachedImage(const QUrl &url) const {
    const QImage *hit = m_memory.object(keyFor(url));
    return hit ? *hit : QImage();
}

// Looks at the entry's metadata only; the bytes may still fail to decode when load() reads them.
bool ImageLoader::isOnDisk(const QUrl &url) {
    return diskCache()->metaData(url).isValid();
}

void ImageLoader::clearMemory() {
    m_memory.clear();
}

void ImageLoader::clearDisk() {
    diskCache()->clear();
}

// With a limit of 0 nothing is kept, since remember() charges at least 1, but loads still deliver
// their pictures.
void ImageLoader::setMemoryCacheLimit(qint64 bytes) {
    m_memory.setMaxCost(qMax<qint64>(0, bytes));
}

void ImageLoader::setDiskCacheLimit(qint64 bytes) {
    // Kept in the member as well, for diskCache() to apply when it creates the cache.
    m_diskLimit = qMax<qint64>(0, bytes);
    diskCache()->setMaximumCacheSize(m_diskLimit);
}

} // namespace ui
