// The media store behind the image host: uploads into a space, the public space served
// under "/images/", the refusals, and the pictures the seed names.
#include "ServerHttp.h"

#include "server/areas/media/MediaStore.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHttpPart>
#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <optional>

namespace servertest {
namespace {

// A destination the server accepts: the public space, and a folder under "resource/". The refusal
// rows change parts of this destination, so an expected refusal comes from the changed part and
// not from the rest of the request.
const QString kSpace = QStringLiteral("vezede");
const QString kDir = QStringLiteral("resource/community/topic/pic/2026-05-01");

// Encodes a 24x16 picture of one flat colour. The tests compare whole byte arrays, so a test that
// must tell two pictures apart gives them different colours. The check is an EXPECT because the
// ASSERT macros need a function that returns void.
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
    // POSTs "token" (kPhone's session unless told), "space", "dir", "name" and the file
    // to "images/upload" of `base`.
    Answer upload(const QString &space, const QString &dir, const QString &name, const QByteArray &file,
                  const QString &base = QString(), std::optional<QString> session = std::nullopt) {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // A session passed in wins, even an empty one, which is how a test sends no token at all.
        // Otherwise m_token is used, but just for the fixture's own server: with another `base`
        // and no session, the token part is left out.
        const QString sessionToken = session ? *session : base.isEmpty() ? m_token : QString();
        if (!sessionToken.isEmpty())
            multipart->append(textPart(QStringLiteral("token"), sessionToken));
        multipart->append(textPart(QStringLiteral("space"), space));
        multipart->append(textPart(QStringLiteral("dir"), dir));
        multipart->append(textPart(QStringLiteral("name"), name));
        // A null array means "send no file part", while an empty but non-null one would still be
        // sent as a file of zero bytes.
        if (!file.isNull()) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
            // The declared type is the same for each picture, so the "image/jpeg" or "image/png"
            // checked on download cannot have come from this header.
            part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
            part.setBody(file);
            multipart->append(part);
        }
        // The path is appended directly, so `base` has to end with a slash, as baseUrl() does.
        return http.postMultipart((base.isEmpty() ? baseUrl() : base) + "images/upload", multipart);
    }
    // Gives an empty string when the answer carries no "url", so a failed upload and a private one
    // look alike here; callers check the code first.
    QString url(const Answer &a) const { return a.object().value("url").toString(); }
};

// One accepted upload. `name` becomes the suffix of the test's name, so it must be unique within
// the suite and made of letters, digits or underscores. `type` is the exact Content-Type expected
// on download.
struct UploadRow {
    const char *name;
    const char *format;
    QString fileName;
    QByteArray type;
};

class Uploads : public Media, public ::testing::WithParamInterface<UploadRow> {};

// The address holds the folder and the file name but not the space. The bytes must come back
// identical, so a store that re-encoded or resized pictures would fail here. The code is asserted
// first, as a refused upload has no address to fetch.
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

// "a.JPEG" covers both the long spelling of the suffix and upper case, and must be kept as spelled
// in the address.
INSTANTIATE_TEST_SUITE_P(Kinds, Uploads,
                         ::testing::Values(UploadRow{"jpeg", "JPEG", "ios-20260501120000-0.jpg", "image/jpeg"},
                                           UploadRow{"jpegLongSuffix", "JPEG", "a.JPEG", "image/jpeg"},
                                           UploadRow{"png", "PNG", "avatar-7.png", "image/png"}),
                         [](const auto &info) { return std::string(info.param.name); });

// One refused upload with the message it must get. The message is compared whole, so a row also
// fixes which check does the refusing when a request breaks more than one rule.
struct RefusedRow {
    const char *name;
    QString space;
    QString dir;
    QString fileName;
    QByteArray (*file)(); // made when the test runs, with the application up
    QString message;
};

// One message covers a bad space, a bad folder and a bad file name, so the answer does not tell
// the client which of the three was at fault.
const QString kBadPath = QStringLiteral("图片的存放路径不合法");
const QString kNotAPicture = QStringLiteral("只能上传JPG或PNG图片");

class Refusals : public Media, public ::testing::WithParamInterface<RefusedRow> {};

