#pragma once

#include <QString>

namespace ui {
class Button;
class ViewController;
} // namespace ui

namespace classifieds {

// The number a call button may dial: digits, "+", "-" and blanks only, with at least
// one digit; empty for anything else, so no other text reaches the phone.
QString dialableNumber(const QString &text);

// The call button's alert: `title`, the number as its message, "取消" and "呼叫";
// "呼叫" hands "tel://<number>" to the phone. Nothing without a dialable number.
void confirmCall(ui::ViewController *page, const QString &title, const QString &number);

// Sets the call button for a number: enabled only when it can be dialled.
void enableCall(ui::Button *button, const QString &number);

} // namespace classifieds
