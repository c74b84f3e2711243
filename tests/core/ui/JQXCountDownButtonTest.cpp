// The SMS-code button's count-down on the virtual clock.
#include "AppTest.h"
#include "UiTest.h"

#include "core/ui/views/JQXCountDownButton.h"

#include <memory>

namespace test {
namespace {

// Time moves only through advance(), so each expected title follows from the milliseconds advanced
// since the start.
class JQXCountDownButtonTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        button = std::make_unique<JQXCountDownButton>();
        button->setTitle(QStringLiteral("获取验证码"));
    }
    void TearDown() override {
        // The button goes before the base fixture is torn down, so that a count still running does
        // not outlive the set-up it was made in.
        button.reset();
        AppTest::TearDown();
    }

    // Reads the title stored for the disabled state, which can differ from the current one if only
    // one of them is updated on a tick.
    QString disabledTitle() const { return button->title(ui::Control::State::Disabled); }

    std::unique_ptr<JQXCountDownButton> button;
};

TEST_F(JQXCountDownButtonTest, SmsCountDownRunsSixtySecondsDisabled) {
    button->startSmsCountDown();
    EXPECT_FALSE(button->isEnabled());
    // Nothing changes before the first tick.
    advance(999);
    EXPECT_EQ(button->currentTitle(), "获取验证码");

    // This completes the first 1000 ms, and the tick takes 60 down to 59.
    advance(1);
    EXPECT_EQ(button->currentTitle(), "剩余59秒");
    EXPECT_EQ(disabledTitle(), "剩余59秒");
    // These 59 ticks bring the time to 60 s, where the title reads 0 and the button is still
    // disabled.
    for (int second = 58; second >= 0; --second) {
        advance(1000);
        ASSERT_EQ(button->currentTitle(), QStringLiteral("剩余%1秒").arg(second)) << "at " << second;
        ASSERT_FALSE(button->isEnabled());
    }

    // The title with 0 stays one second, then the button is ready again.
    advance(1000);
    // At 61 s the count is over: one tick more than the number of seconds asked for.
    EXPECT_FALSE(button->isCounting());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "重新获取");
    EXPECT_EQ(disabledTitle(), "重新获取");
    // The count is back at its full 60 and has not stayed at 0.
    EXPECT_EQ(button->second(), 60);
}

TEST_F(JQXCountDownButtonTest, WithoutBlocksTheTitlesAreSecondsThenRetry) {
    button->startWithSecond(3);
    advance(1000);
    EXPECT_EQ(button->currentTitle(), "2秒");
    // Three more ticks after "2秒": 1, then 0, then ready, so a count of 3 takes 4 s.
    advance(3000);
    EXPECT_EQ(button->currentTitle(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(JQXCountDownButtonTest, StopEndsEarlyButDoesNothingWhenIdle) {
    // With no count running, the title must not change to the retry text.
    button->stop();
    EXPECT_EQ(button->currentTitle(), "获取验证码");

    button->startSmsCountDown();
    advance(5000);
    button->stop();
    EXPECT_EQ(button->currentTitle(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    // A tick left over from the stopped count would put a seconds title back here.
    advance(2000);
    EXPECT_EQ(button->currentTitle(), "重新获取");
}

TEST_F(JQXCountDownButtonTest, StartingAgainCountsFromTheNewStart) {
    button->startWithSecond(60);
    advance(10000);
    // The restart comes 10 s into the first count. Had the old count gone on, the next title would
    // be 49, and two running timers would take off more than one second.
    button->startWithSecond(60);
    advance(1000);
    EXPECT_EQ(button->currentTitle(), "59秒");
}

TEST_F(JQXCountDownButtonTest, TapRunsTheLatestHandlerOnceWithTheTag) {
    QWidget window;
    window.resize(320, 100);
    // The window is the parent and deletes this button, so it is not held by the fixture's
    // pointer.
    auto *codeButton = new JQXCountDownButton(&window);
    codeButton->setTitle(QStringLiteral("获取验证码"));
    codeButton->setGeometry(10, 10, 100, 30);
    codeButton->setTag(3);
    window.show();

    QStringList ran;
    codeButton->addToucheHandler([&](JQXCountDownButton *, int tag) { ran << QStringLiteral("first %1").arg(tag); });
    // A second handler replaces the first, so one tap adds one entry and not two.
    codeButton->addToucheHandler([&](JQXCountDownButton *sender, int tag) {
        ran << QStringLiteral("second %1").arg(tag);
        EXPECT_EQ(sender, codeButton);
    });
    ASSERT_TRUE(tap(codeButton));
    EXPECT_EQ(ran, QStringList{QStringLiteral("second 3")});

    // While counting the button is disabled and takes no taps.
    codeButton->startSmsCountDown();
    // The result of this tap is left unchecked; what matters is that the handler's list has not
    // grown.
    tap(codeButton);
    EXPECT_EQ(ran.size(), 1);
}

} // namespace
} // namespace test
