#pragma once

#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

class JQXPeach;

namespace ui {
class Button;
}

// The won peaches over the whole key window: a dimming view (black, alpha 0.2), the
// peach view centred on it and a clear button over the peach that closes it. The
// reward page and the box page's timed claim show their credits with it. The overlay
// deletes itself once removed; holders keep it in a QPointer.
class JQXPeachOverlay : public ui::View {
    Q_OBJECT
public:
    // Shows `money` (set on the peach view, which plays the reward sound) in the key
    // window; a tap on the peach runs `closeTapped`. Null without a window.
    static JQXPeachOverlay *show(const QString &money, std::function<void()> closeTapped);

    // Takes the dimming view, the peach and the button away; safe to call twice.
    void remove();

    JQXPeach *peachView() const { return m_peachView; }
    ui::Button *closeBtn() const { return m_closeBtn; }

private:
    explicit JQXPeachOverlay(QWidget *window);

    JQXPeach *m_peachView = nullptr;
    ui::Button *m_closeBtn = nullptr;
    bool m_removed = false;
};
