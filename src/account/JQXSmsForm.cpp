/*
 * Gives several pages the same set-up, checks and keyboard handling for three fields that it holds
 * by weak pointers and does not own. Setting up and submitting need all three fields to exist. A
 * successful submit leaves the loading overlay up, so the caller has to hide it once its request
 * is answered.
 */
#include "account/JQXSmsForm.h"

#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QFontMetricsF>
#include <QtMath>

void JQXSmsForm::setUpFields() const {
    phone->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    code->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    password->setSecureTextEntry(true);
    JQXAccountForm::limitLength(phone, JQXAccountForm::kPhoneLength);
    JQXAccountForm::limitLength(code, JQXAccountForm::kCodeMaxLength);
}

void JQXSmsForm::closeKeyboardOnTap(ui::View *view) const {
    // The copy holds the three weak pointers, so the action does not depend on this form object
    // living on, and fields already destroyed are skipped.
    view->setTapAction([fields = *this] {
        for (ui::TextField *field : {fields.phone.data(), fields.code.data(), fields.password.data()})
            if (field)
                field->resignFirstResponder();
    });
}

std::optional<JQXSmsForm::Entry> JQXSmsForm::submit(ui::ViewController *page) const {
    Entry entry{phone->text(), code->text(), password->text()};
    if (const auto refusal = JQXAccountForm::refusalFor(entry.phone, entry.code, entry.password)) {
        JQXAccountForm::showRefusal(*refusal, page);
        return std::nullopt;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), page->view());
    return entry;
}

qreal JQXSmsForm::codeButtonWidth(const ui::Button *button, qreal air, qreal most) {
    const QFontMetricsF fm(button->font());
    qreal widest = 0;
    for (const QString &title : {button->currentTitle(), QStringLiteral("剩余60秒"), QStringLiteral("重新获取")})
        widest = std::max(widest, fm.horizontalAdvance(title));
    // With a widest title of 61.3, `air` 16 and `most` 90 the width is 62 + 16 = 78; with `most`
    // 70 it is 70.
    return std::min(most, qCeil(widest) + air);
}
