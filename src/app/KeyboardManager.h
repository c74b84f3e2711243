#pragma once

// The keyboard-avoidance facility's switch of the toolbar above the keyboard. The
// desktop has no soft keyboard, so nothing is drawn; the switch holds for all pages
// and the text fields may read it.
class KeyboardManager {
public:
    static KeyboardManager &sharedManager();

    bool enableAutoToolbar() const { return m_enableAutoToolbar; }
    void setEnableAutoToolbar(bool enable) { m_enableAutoToolbar = enable; }

private:
    KeyboardManager() = default;
    bool m_enableAutoToolbar = true;
};
