/*
 * Takes an amount and carries it through three stages: a check request, a confirmation alert and
 * the withdrawal request. drawMoney validates the text and starts the check, checkAnswered chooses
 * the next step from the server's code, and confirmWithdrawal sends the amount once the user
 * agrees. The amount is handed along as a value and is not read from the field again. m_checking
 * covers the first stage and the view model's drawing flag the last, and together they disable the
 * button. After a successful withdrawal the balance is requested again and the top row is updated.
 */
#include "wallet/JQXDrawMoneyViewController.h"

#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXAuthenticationController.h"
#include "wallet/JQXDrawMoneyViewModel.h"
#include "wallet/JQXWalletRequest.h"
#include "wallet/JQXWalletRules.h"

JQXDrawMoneyViewController::JQXDrawMoneyViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXDrawMoneyViewController::~JQXDrawMoneyViewController() = default;

JQXDrawMoneyViewModel *JQXDrawMoneyViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXDrawMoneyViewController::setViewModel(JQXDrawMoneyViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXDrawMoneyViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    createUI();
    // Comes after createUI because the handlers write to the money row and the button, and after
    // setViewModel because the view model is dereferenced below.
    m_viewModel.bind(this, m_bag, &JQXDrawMoneyViewController::withdrawalAnswered,
                     &JQXDrawMoneyViewController::requestFailed);
    QPointer<JQXDrawMoneyViewController> self(this);
    m_bag.add(m_viewModel->drawing().values().subscribe([self](bool) {
        if (self)
            self->updateSureButton();
    }));
}