// A refusal is still HTTP 200, with the failure in the envelope's code. The last check compares
// bodies instead of expecting 404, because a seeded address such as "avatar/10002.jpg" can answer
// with a picture of its own; what matters is that it isn't the one just sent.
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
// The first 40 bytes still begin like a JPEG, so a check of the leading bytes alone would let this
// through. Refusing it takes an attempt to decode the picture.
QByteArray truncatedJpeg() {
    return picture("JPEG").left(40);
}
// A PNG signature of 8 bytes plus 5 * 1024 * 1024 bytes of filler makes 5242888, just 8 over the
// limit. It would not decode either, so the size message shows that length is judged before
// content.
QByteArray overFiveMegabytes() {
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(5 * 1024 * 1024, 'a');
}
// A null array, which makes upload() leave the file part out.
QByteArray none() {
    return {};
}

// "climbingInside" resolves to "resource/community/topic", still within the upload folder, so it
// is refused for its ".." segments and not for where it ends. "identityFolderPrefix" names
// "yunduo100011", which starts with the uploader's own "yunduo10001": a prefix comparison that
// ignored the end of the segment would accept it. "pngNamedJpg" needs the suffix and the real
// format to agree.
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
        RefusedRow{"unknownSpace", "receipts", kDir, "x.jpg", jpeg, kBadPath},
        RefusedRow{"seededAvatarPath", kSpace, "avatar", "10002.jpg", jpeg, kBadPath},
        RefusedRow{"seededGoodsPath", kSpace, "goods", "3.png", png, kBadPath},
        RefusedRow{"outsideTheUploadFolder", kSpace, "topic/10001", "9.jpg", jpeg, kBadPath},
        RefusedRow{"anotherAccountsIdentityFolder", "jqxprivate", "member/idcard/yunduo10002", "ios-1-0.jpg", jpeg,
                   kBadPath},
        RefusedRow{"privateOutsideTheIdentityFolder", "jqxprivate", "member/other", "ios-1-0.jpg", jpeg, kBadPath},
        RefusedRow{"identityFolderPrefix", "jqxprivate", "member/idcard/yunduo100011", "ios-1-0.jpg", jpeg, kBadPath},
        RefusedRow{"text", kSpace, kDir, "x.jpg", text, kNotAPicture},
        RefusedRow{"truncatedJpeg", kSpace, kDir, "x.jpg", truncatedJpeg, kNotAPicture},
        RefusedRow{"pngNamedJpg", kSpace, kDir, "x.jpg", png, kNotAPicture},
        RefusedRow{"otherSuffix", kSpace, kDir, "x.gif", jpeg, kNotAPicture},
        RefusedRow{"overFiveMegabytes", kSpace, kDir, "x.png", overFiveMegabytes, QStringLiteral("图片不能超过5MB")},
        RefusedRow{"noFile", kSpace, kDir, "x.jpg", none, QStringLiteral("请选择要上传的图片")}),
    [](const auto &info) { return std::string(info.param.name); });

// The two pictures differ in colour, and so in bytes; with equal ones, the final check could not
// tell a kept picture from a replaced one.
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
    // A separate server on a temporary folder lets the test look at the stored files directly.
    // `data` is declared first so that it is destroyed last, after the server using it.
    server::StandInServer own(testOptions(data.path()));
    ASSERT_TRUE(own.isReady());
    ASSERT_NE(own.listen(0), 0);
    // The session has to come from this server, since the upload goes to it and not to the
    // fixture's.
    const QString session = own.issueTokenForTesting(QString::fromLatin1(kPhone));
    const QByteArray bytes = picture("PNG", Qt::magenta);

    // The identity folder ends in the uploader's own account; the same space with another
    // account's folder is among the refusals.
    const QString dir = QStringLiteral("member/idcard/yunduo10001");
    const Answer a = upload("jqxprivate", dir, "r1.png", bytes, own.baseUrl(), session);
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    // A private upload succeeds without handing out an address, so the file is looked for on disk,
    // under "media", the space, the folder and the name.
    EXPECT_EQ(url(a), "");
    QFile kept(QDir(data.path()).filePath("media/jqxprivate/" + dir + "/r1.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    // Tries the address a public picture would have, then ones that spell out the space or the
    // store's folder. Bodies are compared, so whatever else the server answers there is accepted.
    for (const QString &path : {"images/" + dir + "/r1.png", "images/jqxprivate/" + dir + "/r1.png",
                                "images/media/jqxprivate/" + dir + "/r1.png"})
        EXPECT_NE(http.get(own.baseUrl() + path).body, bytes) << path.toStdString();

    // The public space of the same server lands in its data folder too.
    ASSERT_EQ(upload(kSpace, "resource/a", "p.png", bytes, own.baseUrl(), session).code(), 10000);
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("media/vezede/resource/a/p.png")));
}

