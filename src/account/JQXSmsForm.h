#pragma once

#include "platform/ui/TextField.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

// The phone, SMS code and password fields the registration, the phone binding and the
// forgotten password ask for alike.
struct JQXSmsForm {
    struct Entry {
        QString phone;
        QString code;
        QString password;
    };

    QPointer<ui::TextField> phone;
    QPointer<ui::TextField> code;
    QPointer<ui::TextField> password;

    // Number pads for the phone and the code, a hidden password, and the lengths held.
    void setUpFields() const;
    // A tap on `view` beside the fields puts the keyboard away.
    void closeKeyboardOnTap(ui::View *view) const;
    // What was entered once it passes the checks, with the page's loading overlay shown
    // for the request; else the refusal is shown and nothing returned.
    std::optional<Entry> submit(ui::ViewController *page) const;

    // The width of a code button beside the phone field: its widest title (the
    // count-down's included) with `air` around it, at most `most`. A wider button
    // leaves the field too short for a whole number beside its clear button.
    static qreal codeButtonWidth(const ui::Button *button, qreal air, qreal most);
};