void JQXDrawMoneyViewController::withdrawalAnswered(const QVariant &tag) {
    // Balance answers share the signal with withdrawal answers, so they are sorted out first.
    // Returning here also keeps the refresh from starting another one. A failed refresh is silent
    // and leaves the old amount on the row.
    if (tag.toString() == JQXDrawMoneyViewModel::kBalance) {
        const auto &balance = m_viewModel->balanceModel();
        if (balance && balance->isSuccess())
            m_moneyView->rightTitleLabel()->setText(balance->money);
        return;
    }
    JQXLoading::hideHUDAnimated(true, view());
    // Any tag other than kBalance counts as a withdrawal answer, so successModel has to be filled
    // before the view model sends one.
    const JQXDrawMoneySuccessModel &answer = *m_viewModel->successModel();
    JQXLoading::JQXToolTipInWindow(answer.message, view());
    // The money withdrawn is no longer there to sell: the row shows what is left.
    if (answer.isSuccess())
        m_viewModel->requestBalance(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

void JQXDrawMoneyViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

void JQXDrawMoneyViewController::viewDidAppear(bool animated) {
    JQXBaseViewController::viewDidAppear(animated);
    // This page draws its own bar; the identity pages show the controller's.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXDrawMoneyViewController::configNavigationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    Makers::configBackBar(this, kTitle, ui::Font::systemFont(20));
}

void JQXDrawMoneyViewController::createUI() {
    const qreal w = ui::Screen::width();
    const qreal rowHeight = Design::s(55);
    m_moneyView =
        Makers::makeRow(view(), JQXRowsView::BalanceRow, QStringLiteral("myAccount_mtq"), QStringLiteral("卖桃钱"),
                        QRectF(0, NavigatonBarView::kHeight + 15, w, rowHeight), QStringLiteral("moneyView"));
    // Shows the amount passed by the opener, so the row has a value before any request is made
    // from this page.
    m_moneyView->rightTitleLabel()->setText(m_surplusMoney);

    auto *amountRow = new ui::View(view());
    amountRow->setBackgroundColor(Qt::white);
    amountRow->setFrame(QRectF(0, m_moneyView->frame().bottom() + 15, w, rowHeight));
    const QPixmap icon = resourceImage(QStringLiteral("myAccount_srje"));
    const QSizeF iconSize = icon.deviceIndependentSize();
    auto *iconView = new ui::ImageView(icon, amountRow);
    iconView->setFrame(QRectF(15, (rowHeight - iconSize.height()) / 2, iconSize.width(), iconSize.height()));
    ui::Label *caption = Makers::label(QStringLiteral("输入金额"), 16, Qt::black, amountRow);
    // The caption and the unit are measured first, because the text field is fitted into the space
    // between them.
    const qreal captionWidth = caption->sizeThatFits(QSizeF(w, rowHeight)).width();
    caption->setFrame(QRectF(iconView->frame().right() + 10, 0, captionWidth, rowHeight));
    ui::Label *unit = Makers::label(QStringLiteral("元"), 16, Qt::black, amountRow);
    const qreal unitWidth = unit->sizeThatFits(QSizeF(w, rowHeight)).width();
    unit->setFrame(QRectF(w - 10 - unitWidth, 0, unitWidth, rowHeight));
    Makers::rule(QRectF(0, rowHeight - 0.5, w, 0.5), Design::hex("#888888"), amountRow);

    m_moneyTextField = new ui::TextField(amountRow);
    m_moneyTextField->setObjectName(QStringLiteral("moneyTextField"));
    m_moneyTextField->setBackgroundColor(Design::hex("#f1f0f6"));
    m_moneyTextField->setFont(ui::Font::systemFont(16));
    m_moneyTextField->setPlaceholder(QStringLiteral("大于2.0元"));
    // Amounts may carry cents, so the pad has a decimal point.
    m_moneyTextField->setKeyboardType(ui::TextField::KeyboardType::DecimalPad);
    m_moneyTextField->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    const qreal fieldLeft = caption->frame().right() + 15;
    const qreal fieldHeight = Design::s(34);
    // Runs from 15 past the caption to 8 before the unit, so longer captions narrow the field. At
    // a scale of 1 the field is 34 high in a row of 55 and sits 10.5 from the top.
    m_moneyTextField->setFrame(
        QRectF(fieldLeft, (rowHeight - fieldHeight) / 2, unit->frame().left() - 8 - fieldLeft, fieldHeight));
    QPointer<ui::TextField> field(m_moneyTextField);
    m_moneyTextField->setReturnAction([field] {
        if (field)
            field->resignFirstResponder();
    });

    ui::Label *limit = Makers::label(QStringLiteral("24小时内提现一次"), 14, Design::hex("#586b95"), view());
    limit->setTextAlignment(Qt::AlignCenter);
    limit->setFrame(QRectF(0, amountRow->frame().bottom() + 20, w, 30));

    m_sureBtn = JQXAccountForm::greenButton(QStringLiteral("确认"), 18, Design::s(5), view());
    m_sureBtn->setObjectName(QStringLiteral("sureButton"));
    m_sureBtn->setFrame(QRectF(20, limit->frame().bottom() + 20, w - 40, Design::s(47)));
    QPointer<JQXDrawMoneyViewController> self(this);
    m_sureBtn->addAction([self] {
        if (self)
            self->drawMoney();
    });

    ui::Label *notice = Makers::label(QStringLiteral("温馨提示：通过微信红包通道提现\n税务部门扣20%个人所得税"), 14,
                                      Design::hex("#999999"), view());
    notice->setNumberOfLines(0);
    notice->setTextAlignment(Qt::AlignCenter);
    // Anchored to the bottom of the screen, with a scaled gap of 20 beneath it, and so independent
    // of the rows above.
    notice->setFrame(QRectF(0, ui::Screen::height() - Design::s(20) - Design::s(60), w, Design::s(60)));
}

void JQXDrawMoneyViewController::updateSureButton() {
    // The button rests while either stage is running. The drawing flag reaches this method by
    // subscription, but m_checking is a plain bool, so whoever changes it must call this method
    // afterwards.
    if (m_sureBtn)
        m_sureBtn->setEnabled(!m_checking && !m_viewModel->drawing().value());
}

void JQXDrawMoneyViewController::drawMoney() {
    // Repeats the button's condition because the method is public and can be called without a tap.
    if (m_checking || m_viewModel->drawing().value())
        return;
    // No value means that the text is not an acceptable amount; the refusal is then shown before
    // any flag is set or request sent, so there is nothing to undo.
    const std::optional<QString> amount = JQXWalletRules::withdrawalAmount(m_moneyTextField->text());
    if (!amount) {
        JQXAccountForm::showRefusal(kAmountRefusal, this);
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    // Set before subscribing, so that an answer arriving at once would clear the flag and not be
    // overwritten by it.
    m_checking = true;
    updateSureButton();
    QPointer<JQXDrawMoneyViewController> self(this);
    // The answer handler keeps its own copy, so the amount that was validated is the one
    // withdrawn, even if the field is edited while the check is out.
    const QString checked = *amount;
    // Ends the previous check's subscription before its handle is replaced.
    m_check.dispose();
    m_check =
        JQXWalletRequest::directGET(platform::Settings::instance().mainHost() + kCheckPath,
                                    {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}})
            .subscribe(
                [self, checked](const QJsonValue &answer) {
                    if (self)
                        self->checkAnswered(answer, checked);
                },
                [self](const rx::Error &) {
                    if (!self)
                        return;
                    // A failed check has to release the button and remove the progress view here,
                    // since checkAnswered does not run in this case.
                    self->m_checking = false;
                    self->updateSureButton();
                    JQXLoading::hideHUDAnimated(true, self->view());
                    JQXLoading::JQXToolTipInWindow(kCheckFailureTip, self->view());
                });
    // The bag ends the subscription together with the page.
    m_bag.add(m_check);
}

void JQXDrawMoneyViewController::checkAnswered(const QJsonValue &answer, const QString &amount) {
    // The check is over whatever the code says, so the button and the progress view are released
    // before branching. The button is therefore enabled again while an alert is open.
    m_checking = false;
    updateSureButton();
    JQXLoading::hideHUDAnimated(true, view());
    const qint64 code = json::int64(answer, u"code");
    const QString message = json::text(answer, u"message");
    // Both codes lead to the identity page, but only after the user accepts the server's message.
    // The entered amount is not carried along, so the user starts again with the confirm button
    // afterwards.
    if (code == 20003 || code == 20001) {
        auto *alert = new ui::AlertController(Feedback::kAlertTitle, message);
        alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
        QPointer<JQXDrawMoneyViewController> self(this);
        alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self] {
            if (!self)
                return;
            if (ui::NavigationController *nav = self->navigationController())
                nav->pushViewController(new JQXAuthenticationController, true);
        });
        alert->present(this);
        return;
    }
    // The only code that lets the withdrawal go on; codes not handled above or here end with the
    // server's message and no further request.
    if (code == 10000) {
        confirmWithdrawal(amount);
        return;
    }
    JQXLoading::JQXToolTipInWindow(message, view());
}

