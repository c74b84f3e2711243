#pragma once

#include <QObject>

#include <functional>

namespace ui {
class ScrollView;
}

// Watches a paging strip whose pictures take no touches of their own, so a drag that
// starts on a picture still moves the strip. A press and release without a drag is a
// tap on the page under the finger; any press or wheel turn is the user's hand on it.
class PagingTapWatcher : public QObject {
    Q_OBJECT
public:
    PagingTapWatcher(ui::ScrollView *strip, std::function<void(int page)> tapped, std::function<void()> touched = {});

    bool isPressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The watcher is the strip's child, so the strip outlives it.
    ui::ScrollView *m_strip = nullptr;
    std::function<void(int)> m_tapped;
    std::function<void()> m_touched;
    bool m_pressed = false;
};
