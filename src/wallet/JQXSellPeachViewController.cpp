/*
 * Builds the sell form and takes a sale from the count through the voice code to the answer. The
 * code button needs a count, starts its count-down and asks the view model for a code; the sell
 * button then needs a login and both fields before it sends the sale. Both answers return through
 * contentUpdated, which shows the server's message and, after a successful sale, goes back after
 * kBackDelayMs. Failures go to requestFailed. The view model and the peach count have to be set
 * before the view loads, because they are read there.
 */
#include "wallet/JQXSellPeachViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXSellMyPeachViewModel.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

constexpr qreal kRowHeight = 60;
// The least size the code button's title and the bound number shrink to.
constexpr qreal kLeastCodeFont = 13;

} // namespace

JQXSellPeachViewController::JQXSellPeachViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXSellPeachViewController::~JQXSellPeachViewController() = default;

JQXSellMyPeachViewModel *JQXSellPeachViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXSellPeachViewController::setViewModel(JQXSellMyPeachViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXSellPeachViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavgationBar();
    createUI();
    // After createUI, since restWhileBusy takes the sell button and requestFailed passes the code
    // button on.
    m_viewModel.bind(this, m_bag, &JQXSellPeachViewController::contentUpdated,
                     &JQXSellPeachViewController::requestFailed);
    Makers::restWhileBusy(m_sellBtn, m_viewModel->selling(), m_bag);
}

void JQXSellPeachViewController::requestFailed(const rx::Error &error) {
    // A code that was never sent ends the count-down with the server's reason.
    JQXAccountForm::showFailure(error, view(), m_verificationBtn);
}

void JQXSellPeachViewController::configNavgationBar() {
    Makers::configBackBar(this, kTitle, ui::Font::systemFont(20));
}

ui::TextField *JQXSellPeachViewController::createBaceTextField(const QString &placeholder, QWidget *parent) {
    auto *field = new ui::TextField(parent);
    field->setBackgroundColor(Qt::white);
    field->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    field->setPlaceholder(placeholder);
    field->setTextColor(Design::hex("#ed604f"));
    field->setFont(ui::Font::systemFont(18));
    return field;
}

void JQXSellPeachViewController::createUI() {
    const qreal w = ui::Screen::width();
    const qreal half = w / 2;
    const QColor grey = Design::hex("#888888");
    // A full-width white panel at the given top; each later row is placed from the bottom of the
    // one before, so a change in kRowHeight moves everything below it.
    auto row = [&](qreal top) {
        auto *panel = new ui::View(view());
        panel->setBackgroundColor(Qt::white);
        panel->setFrame(QRectF(0, top, w, kRowHeight));
        return panel;
    };

    ui::View *owned = row(Design::kFirstRowTop);
    Makers::label(QStringLiteral("共有蟠桃/枚"), 16, Qt::black, owned)->setFrame(QRectF(10, 0, half - 10, kRowHeight));
    ui::Label *count = Makers::label(m_peachCount, 18, Design::hex("#ed604f"), owned);
    count->setObjectName(QStringLiteral("peachCountLabel"));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setFrame(QRectF(half, 0, half - 15, kRowHeight));
    Makers::rule(QRectF(0, kRowHeight - 0.5, w, 0.5), grey, owned);

    ui::View *selling = row(owned->frame().bottom());
    Makers::label(QStringLiteral("决定卖出/枚"), 16, Qt::black, selling)
        ->setFrame(QRectF(10, 0, half - 10, kRowHeight));
    // Marked as the code field is: an empty white field is not seen as one.
    m_sellCountField = createBaceTextField(QStringLiteral("请输入卖桃数量"), selling);
    m_sellCountField->setObjectName(QStringLiteral("sellCountTextField"));
    m_sellCountField->setFrame(QRectF(half, 0, half - 15, kRowHeight));

    ui::View *phone = row(selling->frame().bottom() + 10);
    m_phoneLabel =
        Makers::label(QStringLiteral("您绑定的手机号%1")
                          .arg(CommUtls::maskedPhone(JQXUserInfoManagerShared::sharedInstance().readAmount())),
                      16, grey, phone);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    // The code button keeps room for its title at a legible size; the number gives up
    // what that takes, its font shrinking as far as needed.
    const QString codeTitle = QStringLiteral("获取语音验证码");
    // Rounded up so that a fraction of a pixel does not cut the title; measured at 13, the least
    // size, not the button's usual 14.
    const qreal codeRoom = qCeil(QFontMetricsF(ui::Font::systemFont(kLeastCodeFont)).horizontalAdvance(codeTitle));
    const qreal natural = m_phoneLabel->sizeThatFits(QSizeF(w, kRowHeight)).width();
    // Taken off the width: 15 at the right edge, the code title, 11 for the divider and the gap
    // after it, 10 before the divider and 10 at the left edge. With w 320, codeRoom 91 and a
    // natural width of 200, this gives 183.
    const qreal phoneWidth = std::min(natural, w - 15 - codeRoom - 11 - 10 - 10);
    // The scale is the least size over the label's own: 13 / 16 = 0.8125. A number that fits keeps
    // its full size.
    if (phoneWidth < natural)
        m_phoneLabel->setAdjustsFontSizeToFitWidth(true, kLeastCodeFont / 16.0);
    m_phoneLabel->setFrame(QRectF(10, 0, phoneWidth, kRowHeight));
    const qreal dividerX = 10 + phoneWidth + 10;
    Makers::rule(QRectF(dividerX, 20, 1, kRowHeight - 40), grey, phone);
    m_verificationBtn = new JQXCountDownButton(phone);
    m_verificationBtn->setObjectName(QStringLiteral("verificationButton"));
    m_verificationBtn->setTitle(codeTitle);
    m_verificationBtn->setTitleColor(Design::hex("#586b95"));
    m_verificationBtn->setFont(ui::Font::systemFont(14));
    // At the narrowest the room was measured for 13, so the title set at 14 has to shrink to fit.
    m_verificationBtn->setAdjustsFontSizeToFitWidth(true);
    // Following the same numbers, the divider is at 203, the button starts at 214 and is 320 - 15
    // - 214 = 91 wide, just codeRoom. A shorter number leaves the button more room.
    m_verificationBtn->setFrame(QRectF(dividerX + 1 + 10, 0, std::max<qreal>(0, w - 15 - (dividerX + 11)), kRowHeight));
    QPointer<JQXSellPeachViewController> self(this);
    m_verificationBtn->addToucheHandler([self](JQXCountDownButton *button, int) {
        if (self)
            self->codeButtonTouched(button);
    });
    Makers::rule(QRectF(0, kRowHeight - 0.5, w, 0.5), grey, phone);

    ui::View *code = row(phone->frame().bottom());
    Makers::label(QStringLiteral("请输入验证码"), 16, Qt::black, code)->setFrame(QRectF(10, 0, half - 10, kRowHeight));
    m_verificationField = createBaceTextField(QStringLiteral("请输入验证码"), code);
    m_verificationField->setObjectName(QStringLiteral("verificationTextField"));
    m_verificationField->setFrame(QRectF(half, 0, half - 15, kRowHeight));

    m_sellBtn = JQXAccountForm::greenButton(QStringLiteral("卖桃"), 18, 5, view());
    m_sellBtn->setObjectName(QStringLiteral("sellButton"));
    m_sellBtn->setFrame(QRectF(20, code->frame().bottom() + 20, w - 40, 47));
    m_sellBtn->addAction([self] {
        if (self)
            self->sellPeach();
    });
}

