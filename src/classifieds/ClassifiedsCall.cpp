/*
 * Turns free text into a dialable number or an empty string, and lets that one check decide both
 * whether a call button is enabled and whether the confirming alert appears, so the two agree for
 * the same text.
 */
#include "classifieds/ClassifiedsCall.h"

#include "platform/device/Phone.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <QRegularExpression>

namespace classifieds {

QString dialableNumber(const QString &text) {
    // The middle class demands one digit: " 12-34 " is trimmed and passes, while "+-" has no digit
    // and "12#4" holds a foreign character, so both give an empty string.
    static const QRegularExpression allowed(QStringLiteral("^[0-9+\\- ]*[0-9][0-9+\\- ]*$"));
    const QString number = text.trimmed();
    return allowed.match(number).hasMatch() ? number : QString();
}

void confirmCall(ui::ViewController *page, const QString &title, const QString &number) {
    const QString dialable = dialableNumber(number);
    if (dialable.isEmpty())
        return;
    auto *alert = new ui::AlertController(title, dialable);
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("呼叫"), ui::AlertController::ActionStyle::Default,
                     [dialable] { device::Phone::call(QStringLiteral("tel://") + dialable); });
    alert->present(page);
}

void enableCall(ui::Button *button, const QString &number) {
    if (button)
        button->setEnabled(!dialableNumber(number).isEmpty());
}

} // namespace classifieds
