// The media store behind the image host: "images/upload" keeps a picture, and
// "/images/<path>" serves the public space's pictures, then the seeded ones, then a
// plain picture drawn for any other ".jpg"/".png" path, so every seeded picture path
// shows something.
#include "server/Area.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/media/MediaStore.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonObject>
#include <QMimeDatabase>

namespace server {

namespace {

Reply notFound() {
    Reply reply = envelope(404, QStringLiteral("图片不存在"));
    reply.status = 404;
    return reply;
}

QImage drawPicture(const QString &path) {
    constexpr int kSide = 160;
    const size_t seed = qHash(path, 0); // the same picture on every run
    const QColor base = QColor::fromHsv(int(seed % 360), 90, 230);
    const QColor mark = base.darker(125);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(base);
    // A round mark in the middle, so pictures are told apart at a glance.
    const int centre = kSide / 2;
    const int radius = kSide / 4;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            if (dx * dx + dy * dy <= radius * radius)
                image.setPixelColor(x, y, mark);
        }
    }
    return image;
}

Reply drawnReply(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray format;
    QByteArray type;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        format = "JPG";
        type = "image/jpeg";
    } else if (suffix == QLatin1String("png")) {
        format = "PNG";
        type = "image/png";
    } else {
        return notFound();
    }
    if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
        format = "PNG";
        type = "image/png";
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawPicture(path).save(&buffer, format.constData());
    return Reply{200, type, bytes};
}

Reply picture(Call &call) {
    const QString &path = call.request.path;
    if (!media::isPlainPath(path))
        return notFound();
    const QString file = media::publicFile(call.state, path);
    if (file.isEmpty())
        return drawnReply(path);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return notFound();
    return Reply{200, QMimeDatabase().mimeTypeForFile(file).name().toLatin1(), in.readAll()};
}

const RecordedRequest::Part *partNamed(const RecordedRequest &request, const QString &name) {
    for (const RecordedRequest::Part &part : request.parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

// Whether the caller may write into `dir` of `space`: the public space only below its
// upload folder, which the seed's pictures never use, so no upload takes a path the
// seed names; the private space only in the caller's own identity folder.
bool mayWrite(Call &call, const QString &space, const QString &dir) {
    const auto inside = [&dir](const QString &folder) {
        return dir == folder || dir.startsWith(folder + QLatin1Char('/'));
    };
    if (space == QLatin1String(media::kPublicSpace))
        return inside(QLatin1String(media::kUploadFolder));
    if (space != QLatin1String(media::kPrivateSpace))
        return false;
    const auto row = call.db().selectOne(QStringLiteral("SELECT account_id FROM users WHERE id = ?"), {call.userId});
    const QString accountId = row ? row->value(QStringLiteral("account_id")).toString() : QString();
    return !accountId.isEmpty() && inside(QLatin1String(media::kIdentityFolder) + accountId);
}

// Multipart "token", "space", "dir", "name" and "file". Answers the public picture's
// address; a private picture is kept and gets no address.
Reply upload(Call &call) {
    const QString space = call.text(QStringLiteral("space"));
    const QString dir = call.text(QStringLiteral("dir"));
    const QString name = call.text(QStringLiteral("name"));
    const RecordedRequest::Part *file = partNamed(call.request, QStringLiteral("file"));
    if (!file || file->data.isEmpty())
        return refusal(QStringLiteral("请选择要上传的图片"));
    if (!media::isPlainPath(space) || space.contains(QLatin1Char('/')) || !media::isPlainPath(dir) ||
        !media::isPlainPath(name) || name.contains(QLatin1Char('/')) || !mayWrite(call, space, dir))
        return refusal(QStringLiteral("图片的存放路径不合法"));
    if (file->data.size() > media::kMaxBytes)
        return refusal(QStringLiteral("图片不能超过5MB"));
    if (!media::pictureFormat(file->data, name))
        return refusal(QStringLiteral("只能上传JPG或PNG图片"));
    switch (media::takeQuota(call.state, call.userId, file->data.size())) {
    case media::Quota::Over:
        return refusal(QStringLiteral("今日上传的图片已达上限，请明天再试"));
    case media::Quota::Failed:
        return refusal(QStringLiteral("图片保存失败，请稍后再试"));
    case media::Quota::Taken:
        break;
    }

    const QString path = dir + QLatin1Char('/') + name;
    const media::Saved saved = media::save(call.state, space, path, file->data);
    if (saved != media::Saved::Ok)
        media::returnQuota(call.state, call.userId, file->data.size());
    switch (saved) {
    case media::Saved::Exists:
        return refusal(QStringLiteral("同名图片已存在"));
    case media::Saved::Failed:
        return refusal(QStringLiteral("图片保存失败，请稍后再试"));
    case media::Saved::Ok:
        break;
    }
    const bool isPublic = space == QLatin1String(media::kPublicSpace);
    return success(QJsonObject{{QStringLiteral("url"), isPublic ? call.imageUrl(path) : QString()}},
                   QStringLiteral("上传成功"));
}

} // namespace

Area mediaArea() {
    return Area{
        "media",
        {
            {"upload_days", "user_id INTEGER NOT NULL REFERENCES users (id), day TEXT NOT NULL,"
                            " bytes INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (user_id, day)"},
        },
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("images/upload"), Post, Access::Token, upload);
            routes.add(QStringLiteral("images/*"), Get, Access::Public, picture);
        },
        nullptr,
    };
}

} // namespace server
