// The media store end to end: pictures uploaded through the kit to the stand-in
// service, fetched back from the image host, and the store's refusals.
#include "ServerTest.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <optional>

using namespace kits;

namespace {

// Encodes a 24 by 16 image of one colour in memory: QBuffer writes through to `bytes`, so it must
// be open for writing before save() runs. The tests compare these encoded bytes with what the host
// serves, not pixels, which would not work for JPEG if the picture were encoded a second time.
QByteArray picture(const char *format, const QColor &color) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What one upload reported. Both members stay empty when neither callback ran, which is why
// describe() ends in "no answer"; an address wins over an error if both are set.
struct Answer {
    std::optional<QString> url;
    std::optional<rx::Error> error;
    std::string describe() const {
        return (url ? *url : error ? error->message : QStringLiteral("no answer")).toStdString();
    }
};

class MediaStoreServiceTest : public test::ServerTest {
protected:
    void SetUp() override {
        // The base set-up comes first and the base tear-down last, so the kit is reset inside the
        // life of the server fixture. The token written by logIn() is the session the uploads
        // below go out with.
        ServerTest::SetUp();
        Kits::instance().reset();
        logIn();
    }
    void logIn() {
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13800138000")));
    }
    void TearDown() override {
        Kits::instance().reset();
        ServerTest::TearDown();
    }

    // Turns the callback interface into a return value by waiting until one of the two callbacks
    // has filled `answer`. Progress is not wanted here, hence the nullptr. If the wait runs out,
    // an Answer with both members empty comes back, so callers assert on `url` or `error` before
    // dereferencing it.
    Answer upload(const MediaUpload &what) {
        Answer answer;
        Kits::instance().ecommerce().mediaStore().upload(
            what, nullptr, [&](const QString &url) { answer.url = url; },
            [&](const rx::Error &error) { answer.error = error; });
        // EXPECT and not ASSERT, since googletest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(test::waitUntil([&] { return answer.url || answer.error; }));
        return answer;
    }
    // The body the image host serves at `url`, or nothing for an error status.
    std::optional<QByteArray> fetch(const QString &url) {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
        EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }));
        // deleteLater() only queues the deletion, so the reply can still be read below. The bytes
        // are copied out before `network`, the reply's parent, is destroyed on return.
        reply->deleteLater();
        // Qt reports HTTP statuses of 400 and above as errors too. The empty optional keeps such a
        // status apart from a picture with an empty body.
        if (reply->error() != QNetworkReply::NoError)
            return std::nullopt;
        return reply->readAll();
    }
};

TEST_F(MediaStoreServiceTest, APublicPictureComesBackFromItsImageAddress) {
    const QByteArray jpeg = picture("JPG", Qt::darkCyan);
    const Answer answer =
        upload(MediaUpload{jpeg, kMediaSpacePublic, QStringLiteral("resource/community/topic/pic/2026-01-02"),
                           QStringLiteral("ios-20260102101500-0.jpg")});
    ASSERT_TRUE(answer.url) << answer.describe();
    // The address is image host, directory, a slash and file name joined in that order;
    // pathOnHost() then gives the part after the host with a leading slash.
    EXPECT_EQ(*answer.url,
              imageHost() + QStringLiteral("resource/community/topic/pic/2026-01-02/ios-20260102101500-0.jpg"));
    EXPECT_EQ(ECMediaStore::pathOnHost(*answer.url),
              "/resource/community/topic/pic/2026-01-02/ios-20260102101500-0.jpg");
    // An empty optional is unequal to any bytes, so an error status fails this line as well as a
    // changed picture.
    EXPECT_EQ(fetch(*answer.url), jpeg);

    const QByteArray png = picture("PNG", Qt::darkRed);
    const Answer second = upload(MediaUpload{
        png, kMediaSpacePublic, QStringLiteral("resource/guest/members/headpic/2026-01-02"), QStringLiteral("me.png")});
    ASSERT_TRUE(second.url);
    EXPECT_EQ(fetch(*second.url), png);
}

TEST_F(MediaStoreServiceTest, APrivatePictureIsKeptButNeverServed) {
    const QByteArray jpeg = picture("JPG", Qt::darkGreen);
    const Answer answer = upload(MediaUpload{jpeg, kMediaSpacePrivate, QStringLiteral("member/idcard/yunduo10001"),
                                             QStringLiteral("ios-1-0.jpg")});
    ASSERT_TRUE(answer.url) << answer.describe();
    EXPECT_EQ(ECMediaStore::pathOnHost(*answer.url), "/member/idcard/yunduo10001/ios-1-0.jpg");
    // Passes for an error status as well as for some other body; what it rules out is the host
    // handing out the picture itself.
    EXPECT_NE(fetch(imageHost() + QStringLiteral("member/idcard/yunduo10001/ios-1-0.jpg")), jpeg);
    // Kept: the same name is taken.
    const Answer again = upload(MediaUpload{jpeg, kMediaSpacePrivate, QStringLiteral("member/idcard/yunduo10001"),
                                            QStringLiteral("ios-1-0.jpg")});
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->code, kMediaRefused);
}

