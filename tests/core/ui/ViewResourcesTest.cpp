/*
 * Checks that the pictures and sounds which views ask for by name can be found and read. Pictures
 * go through resourceImage and must decode to something with a width; sounds are looked up with
 * soundPath, opened, and compared with the first bytes of their format. Both tests are driven by
 * lists of names, so a new resource needs just a new entry. The tests share no state and can run
 * in any order.
 */
#include "AppTest.h"

#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Resources.h"

#include <QFile>

#include <cctype>

namespace test {
namespace {

// Pictures the shared views and their pages ask for by name.
class ViewPictureTest : public ::testing::TestWithParam<const char *> {};

// A name that can't be found or decoded shows up as a null picture, and the test stops there.
TEST_P(ViewPictureTest, PictureLoads) {
    const QPixmap picture = resourceImage(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, ViewPictureTest,
                         ::testing::Values("myAccount_arrow", "myAccountjyjy", "myAccountzhjf", "myAccount_pt_pt",
                                           "myAccount_bn_pt", "myAccount_qn_pt", "myAccount_wn_pt", "myAccount_dj_pt",
                                           "myAccount_wdlq", "myAccount_djzj", "myAccount_txjl", "myAccount_mtq",
                                           "share_weixin.png", "share_friend.png", "share_sina.png", "share_qq.png",
                                           "share_zone.png", "share_massage.png", "shop_logo.png", "shop_friend",
                                           "shop_unSendFlower", "shop_report", "searchbarbackground",
                                           "searchbarmagnifier", "tabbar_shake_button", "HMpopMenu",
                                           "7BD4DB3E-EE17-4330-B692-DE7D19B25822"),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, so "share_qq.png" becomes "share_qq_png". Two entries that
                             // differ only in such characters would collide.
                             std::string name = info.param;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct SoundCase {
    const char *file;
    QByteArray magic; // how the format begins: a RIFF header, an MPEG audio frame
};

class ViewSoundTest : public ::testing::TestWithParam<SoundCase> {};

// An empty path ends the test before any file is opened. Only as many bytes as the expected start
// are read, and a shorter file can't match it.
TEST_P(ViewSoundTest, SoundIsAFileOfItsFormat) {
    const QString path = platform::Resources::soundPath(QString::fromLatin1(GetParam().file));
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(GetParam().magic.size()).startsWith(GetParam().magic));
}

// fromHex turns "fffb" into two bytes, not four characters. An MP3 that begins with an ID3 tag
// would not match, so a replacement for the sound has to start directly with a frame.
INSTANTIATE_TEST_SUITE_P(
    Files, ViewSoundTest,
    ::testing::Values(SoundCase{"get.wav", "RIFF"}, SoundCase{"result.mp3", QByteArray::fromHex("fffb")}),
    [](const auto &info) {
        // The dot is not allowed in a test name: "get.wav" becomes "get_wav".
        return QString::fromLatin1(info.param.file).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

} // namespace
} // namespace test