void JQXDrawMoneyViewController::confirmWithdrawal(const QString &amount) {
    auto *alert = new ui::AlertController(QStringLiteral("提示"), kConfirmMessage);
    alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXDrawMoneyViewController> self(this);
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self, amount] {
        // Tested again at the moment of the tap, because a withdrawal may have begun while the
        // alert was open, and a second request must not follow it.
        if (!self || self->m_viewModel->drawing().value())
            return;
        self->m_viewModel->requestDrawMoney(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("money"), amount}});
    });
    alert->present(this);
}

void JQXDrawMoneyViewController::moneySelect(ui::Button *sender) {
    if (!sender)
        return;
    const QIcon selected(resourceImage(kSelectedImage));
    const QIcon unselected(resourceImage(kUnselectedImage));
    // Tapping the chosen button clears the choice. Starting from none, a tap on tag 50 sets
    // m_count to 50, a tap on tag 100 moves it to 100, and a second tap on 100 returns it to 0.
    // Since 0 means no choice, the buttons need tags other than 0.
    if (m_count == sender->tag()) {
        sender->setImage(unselected);
        m_count = 0;
        return;
    }
    if (m_count != 0) {
        // The former button is known only by its tag, so it is looked up among all the buttons in
        // the view, and each one with that tag is reset.
        const auto buttons = view()->findChildren<ui::Button *>();
        for (ui::Button *b : buttons) {
            if (b->tag() == m_count)
                b->setImage(unselected);
        }
    }
    sender->setImage(selected);
    m_count = sender->tag();
}
