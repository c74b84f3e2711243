#pragma once

#include "core/CommonUtls/CommUtls.h"
#include "core/CommonUtls/NSStringValidation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class JQXCountDownButton;
namespace rx {
struct Error;
}
class QWidget;
namespace ui {
class Button;
class TextField;
class ViewController;
} // namespace ui

// What the account pages share: their input checks and refusals, field length
// limits, the "获取验证码" tap and the bar of the pages that use the navigation
// controller's own bar.
class JQXAccountForm {
public:
    static constexpr int kPhoneLength = 11;
    static constexpr int kCodeMaxLength = 6;
    // The column of a form row's icon, left of its field.
    static constexpr int kIconLeft = 20;
    static constexpr int kIconWidth = 44;

    static inline const QString kCodeButtonPhoneRefusal = QStringLiteral("您输入的手机号码格式不正确");
    static inline const QString kPhoneRefusal = QStringLiteral("手机号码格式不正确！");
    static inline const QString kCodeRefusal = QStringLiteral("请输入正确的验证码");
    // Names the limits the password rule enforces.
    static inline const QString kPasswordRefusal = QStringLiteral("密码只能输入%1-%2个字母、数字、下划线")
                                                       .arg(NSStringValidation::kPassWordMinLength)
                                                       .arg(NSStringValidation::kPassWordMaxLength);

    // Exactly 11 characters, all digits.
    static bool isPhoneNumber(const QString &text);
    // The first refusal of a phone number, SMS code and password, in that order:
    // the number as above, a non-empty code of digits, a password by isPassWord.
    static std::optional<QString> refusalFor(const QString &phone, const QString &code, const QString &password);

    // The alert "温馨提示" with the message and the single button "确定".
    static void showRefusal(const QString &message, ui::ViewController *from);

    // Refuses any edit that would make the text longer than `maxLength`, a paste
    // included: the field keeps its text instead of a cut one.
    static void limitLength(ui::TextField *field, int maxLength);

    // The code button's tap on the account pages: a valid number in `phoneField`
    // starts the 60-second count-down and hands the number to `send`; any other text
    // brings up the refusal and leaves the button as it is.
    static void installCodeButton(JQXCountDownButton *button, ui::TextField *phoneField, ui::ViewController *page,
                                  std::function<void(const QString &mobile)> send);

    // A failed request of a page: the loading overlay over `view` goes and the tip
    // says why (the network tip for a transport failure). A failed code exchange
    // also ends the count-down, since no code was sent.
    static void showFailure(const rx::Error &error, QWidget *view, JQXCountDownButton *codeButton = nullptr);

    // The bar item of the check pages: the title and the picture "returnblack" on the
    // left, whose tap runs `back`.
    static void configCheckBar(ui::ViewController *page, const QString &title, std::function<void()> back);
    // Shows the navigation controller's bar as the check pages have it: white, the
    // title in black, system font 20.
    static void showCheckBar(ui::ViewController *page);

    // The input field of the account pages: no border, the placeholder in
    // "#888888", system font 13, a clear button while editing.
    static ui::TextField *baceTextField(const QString &placeholder, QWidget *parent);
    // The picture of a row, centred in its box.
    static void addRowIcon(const QString &name, const QRectF &frame, QWidget *parent);
    // A line of a form (a hairline, a divider).
    static void addRule(const QRectF &frame, const QColor &color, QWidget *parent);
    // The divider left of a phone row's code button (1 × 15, centred on `centreY`, 8
    // points before the button), with the phone field ending 4 points before it: the
    // field's clear button would otherwise lie over the count-down.
    static void addCodeDivider(ui::TextField *phoneField, const QRectF &codeButton, qreal centreY, QWidget *parent);
    // A rectangle of `width` × `height` at `x`, centred vertically on `centreY`.
    static QRectF centredOn(qreal centreY, qreal x, qreal width, qreal height);

    // A green action button ("#09ba07", white title).
    static ui::Button *greenButton(const QString &title, qreal fontSize, qreal cornerRadius, QWidget *parent);

    // Pushes a new page with a new view model on `from`'s navigation stack, if any.
    template <typename Page, typename ViewModel>
    static void pushPage(ui::ViewController *from, bool hidesBottomBar = false) {
        ui::NavigationController *nav = from->navigationController();
        if (!nav)
            return;
        auto *page = new Page;
        page->setViewModel(new ViewModel);
        if (hidesBottomBar)
            page->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(page, true);
    }
};