void JQXSellPeachViewController::codeButtonTouched(JQXCountDownButton *button) {
    // A count is asked for before a code is sent, though the count is not part of that request.
    if (m_sellCountField->text().isEmpty()) {
        JQXAccountForm::showRefusal(kNoCountRefusal, this);
        return;
    }
    // Started before the request, so that a failure finds the count-down running and requestFailed
    // can end it.
    button->startSmsCountDown();
    // readAmount() supplies the mobile number here, the same value createUI shows masked.
    m_viewModel->requestMobileCode({{QStringLiteral("mobile"), JQXUserInfoManagerShared::sharedInstance().readAmount()},
                                    {QStringLiteral("type"), JQXSellMyPeachViewModel::kCodePurpose}});
}

void JQXSellPeachViewController::sellPeach() {
    // The login is tested first, so a signed-out user gets the login page before any word about
    // empty fields.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    if (m_sellCountField->text().isEmpty() || m_verificationField->text().isEmpty()) {
        JQXAccountForm::showRefusal(kEmptyRefusal, this);
        return;
    }
    sellPeachGet();
}

void JQXSellPeachViewController::sellPeachGet() {
    if (m_viewModel->selling().value())
        return;
    m_viewModel->requestSellMyPeach({{QStringLiteral("peachNum"), m_sellCountField->text()},
                                     {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                     {QStringLiteral("code"), m_verificationField->text()}});
}

void JQXSellPeachViewController::contentUpdated(const QVariant &tag) {
    if (tag.toString() != JQXSellMyPeachViewModel::kSellMyPeach) {
        // Whatever is not the sale is taken as the code step. phoneCode() holds a value by then,
        // because the view model stores it before the tag goes out.
        JQXLoading::JQXToolTipInWindow(m_viewModel->phoneCode()->message, view());
        return;
    }
    const JQXSellMyPeach &sale = *m_viewModel->sellMyPeachModel();
    JQXLoading::JQXToolTipInWindow(sale.message, view());
    // After a refusal the page stays, with both fields as they were typed.
    if (!sale.isSuccess())
        return;
    // The sale is done: no second one from this page while it waits to go back.
    m_sellBtn->setEnabled(false);
    QPointer<JQXSellPeachViewController> self(this);
    m_backTimer.after(kBackDelayMs, [self] {
        if (!self)
            return;
        // The page may have left the stack during the delay, and then has no navigation controller
        // to pop.
        if (ui::NavigationController *nav = self->navigationController())
            nav->popViewController(true);
    });
}

void JQXSellPeachViewController::showLoginView() {
    presentLoginGate(this);
}
