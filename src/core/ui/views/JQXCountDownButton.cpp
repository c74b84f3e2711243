/*
 * Drives a button through a count-down by rewriting its title on a one-second timer. Each tick
 * works out the remaining seconds from the stored start time, and stop() is the one way out,
 * whether time ran out or a caller ended it early. startSmsCountDown adds the disabling and the
 * SMS titles on top.
 */
#include "core/ui/views/JQXCountDownButton.h"

#include <QPointer>

#include <cmath>

JQXCountDownButton::JQXCountDownButton(QWidget *parent) : Button(parent) {}

void JQXCountDownButton::addToucheHandler(TouchedHandler handler) {
    m_touchedDownBlock = std::move(handler);
    // The action is added once and reads the stored handler at each tap; adding it again would run
    // the handler twice per tap.
    if (m_actionInstalled)
        return;
    m_actionInstalled = true;
    QPointer<JQXCountDownButton> self(this);
    addAction([self] {
        if (self)
            self->touched(self);
    });
}

void JQXCountDownButton::touched(JQXCountDownButton *sender) {
    if (!m_touchedDownBlock || !sender)
        return;
    auto handler = m_touchedDownBlock; // the handler may install another
    handler(sender, sender->tag());
}

void JQXCountDownButton::startWithSecond(int second) {
    m_totalSecond = second;
    m_second = second;
    m_startMs = platform::Clock::current().nowMs();
    QPointer<JQXCountDownButton> self(this);
    m_timer.every(1000, [self] {
        if (self)
            self->timerStart();
    });
}

void JQXCountDownButton::timerStart() {
    const double elapsed = double(platform::Clock::current().nowMs() - m_startMs) / 1000.0;
    // Elapsed time is rounded to the nearest second: from 60, a tick at 1.0 s gives 59 and one at
    // 2.6 s gives 57. Zero is still shown; the count-down ends at -1, about a second later.
    m_second = m_totalSecond - int(elapsed + 0.5);
    if (m_second < 0) {
        stop();
        return;
    }
    if (m_didChangeBlock) {
        auto block = m_didChangeBlock;
        // The block runs twice per tick, once for each button state, so it must bear repeated
        // calls.
        const QString normal = block(this, m_second);
        setTitles(normal, block(this, m_second));
    } else {
        const QString text = QStringLiteral("%1秒").arg(m_second);
        setTitles(text, text);
    }
}

void JQXCountDownButton::stop() {
    if (!m_timer.isActive())
        return;
    // Cancelled before the finished block runs, so isCounting() is already false there and a
    // nested stop() returns at once.
    m_timer.cancel();
    m_second = m_totalSecond;
    if (m_didFinishedBlock) {
        auto block = m_didFinishedBlock;
        const QString normal = block(this, m_totalSecond);
        setTitles(normal, block(this, m_totalSecond));
    } else {
        const QString text = QStringLiteral("重新获取");
        setTitles(text, text);
    }
}

void JQXCountDownButton::didChange(TitleBlock block) {
    m_didChangeBlock = std::move(block);
}

void JQXCountDownButton::didFinished(TitleBlock block) {
    m_didFinishedBlock = std::move(block);
}

void JQXCountDownButton::setTitles(const QString &normal, const QString &disabled) {
    setTitle(normal, State::Normal);
    setTitle(disabled, State::Disabled);
}

void JQXCountDownButton::startSmsCountDown(int seconds) {
    // Only the finished block below enables the button again, so the count-down has to end through
    // stop().
    setEnabled(false);
    startWithSecond(seconds);
    // The first tick is a second away, so blocks set after the start are still in time for it.
    didChange([](JQXCountDownButton *, int second) { return QStringLiteral("剩余%1秒").arg(second); });
    didFinished([](JQXCountDownButton *button, int) {
        button->setEnabled(true);
        return QStringLiteral("重新获取");
    });
}