// `None` leaves the session string empty, so no token part is sent; `Unknown` sends a token that
// was not issued; `LoggedOut` sends one that was valid until the logout.
struct SessionRow {
    const char *name;
    enum { None, Unknown, LoggedOut } session;
};

class UploadSessions : public Media, public ::testing::WithParamInterface<SessionRow> {};

TEST_P(UploadSessions, AreRequiredAndNothingIsKeptWithout) {
    QString session;
    if (GetParam().session == SessionRow::Unknown)
        session = QStringLiteral("0123456789abcdef0123456789abcdef");
    if (GetParam().session == SessionRow::LoggedOut) {
        // Uses the second account, so that the fixture's own session is not the one logged out.
        session = token(kOtherPhone);
        ASSERT_EQ(post("main/user/logout", {{"token", session}}).code(), 10000);
    }
    const QByteArray bytes = picture("JPEG", Qt::yellow);
    // The session is passed even when empty, because leaving the argument out would fall back to
    // m_token on this server. The expected code is 40000, distinct from the 20001 of a refused
    // picture.
    const Answer a = upload(kSpace, kDir, "anon.jpg", bytes, baseUrl(), session);
    EXPECT_EQ(a.code(), 40000) << a.body.toStdString();
    EXPECT_NE(get("images/" + kDir + "/anon.jpg").body, bytes);
}

INSTANTIATE_TEST_SUITE_P(Uploads, UploadSessions,
                         ::testing::Values(SessionRow{"none", SessionRow::None},
                                           SessionRow{"unknown", SessionRow::Unknown},
                                           SessionRow{"loggedOut", SessionRow::LoggedOut}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Media, NoSeededPictureLiesInTheUploadFolder) {
    // What keeps an upload from replacing a picture everyone sees.
    QDirIterator files(server::defaultSeedDir(), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    int paths = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Matches picture paths anywhere in the JSON text, whatever key holds them. The suffix
        // group does not capture, so group 1 is the whole path.
        static const QRegularExpression picturePath(QStringLiteral("([A-Za-z0-9_./-]+\\.(?:jpg|jpeg|png))"));
        auto it = picturePath.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) {
            // Leading slashes are dropped first; otherwise "/resource/a.jpg" would pass the prefix
            // check below unnoticed.
            QString path = it.next().captured(1);
            while (path.startsWith('/'))
                path.remove(0, 1);
            ++paths;
            EXPECT_FALSE(path.startsWith(QStringLiteral("resource/"))) << path.toStdString();
        }
    }
    // Keeps the test from passing on nothing, as it would if the seed folder were empty or the
    // pattern stopped matching. Repeated paths are counted each time.
    EXPECT_GT(paths, 100);
}

TEST_F(Media, AnAccountsDailyBytesAreCapped) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    server::Options options = testOptions(data.path());
    const QByteArray bytes = picture("PNG", Qt::darkBlue);
    // Room for exactly two copies of this picture. "1.png" uses half, the refused duplicate adds
    // nothing, and "2.png" reaches the limit exactly and is still accepted. "3.png" would make
    // three times the size and is refused. Had the duplicate been counted, "2.png" would already
    // fail.
    options.uploadBytesPerDay = bytes.size() * 2;
    server::StandInServer own(options);
    ASSERT_NE(own.listen(0), 0);
    const QString mine = own.issueTokenForTesting(QString::fromLatin1(kPhone));
    const QString other = own.issueTokenForTesting(QString::fromLatin1(kOtherPhone));

    EXPECT_EQ(upload(kSpace, kDir, "1.png", bytes, own.baseUrl(), mine).code(), 10000);
    // A refused upload counts nothing.
    EXPECT_EQ(upload(kSpace, kDir, "1.png", bytes, own.baseUrl(), mine).message(), QStringLiteral("同名图片已存在"));
    EXPECT_EQ(upload(kSpace, kDir, "2.png", bytes, own.baseUrl(), mine).code(), 10000);
    const Answer over = upload(kSpace, kDir, "3.png", bytes, own.baseUrl(), mine);
    EXPECT_EQ(over.code(), 20001);
    EXPECT_EQ(over.message(), QStringLiteral("今日上传的图片已达上限，请明天再试"));
    EXPECT_EQ(upload(kSpace, kDir, "4.png", bytes, own.baseUrl(), other).code(), 10000) << "each account its own";

    // A new day, a new allowance.
    advance(24LL * 3600 * 1000);
    EXPECT_EQ(upload(kSpace, kDir, "5.png", bytes, own.baseUrl(), mine).code(), 10000);
}

