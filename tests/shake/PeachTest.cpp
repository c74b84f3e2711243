/*
 * Checks the text and the sound that follow when an amount is set on a JQXPeach, then the sound
 * player by itself and the place of the label. The sound depends on the stored "Sound" setting, so
 * tests that expect one write "on" before setting the amount. Each fixture holds its own SoundLog,
 * and the tests read from it what was played. The parameterized suites keep the cases with the
 * switch on apart from those where the picture must stay silent.
 */
#include "AppTest.h"
#include "SoundLog.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "shake/JQXPeach.h"
#include "shake/JQXPlayVoiceShakeModel.h"

#include <optional>

namespace {

struct PeachCase {
    const char *name;
    // An absent amount and an empty text are separate cases, and the optional keeps them apart.
    std::optional<const char *> money;
    const char *shown;
    bool sound;
};
// GoogleTest finds this by the type of its argument and prints the name of the row instead of its
// raw bytes when a case fails.
void PrintTo(const PeachCase &c, std::ostream *os) {
    *os << c.name;
}

class PeachAmountTest : public test::AppTest, public ::testing::WithParamInterface<PeachCase> {
protected:
    shake_test::SoundLog sounds;
};

TEST_P(PeachAmountTest, ShowsPlusTheLeadingNumberAndPlaysForAnyAmount) {
    platform::UserDefaults::standard().setString(QStringLiteral("on"), QStringLiteral("Sound"));
    JQXPeach peach;
    const PeachCase &c = GetParam();
    // Both branches need one type, so the text is wrapped in an optional of its own. A row without
    // an amount then reaches setMoney as a true absence.
    peach.setMoney(c.money ? std::optional<QString>(QString::fromUtf8(*c.money)) : std::nullopt);
    EXPECT_EQ(peach.moneyLable()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(sounds.count(QStringLiteral("get.mp3")), c.sound ? 1 : 0);
}

// The word "null" counts as no amount, in both spellings. "abc" is an amount that has no leading
// number, so it shows 0 and still plays.
INSTANTIATE_TEST_SUITE_P(Amounts, PeachAmountTest,
                         ::testing::Values(PeachCase{"Null", "null", "+", false},
                                           PeachCase{"CapitalNull", "Null", "+", false},
                                           PeachCase{"Empty", "", "+", false},
                                           PeachCase{"Absent", std::nullopt, "+", false},
                                           PeachCase{"Five", "5", "+5", true}, PeachCase{"Letters", "abc", "+0", true},
                                           PeachCase{"LeadingZeros", "007", "+7", true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SwitchCase {
    const char *name;
    // Without a value nothing is stored, which tests a setting that was never made and not one
    // stored as empty.
    std::optional<const char *> sound;
};
void PrintTo(const SwitchCase &c, std::ostream *os) {
    *os << c.name;
}

class PeachSilentTest : public test::AppTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    shake_test::SoundLog sounds;
};

TEST_P(PeachSilentTest, PlaysOnlyWhenTheSwitchIsExactlyOn) {
    if (GetParam().sound)
        platform::UserDefaults::standard().setString(QString::fromUtf8(*GetParam().sound), QStringLiteral("Sound"));
    JQXPeach peach;
    peach.setMoney(QStringLiteral("5"));
    // The label must change even in silence; the switch governs only the sound.
    EXPECT_EQ(peach.moneyLable()->text(), QStringLiteral("+5"));
    EXPECT_TRUE(sounds.played.isEmpty());
}

// "ON" stays silent, so the comparison respects upper and lower case.
INSTANTIATE_TEST_SUITE_P(Switches, PeachSilentTest,
                         ::testing::Values(SwitchCase{"Off", "off"}, SwitchCase{"Missing", std::nullopt},
                                           SwitchCase{"Upper", "ON"}),
                         [](const auto &info) { return std::string(info.param.name); });

class PeachSoundTest : public test::AppTest {
protected:
    shake_test::SoundLog sounds;
};

TEST_F(PeachSoundTest, EveryNonEmptyAmountPlaysAgain) {
    platform::UserDefaults::standard().setString(QStringLiteral("on"), QStringLiteral("Sound"));
    JQXPeach peach;
    peach.setMoney(QStringLiteral("3"));
    peach.setMoney(QStringLiteral("4"));
    // The second amount comes right after the first and still plays, so one sound does not
    // suppress the next.
    EXPECT_EQ(sounds.count(QStringLiteral("get.mp3")), 2);
}

TEST_F(PeachSoundTest, PlayerForAMissingFilePlaysNothing) {
    const auto missing = JQXPlayVoiceShakeModel::initForPlayingSoundEffectWith(QStringLiteral("nothing.mp3"));
    // An id of 0 stands for no loaded sound, and play then returns false.
    EXPECT_EQ(missing.soundID(), 0u);
    EXPECT_FALSE(missing.play());
    EXPECT_FALSE(JQXPlayVoiceShakeModel::initForPlayingShake().play());
    EXPECT_FALSE(
        JQXPlayVoiceShakeModel::initForPlayingSystemSoundEffectWith(QStringLiteral("a"), QStringLiteral("caf")).play());

    const auto dance = JQXPlayVoiceShakeModel::initForPlayingSoundEffectWith(QStringLiteral("dance.mp3"));
    EXPECT_NE(dance.soundID(), 0u);
    EXPECT_TRUE(dance.play());
    // The whole list is compared, so it also proves that the three failed attempts above left no
    // entry.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("dance.mp3")});
}

TEST_F(PeachSoundTest, LabelSitsOverTheUpperPicture) {
    JQXPeach peach;
    // The size is given by hand, since the expected centre is worked out from these same
    // constants.
    peach.resize(int(JQXPeach::kWidth), int(JQXPeach::kHeight));
    const QRectF label = peach.moneyLable()->frame();
    EXPECT_DOUBLE_EQ(label.left(), 40);
    EXPECT_DOUBLE_EQ(label.width(), 80);
    // The centre lies 50 scaled units above the middle of the view. The tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(label.center().y(), JQXPeach::kHeight / 2 - ui::Screen::scaledY(50), 1);
}

} // namespace
