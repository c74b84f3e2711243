/*
 * Keeps uploaded pictures as files in one folder per space, finds them again and counts each
 * user's uploaded bytes per day. An upload passes isPlainPath and pictureFormat first, then
 * takeQuota, then save; when save does not answer Ok, the caller hands the bytes back with
 * returnQuota.
 */
#include "server/areas/media/MediaStore.h"

#include "server/OneTimeValues.h"
#include "server/ServerState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace server::media {

namespace {

constexpr qsizetype kMaxPathLength = 256;
constexpr qsizetype kMaxSegments = 8;

QString spaceRoot(ServerState &state, const QString &space) {
    const QString files = state.filesDir();
    return files.isEmpty() ? QString() : QDir(files).filePath(QStringLiteral("media/") + space);
}

QString seedRoot(const ServerState &state) {
    return QDir(state.options.seedDir).filePath(QStringLiteral("media/images"));
}

// The file at path below root, when it is a file and really lies below root (no link
// leads out).
QString fileBelow(const QString &root, const QString &path) {
    // QDir reads an empty name as the current folder, so a missing root has to stop here.
    if (root.isEmpty())
        return {};
    const QFileInfo file(QDir(root).filePath(path));
    const QString rootPath = QDir(root).canonicalPath();
    // Both paths have their links resolved before they are compared. The added slash keeps a root
    // ending in "public" from matching a neighbour such as "public2".
    if (!file.isFile() || rootPath.isEmpty() || !file.canonicalFilePath().startsWith(rootPath + QLatin1Char('/')))
        return {};
    return file.canonicalFilePath();
}

} // namespace

bool isPlainPath(const QString &path) {
    // The first character cannot be a dot, and an empty segment fails, so "../a", "/a" and "a//b"
    // are refused. A name like "a..b" fits the pattern and falls to the separate test below.
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]{0,99}$"));
    if (path.isEmpty() || path.size() > kMaxPathLength)
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.size() > kMaxSegments)
        return false;
    return std::all_of(segments.begin(), segments.end(), [](const QString &s) {
        return segment.match(s).hasMatch() && !s.contains(QLatin1String(".."));
    });
}

// Leading bytes and suffix must agree, and the picture must then decode: PNG data named ".jpg" is
// refused.
std::optional<QByteArray> pictureFormat(const QByteArray &data, const QString &name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    QByteArray format;
    if (data.startsWith("\xFF\xD8\xFF") && (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")))
        format = "JPEG";
    else if (data.startsWith("\x89PNG\r\n\x1A\n") && suffix == QLatin1String("png"))
        format = "PNG";
    else
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(data, format.constData()) || image.isNull())
        return std::nullopt;
    return format;
}

// An upload comes before a seeded picture of the same path.
QString publicFile(ServerState &state, const QString &path) {
    const QString uploaded = fileBelow(spaceRoot(state, QLatin1String(kPublicSpace)), path);
    return uploaded.isEmpty() ? fileBelow(seedRoot(state), path) : uploaded;
}

QString keptFile(ServerState &state, const QString &space, const QString &path) {
    return fileBelow(spaceRoot(state, space), path);
}

namespace {
QString quotaDay() {
    return now().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// The row is created first, so zero changed rows can only mean the cap. With a cap of 100 and 70
// used, 30 more fit, while 31 change nothing and answer Over.
Quota takeQuota(ServerState &state, qint64 userId, qint64 bytes) {
    Database &db = state.db;
    const qint64 cap = state.options.uploadBytesPerDay;
    const QString day = quotaDay();
    bool over = false;
    const bool taken = db.transaction([&] {
        if (db.exec(QStringLiteral("INSERT OR IGNORE INTO upload_days (user_id, day, bytes) VALUES (?, ?, 0)"),
                    {userId, day}) < 0)
            return false;
        const int changed = db.exec(QStringLiteral("UPDATE upload_days SET bytes = bytes + ? WHERE user_id = ?"
                                                   " AND day = ? AND bytes + ? <= ?"),
                                    {bytes, userId, day, bytes, cap});
        over = changed == 0;
        return changed == 1;
    });
    return taken ? Quota::Taken : over ? Quota::Over : Quota::Failed;
}

void returnQuota(ServerState &state, qint64 userId, qint64 bytes) {
    // Not given back (a full disk) only leaves the day's count higher than it is.
    (void)state.db.exec(
        QStringLiteral("UPDATE upload_days SET bytes = MAX(0, bytes - ?) WHERE user_id = ? AND day = ?"),
        {bytes, userId, quotaDay()});
}

Saved save(ServerState &state, const QString &space, const QString &path, const QByteArray &data) {
    const QString root = spaceRoot(state, space);
    if (root.isEmpty())
        return Saved::Failed;
    // Seeded pictures lie under another root, where NewOnly would not notice them.
    if (space == QLatin1String(kPublicSpace) && !publicFile(state, path).isEmpty())
        return Saved::Exists;
    const QString target = QDir(root).filePath(path);
    if (!QDir().mkpath(QFileInfo(target).path()))
        return Saved::Failed;
    // NewOnly fails when the name exists, so a race cannot overwrite either.
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.exists() ? Saved::Exists : Saved::Failed;
    // Buffered data may fail only at the flush. Removing the partial file frees the name and keeps
    // half a picture from being served.
    if (file.write(data) != data.size() || !file.flush()) {
        file.remove();
        return Saved::Failed;
    }
    return Saved::Ok;
}

} // namespace server::media