// A store that takes no write (a full disk) keeps no picture, and the refusal says the
// picture was not saved, not that the day's allowance is used up.
TEST_F(Media, AnUploadTheStoreCannotCountSaysItWasNotSaved) {
    // SQLite then refuses writes on this connection but still answers reads, so the upload gets
    // past the session check and fails where its bytes are to be recorded.
    ASSERT_GE(server().databaseForTesting().exec(QStringLiteral("PRAGMA query_only = ON")), 0);
    const Answer a = upload(kSpace, kDir, "full.png", picture("PNG"));
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QStringLiteral("图片保存失败，请稍后再试"));
}

// Written on a raw socket so that the head can promise far more than is sent: 209715200 bytes
// declared, 64 KiB delivered.
TEST_F(Media, ABodyDeclaredTooLongIsRefusedBeforeItIsSent) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server().port());
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // Only the head goes out: the answer cannot wait for 200 MB that never come.
    socket.write("POST /images/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: multipart/form-data; boundary=xyz\r\nContent-Length: 209715200\r\n\r\n");
    socket.write(QByteArray(64 * 1024, 'a'));
    QByteArray answer;
    // The answer may arrive in pieces, so it is gathered until the JSON body has begun after the
    // blank line and the text ends with a brace.
    ASSERT_TRUE(test::waitUntil([&] {
        answer += socket.readAll();
        return answer.contains("\r\n\r\n{") && answer.endsWith('}');
    })) << answer.toStdString();
    // Here the HTTP status itself reports the failure, unlike the other refusals, which are sent
    // with 200; the envelope still carries 20001.
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\"code\":20001"));
    // The server has to close the connection: with most of the declared body unsent, later bytes
    // on it could not be told from a new request.
    EXPECT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));

    // A request of ordinary length on a kept-alive connection still gets its answer.
    EXPECT_EQ(get("images/avatar/10001.jpg").status, 200);
    // Two uploads in a row check that the refusal leaves nothing behind that stops later bodies.
    // Their names differ because an existing name is refused.
    const Answer afterwards = upload(kSpace, kDir, "after.jpg", picture("JPEG"));
    EXPECT_EQ(afterwards.code(), 10000) << afterwards.body.toStdString();
    EXPECT_EQ(upload(kSpace, kDir, "after2.jpg", picture("JPEG", Qt::green)).code(), 10000);
}

// A chunked body declares no total length, so there is nothing to hold against a limit in advance,
// and the answer is 411. The chunk size is hexadecimal, 65536 bytes, and none of them follow, so
// the refusal cannot depend on reading the body.
TEST_F(Media, ChunkedBodiesAreRefused) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server().port());
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("POST /images/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "10000\r\n");
    QByteArray answer;
    ASSERT_TRUE(test::waitUntil([&] {
        answer += socket.readAll();
        return answer.endsWith('}');
    })) << answer.toStdString();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 411")) << answer.toStdString();
}

// Two requests for one address must give identical bytes, and the type must follow the suffix
// asked for. Decoding the bodies shows they are real pictures, while the same folder with a ".txt"
// name is 404.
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

// A dot inside a segment passes, as in "a_b-c.d", but a leading dot does not, nor do two in a row,
// even in the middle of a name as in "b..c". Empty segments, backslashes and letters outside ASCII
// fail too. The last two rows are about size: a path of nine short segments, and a single very
// long one.
TEST(MediaPaths, OnlyPlainSegmentsPass) {
    for (const QString path : {"a", "avatar/10001.jpg", "resource/community/topic/pic/2026-05-01", "a_b-c.d/e"})
        EXPECT_TRUE(server::media::isPlainPath(path)) << path.toStdString();
    for (const QString path :
         {"../users.json", "avatar/../../users.json", "/etc/passwd", ".hidden.png", "a//b.png", "", "a\\..\\users.json",
          "a/", "a/..", "a/./b", "a/b..c", "\u6843/a.jpg", "a/b/c/d/e/f/g/h/i",
          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
        EXPECT_FALSE(server::media::isPlainPath(path)) << path.toStdString();
}

} // namespace
} // namespace servertest