TEST_F(MediaStoreServiceTest, WithoutASessionNothingIsSentAndTheUploadFails) {
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    // Cleared after the session is removed, so that the empty list checked at the end speaks for
    // the upload alone.
    server().clearRequests();
    const Answer answer =
        upload(MediaUpload{picture("JPG", Qt::darkYellow), kMediaSpacePublic,
                           QStringLiteral("resource/community/topic/pic/2026-01-02"), QStringLiteral("ios-anon.jpg")});
    ASSERT_TRUE(answer.error) << answer.describe();
    EXPECT_EQ(answer.error->code, kMediaNoSession);
    EXPECT_TRUE(server().requests().isEmpty());
}

// Same login and same file name as the private upload that succeeds above; the folder ends in
// 10002 instead of 10001, and that alone turns it into a refusal.
TEST_F(MediaStoreServiceTest, AnotherAccountsIdentityFolderIsRefused) {
    const Answer answer =
        upload(MediaUpload{picture("JPG", Qt::darkGreen), kMediaSpacePrivate,
                           QStringLiteral("member/idcard/yunduo10002"), QStringLiteral("ios-1-0.jpg")});
    ASSERT_TRUE(answer.error) << answer.describe();
    EXPECT_EQ(answer.error->code, kMediaRefused);
}

struct RefusalCase {
    const char *name;
    const char *directory;
    const char *fileName;
    enum Data { Jpeg, Text, TooBig } data;
    bool takenBefore; // the same picture was stored under that name first
};

class MediaStoreRefusalTest : public MediaStoreServiceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MediaStoreRefusalTest, ReachesTheFailureCallbackWithTheStoresReason) {
    const RefusalCase &c = GetParam();
    const QByteArray jpeg = picture("JPG", Qt::gray);
    // The oversized case keeps the JPEG in front and adds 5 * 1024 * 1024 = 5,242,880 zero bytes,
    // so it exceeds five megabytes by exactly the size of the JPEG and still begins like a
    // picture.
    QByteArray data = jpeg;
    if (c.data == RefusalCase::Text)
        data = QByteArrayLiteral("not a picture at all");
    else if (c.data == RefusalCase::TooBig)
        data = jpeg + QByteArray(5 * 1024 * 1024, '\0');
    const MediaUpload what{data, kMediaSpacePublic, QString::fromUtf8(c.directory), QString::fromUtf8(c.fileName)};
    if (c.takenBefore) {
        // The first upload has to succeed, otherwise the refusal below would not be about the name
        // being taken.
        ASSERT_TRUE(upload(what).url);
    }

    const Answer answer = upload(what);
    ASSERT_TRUE(answer.error) << answer.describe();
    EXPECT_EQ(answer.error->code, kMediaRefused);
    // The wording is left open; the store just has to give some reason.
    EXPECT_FALSE(answer.error->message.isEmpty());
    if (c.takenBefore) {
        EXPECT_EQ(
            fetch(imageHost() + QString::fromUtf8(c.directory) + QLatin1Char('/') + QString::fromUtf8(c.fileName)),
            jpeg)
            << "the first picture stays";
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// ExistingName has a folder of its own, which keeps its stored picture away from the other cases
// that use a.jpg.
INSTANTIATE_TEST_SUITE_P(
    Uploads, MediaStoreRefusalTest,
    ::testing::Values(RefusalCase{"ClimbingOutOfTheFolder", "resource/../../etc", "a.jpg", RefusalCase::Jpeg, false},
                      RefusalCase{"ASeededPicturesPath", "avatar", "10002.jpg", RefusalCase::Jpeg, false},
                      RefusalCase{"AbsoluteFolder", "/tmp", "a.jpg", RefusalCase::Jpeg, false},
                      RefusalCase{"SlashInTheName", "resource", "x/a.jpg", RefusalCase::Jpeg, false},
                      RefusalCase{"NotAPicture", "resource", "a.jpg", RefusalCase::Text, false},
                      RefusalCase{"OverFiveMegabytes", "resource", "big.jpg", RefusalCase::TooBig, false},
                      RefusalCase{"ExistingName", "resource/taken", "a.jpg", RefusalCase::Jpeg, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
