// The media store behind the image host: uploads into a space, the public space served
// under "/images/", the refusals, and the pictures the seed names.
#include "ServerHttp.h"

#include "server/areas/media/MediaStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHttpPart>
#include <QImage>
#include <QTemporaryDir>

namespace servertest {
namespace {

const QString kSpace = QStringLiteral("vezede");
const QString kDir = QStringLiteral("resource/community/topic/pic/2026-05-01");

QByteArray picture(const char *format, QColor colour = Qt::darkCyan) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QHttpPart textPart(const QString &name, const QString &value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

class Media : public StandInTest {
protected:
    // POSTs "space", "dir", "name" and the file to "images/upload" of `base`.
    Answer upload(const QString &space, const QString &dir, const QString &name, const QByteArray &file,
                  const QString &base = QString()) {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        multipart->append(textPart(QStringLiteral("space"), space));
        multipart->append(textPart(QStringLiteral("dir"), dir));
        multipart->append(textPart(QStringLiteral("name"), name));
        if (!file.isNull()) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
            part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
            part.setBody(file);
            multipart->append(part);
        }
        return http.postMultipart((base.isEmpty() ? baseUrl() : base) + "images/upload", multipart);
    }
    QString url(const Answer &a) const { return a.object().value("url").toString(); }
};

struct UploadRow {
    const char *name;
    const char *format;
    QString fileName;
    QByteArray type;
};

class Uploads : public Media, public ::testing::WithParamInterface<UploadRow> {};

TEST_P(Uploads, APictureComesBackFromItsImagesAddress) {
    const QByteArray bytes = picture(GetParam().format);
    const Answer a = upload(kSpace, kDir, GetParam().fileName, bytes);
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    EXPECT_EQ(url(a), baseUrl() + "images/" + kDir + "/" + GetParam().fileName);

    const Answer served = http.get(url(a));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.contentType, GetParam().type);
    EXPECT_EQ(served.body, bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Uploads,
                         ::testing::Values(UploadRow{"jpeg", "JPEG", "ios-20260501120000-0.jpg", "image/jpeg"},
                                           UploadRow{"jpegLongSuffix", "JPEG", "a.JPEG", "image/jpeg"},
                                           UploadRow{"png", "PNG", "avatar-7.png", "image/png"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusedRow {
    const char *name;
    QString space;
    QString dir;
    QString fileName;
    QByteArray (*file)(); // made when the test runs, with the application up
    QString message;
};

const QString kBadPath = QStringLiteral("图片的存放路径不合法");
const QString kNotAPicture = QStringLiteral("只能上传JPG或PNG图片");

class Refusals : public Media, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(Refusals, AreAnsweredInTheEnvelopeAndKeepNothing) {
    const RefusedRow &row = GetParam();
    const QByteArray file = row.file();
    const Answer a = upload(row.space, row.dir, row.fileName, file);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), 20001) << a.body.toStdString();
    EXPECT_EQ(a.message(), row.message);
    EXPECT_NE(get("images/" + row.dir + "/" + row.fileName).body, file);
}

QByteArray jpeg() {
    return picture("JPEG");
}
QByteArray png() {
    return picture("PNG");
}
QByteArray text() {
    return "just some text, not a picture";
}
QByteArray truncatedJpeg() {
    return picture("JPEG").left(40);
}
QByteArray overFiveMegabytes() {
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(5 * 1024 * 1024, 'a');
}
QByteArray none() {
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, Refusals,
    ::testing::Values(
        RefusedRow{"climbingDir", kSpace, "../../outside", "x.jpg", jpeg, kBadPath},
        RefusedRow{"climbingInside", kSpace, kDir + "/../..", "x.jpg", jpeg, kBadPath},
        RefusedRow{"absoluteDir", kSpace, "/tmp", "x.jpg", jpeg, kBadPath},
        RefusedRow{"backslash", kSpace, "a\\..\\b", "x.jpg", jpeg, kBadPath},
        RefusedRow{"emptySegment", kSpace, "a//b", "x.jpg", jpeg, kBadPath},
        RefusedRow{"trailingSlash", kSpace, "a/", "x.jpg", jpeg, kBadPath},
        RefusedRow{"noDir", kSpace, "", "x.jpg", jpeg, kBadPath},
        RefusedRow{"nameWithDir", kSpace, kDir, "sub/x.jpg", jpeg, kBadPath},
        RefusedRow{"climbingName", kSpace, kDir, "..", jpeg, kBadPath},
        RefusedRow{"hiddenName", kSpace, kDir, ".x.jpg", jpeg, kBadPath},
        RefusedRow{"spaceWithDir", "vezede/../x", kDir, "x.jpg", jpeg, kBadPath},
        RefusedRow{"noSpace", "", kDir, "x.jpg", jpeg, kBadPath},
        RefusedRow{"text", kSpace, kDir, "x.jpg", text, kNotAPicture},
        RefusedRow{"truncatedJpeg", kSpace, kDir, "x.jpg", truncatedJpeg, kNotAPicture},
        RefusedRow{"pngNamedJpg", kSpace, kDir, "x.jpg", png, kNotAPicture},
        RefusedRow{"otherSuffix", kSpace, kDir, "x.gif", jpeg, kNotAPicture},
        RefusedRow{"overFiveMegabytes", kSpace, kDir, "x.png",
overFiveMegabytes, QStringLiteral("图片不能超过5MB")},
        RefusedRow{"noFile", kSpace, kDir, "x.jpg", none, QStringLiteral("请选择要上传的图片")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Media, AnExistingNameIsRefusedAndKeepsItsPicture) {
    const QByteArray first = picture("JPEG", Qt::red);
    ASSERT_EQ(upload(kSpace, kDir, "same.jpg", first).code(), 10000);
    const Answer again = upload(kSpace, kDir, "same.jpg", picture("JPEG", Qt::blue));
    EXPECT_EQ(again.code(), 20001);
    EXPECT_EQ(again.message(), QStringLiteral("同名图片已存在"));
    EXPECT_EQ(get("images/" + kDir + "/same.jpg").body, first);
}

TEST_F(Media, PrivatePicturesAreKeptInTheDataFolderAndNeverServed) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    server::StandInServer own(testOptions(data.path()));
    ASSERT_TRUE(own.isReady());
    ASSERT_NE(own.listen(0), 0);
    const QByteArray bytes = picture("PNG", Qt::magenta);

    const Answer a = upload("receipts", "2026/05", "r1.png", bytes, own.baseUrl());
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    EXPECT_EQ(url(a), "");
    QFile kept(QDir(data.path()).filePath("media/receipts/2026/05/r1.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    for (const QString path : {"images/2026/05/r1.png", "images/receipts/2026/05/r1.png", "images/media/receipts/2026/05/r1.png"})
        EXPECT_NE(http.get(own.baseUrl() + path).body, bytes) << path.toStdString();

    // The public space of the same server lands in its data folder too.
    ASSERT_EQ(upload(kSpace, "a", "p.png", bytes, own.baseUrl()).code(), 10000);
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("media/vezede/a/p.png")));
}

TEST_F(Media, SeededPicturePathsAreDrawnTheSameEveryTime) {
    const Answer avatar = get("images/avatar/10001.jpg");
    EXPECT_EQ(avatar.status, 200);
    EXPECT_EQ(avatar.contentType, "image/jpeg");
    EXPECT_FALSE(QImage::fromData(avatar.body).isNull());
    EXPECT_EQ(get("images/avatar/10001.jpg").body, avatar.body);
    const Answer png = get("images/packet/3.png");
    EXPECT_EQ(png.contentType, "image/png");
    EXPECT_FALSE(QImage::fromData(png.body).isNull());
    EXPECT_EQ(get("images/packet/3.txt").status, 404);
    EXPECT_EQ(get("images/upload").status, 405); // the upload takes POST only
}

TEST(MediaPaths, OnlyPlainSegmentsPass) {
    for (const QString path : {"a", "avatar/10001.jpg", "resource/community/topic/pic/2026-05-01", "a_b-c.d/e"})
        EXPECT_TRUE(server::media::isPlainPath(path)) << path.toStdString();
    for (const QString path : {"../users.json", "avatar/../../users.json", "/etc/passwd", ".hidden.png", "a//b.png",
                               "", "a\\..\\users.json", "a/", "a/..", "a/./b", "a/b..c", "\u6843/a.jpg",
                               "a/b/c/d/e/f/g/h/i", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
        EXPECT_FALSE(server::media::isPlainPath(path)) << path.toStdString();
}

} // namespace
} // namespace servertest
