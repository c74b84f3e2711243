/*
 * Gathers the stateless pieces that account pages are built from: input checks with their refusal
 * alert, a length limiter, the code button's wiring, and small widget factories. All of it is
 * static; whatever must last is kept in the closures installed on the fields and buttons. For an
 * SMS code, installCodeButton checks the number, starts the count-down and passes the number on. A
 * page then reports a failed request through showFailure, which can end that count-down early.
 */
#include "core/ui/views/JQXAccountForm.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "core/user/JQXPhoneCodeExchange.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <QPointer>

#include <memory>

bool JQXAccountForm::isPhoneNumber(const QString &text) {
    // The length is tested first, so the digit check runs only on a text of exactly 11 characters.
    return text.size() == kPhoneLength && NSStringValidation::isPureNumandCharacters(text);
}

// The first failing check wins: phone "123" with an empty code gives the phone refusal alone. An
// empty optional means all three inputs passed.
std::optional<QString> JQXAccountForm::refusalFor(const QString &phone, const QString &code, const QString &password) {
    if (!isPhoneNumber(phone))
        return kPhoneRefusal;
    // Emptiness is tested on its own, so the refusal does not depend on how the validator treats
    // an empty string. The code's length is not checked here.
    if (code.isEmpty() || !NSStringValidation::isPureNumandCharacters(code))
        return kCodeRefusal;
    if (password.isEmpty() || !NSStringValidation::isPassWord(password))
        return kPasswordRefusal;
    return std::nullopt;
}

void JQXAccountForm::showRefusal(const QString &message, ui::ViewController *from) {
    auto *alert = new ui::AlertController(Feedback::kAlertTitle, message);
    alert->setObjectName(QStringLiteral("inputRefusalAlert"));
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Cancel);
    alert->present(from);
}

void JQXAccountForm::limitLength(ui::TextField *field, int maxLength) {
    if (!field)
        return;
    // The last text the limit allowed; an edit beyond it is undone whole.
    auto accepted = std::make_shared<QString>(field->text());
    // The field stores this closure, so the closure holds the field weakly and a late call finds
    // null.
    QPointer<ui::TextField> weak(field);
    // The accepted text sits behind a shared pointer because a std::function may be copied, and
    // each copy must see the same last text. With a limit of 6 and "123456" accepted, a paste that
    // makes "12345678" puts "123456" back.
    field->setTextChangedAction([weak, accepted, maxLength](const QString &text) {
        if (text.size() <= maxLength) {
            *accepted = text;
            return;
        }
        if (weak)
            weak->setText(*accepted);
    });
}

void JQXAccountForm::installCodeButton(JQXCountDownButton *button, ui::TextField *phoneField, ui::ViewController *page,
                                       std::function<void(const QString &)> send) {
    // The closure belongs to the button and does not keep the field or the page alive; if either
    // is gone, a tap does nothing.
    QPointer<ui::TextField> field(phoneField);
    QPointer<ui::ViewController> weakPage(page);
    button->addToucheHandler([field, weakPage, send](JQXCountDownButton *sender, int) {
        if (!field || !weakPage)
            return;
        // The number is read at the tap, not at installation, so the current text is what counts.
        const QString mobile = field->text();
        if (!isPhoneNumber(mobile)) {
            showRefusal(kCodeButtonPhoneRefusal, weakPage);
            return;
        }
        // The count-down must run before the request goes out. If `send` failed at once and led to
        // showFailure, stop() would find no running timer, and the count-down would then start
        // after the failure.
        sender->startSmsCountDown();
        send(mobile);
    });
}

void JQXAccountForm::showFailure(const rx::Error &error, QWidget *view, JQXCountDownButton *codeButton) {
    JQXLoading::hideHUDAnimated(true, view);
    // Other errors leave the count-down running. The button is optional, and stop() ignores one
    // that is not counting.
    if (codeButton && JQXPhoneCodeExchange::isExchangeError(error))
        codeButton->stop();
    JQXLoading::JQXToolTipInWindow(JQXPhoneCodeExchange::tipFor(error), view);
}

void JQXAccountForm::configCheckBar(ui::ViewController *page, const QString &title, std::function<void()> back) {
    page->setTitle(title);
    ui::NavigationItem *item = page->navigationItem();
    item->setTitle(title);
    ui::BarButtonItem left =
        ui::BarButtonItem::withImage(QIcon(platform::Resources::imagePath(QStringLiteral("returnblack"))),
                                     std::move(back), QStringLiteral("returnButton"));
    item->setLeftBarButtonItem(left);
}

void JQXAccountForm::showCheckBar(ui::ViewController *page) {
    // A page outside a navigation stack is left alone. The colours and font go to the controller's
    // bar, not to the page, so they remain until something else sets them.
    if (ui::NavigationController *nav = page->navigationController()) {
        nav->setNavigationBarHidden(false, false);
        ui::NavigationBar *bar = nav->navigationBar();
        bar->setBarTintColor(Qt::white);
        bar->setTintColor(Qt::white);
        bar->setTitleColor(Design::hex("#000000"));
        bar->setTitleFont(ui::Font::systemFont(20));
    }
}

// The field comes back without a frame; the caller places it, and must do so before passing it to
// addCodeDivider.
ui::TextField *JQXAccountForm::baceTextField(const QString &placeholder, QWidget *parent) {
    auto *field = new ui::TextField(parent);
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(13));
    field->setPlaceholderColor(Design::hex("#888888"));
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    return field;
}

void JQXAccountForm::addRowIcon(const QString &name, const QRectF &frame, QWidget *parent) {
    auto *icon = new ui::ImageView(QPixmap(platform::Resources::imagePath(name)), parent);
    icon->setContentMode(ui::ImageView::ContentMode::Center);
    icon->setFrame(frame);
}

void JQXAccountForm::addRule(const QRectF &frame, const QColor &color, QWidget *parent) {
    auto *rule = new ui::View(parent);
    rule->setBackgroundColor(color);
    rule->setFrame(frame);
}

void JQXAccountForm::addCodeDivider(ui::TextField *phoneField, const QRectF &codeButton, qreal centreY,
                                    QWidget *parent) {
    // With the button's left edge at 260 the divider starts at 251 and ends at 252, leaving the 8
    // points; with centreY 30 its top is 22.5.
    const QRectF divider = centredOn(centreY, codeButton.left() - 8 - 1, 1, 15);
    addRule(divider, Design::hex("#d8d8d8"), parent);
    // Left, top and height are kept and only the width is derived, so the phone field needs its
    // frame beforehand. A field starting at 64 with the divider at 251 becomes 183 wide and ends
    // at 247.
    const QRectF phone = phoneField->frame();
    phoneField->setFrame(QRectF(phone.left(), phone.top(), divider.left() - 4 - phone.left(), phone.height()));
}

QRectF JQXAccountForm::centredOn(qreal centreY, qreal x, qreal width, qreal height) {
    return QRectF(x, centreY - height / 2, width, height);
}

ui::Button *JQXAccountForm::greenButton(const QString &title, qreal fontSize, qreal cornerRadius, QWidget *parent) {
    auto *button = new ui::Button(title, parent);
    button->setBackgroundColor(Design::hex("#09ba07"));
    button->setTitleColor(Qt::white);
    button->setFont(ui::Font::systemFont(fontSize));
    button->setCornerRadius(cornerRadius);
    return button;
}
