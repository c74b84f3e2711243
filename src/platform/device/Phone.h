#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace device {

// Phone calls. A desktop cannot dial: a "tel:" address goes to the desktop's opener
// when a dialler is set up for it (a softphone, a paired phone), otherwise the number
// is shown so the user can dial it on a phone. Which one is the setting
// "device/dialer": "auto" (ask the desktop), "desktop" or "none".
class Phone {
public:
    // The number of "tel:…", "tel://…" or a bare number, with its separators
    // (spaces, "-", ".", brackets) removed; empty when the text holds anything else,
    // so that no other kind of address is ever handed on.
    static QString numberFromAddress(const QString &address);
    // The address handed to the opener for such a text; invalid when it has no number.
    static QUrl telUrl(const QString &address);

    // Whether call() would do something for this text.
    static bool canCall(const QString &address);
    // Calls the number, or shows it; false (and nothing happens) without a number.
    static bool call(const QString &address);

    // Tests: the address goes here instead of to the desktop, and counts as a dialler.
    static void setOpenerForTesting(std::function<void(const QUrl &)> opener);
};

} // namespace device
