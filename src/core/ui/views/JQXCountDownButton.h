#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"

#include <functional>

// The "获取验证码" button: a tap runs the page's handler, and a count-down shows the
// seconds left until a new code may be asked for. The seconds left come from the
// start moment, so late or missed ticks never stretch the count-down.
class JQXCountDownButton : public ui::Button {
    Q_OBJECT
public:
    using TouchedHandler = std::function<void(JQXCountDownButton *button, int tag)>;
    using TitleBlock = std::function<QString(JQXCountDownButton *button, int second)>;

    static constexpr int kSmsSeconds = 60;

    explicit JQXCountDownButton(QWidget *parent = nullptr);

    // Replaces any earlier handler; runs on touch-up-inside.
    void addToucheHandler(TouchedHandler handler);
    void touched(JQXCountDownButton *sender);

    // Starts (or starts again) a count-down of `second` seconds; the title first
    // changes a second later.
    void startWithSecond(int second);
    // The tick, once a second while counting.
    void timerStart();
    // Ends a running count-down with the finished title; does nothing when none runs.
    void stop();
    void didChange(TitleBlock block);
    void didFinished(TitleBlock block);

    bool isCounting() const { return m_timer.isActive(); }
    int second() const { return m_second; }

    // What the code pages do on a valid tap: disabled, "剩余%d秒" while counting,
    // then enabled again reading "重新获取".
    void startSmsCountDown(int seconds = kSmsSeconds);

private:
    void setTitles(const QString &normal, const QString &disabled);

    int m_second = 0;
    int m_totalSecond = 0;
    qint64 m_startMs = 0;
    TitleBlock m_didChangeBlock;
    TitleBlock m_didFinishedBlock;
    TouchedHandler m_touchedDownBlock;
    bool m_actionInstalled = false;
    platform::ScopedTimer m_timer;
};
