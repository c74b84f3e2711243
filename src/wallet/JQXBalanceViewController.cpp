/*
 * Shows the user's balance and frozen money and decides how a withdrawal may start. Each
 * appearance requests fresh amounts, and the answers return through contentUpdated, which tells a
 * balance answer from a withdrawal-key answer by its tag. A tap on the withdrawal button is first
 * checked against the stored balance, and only then is a key requested. The key answer either
 * opens the withdrawal page or reveals a dark panel with the pass code. That panel is built hidden
 * at load time, and m_underPanel remembers which widgets it displaced until a touch closes it.
 */
#include "wallet/JQXBalanceViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wallet/JQXBalanceViewModel.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawMoneyViewModel.h"
#include "wallet/JQXDrawRecordViewController.h"
#include "wallet/JQXDrawRecordViewModel.h"
#include "wallet/JQXWalletRules.h"

JQXBalanceViewController::JQXBalanceViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXBalanceViewController::~JQXBalanceViewController() = default;

JQXBalanceViewModel *JQXBalanceViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXBalanceViewController::setViewModel(JQXBalanceViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXBalanceViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    createUI();
    creatView();
    // The rows and the panel have to exist by now, because the handlers bound here write into
    // them. The view model is dereferenced on the next line, so it cannot be set later than this.
    m_viewModel.bind(this, m_bag, &JQXBalanceViewController::contentUpdated, &JQXBalanceViewController::requestFailed);
    // Ties the button to the loading flag, so that it rests while a key is being fetched;
    // drawMoneyButton checks the same flag for calls that come another way.
    Makers::restWhileBusy(m_drawButton, m_viewModel->drawCodeLoading(), m_bag);
}

void JQXBalanceViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

void JQXBalanceViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // Asked on each appearance and not once at load, so the amounts are renewed when the user
    // comes back from a withdrawal.
    getSurplusMoney();
}

void JQXBalanceViewController::configNavigationBar() {
    setTitle(kTitle);
    configNavgationBar(kTitle);
    NavigatonBarView *bar = navigationBarView();
    bar->titleLabel()->setFont(ui::Font::systemFont(20));
    bar->rightButton()->setObjectName(QStringLiteral("recordsBarButton"));
    ui::Label *right = bar->rightLabel();
    right->setFont(ui::Font::systemFont(16));
    right->setTextColor(Qt::white);
    right->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    right->setText(QString());
}

ui::Label *JQXBalanceViewController::createBaceLabel(const QString &text) {
    ui::Label *l = Makers::label(text, 13, Design::hex("#323232"), view());
    l->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

void JQXBalanceViewController::createUI() {
    const qreal w = ui::Screen::width();
    const qreal rowHeight = Design::s(55);
    m_balanceMoneyView =
        Makers::makeRow(view(), JQXRowsView::BalanceRow, QStringLiteral("myAccount_wdlq"), QStringLiteral("我的零钱"),
                        QRectF(0, Design::kFirstRowTop, w, rowHeight), QStringLiteral("balanceMoneyView"));
    m_frozenMoneyView = Makers::makeRow(
        view(), JQXRowsView::BalanceRow, QStringLiteral("myAccount_djzj"), QStringLiteral("冻结资金"),
        QRectF(0, m_balanceMoneyView->frame().bottom(), w, rowHeight), QStringLiteral("frozenMoneyView"));
    m_recordView = Makers::makeRow(
        view(), JQXRowsView::AccountRow, QStringLiteral("myAccount_txjl"), QStringLiteral("提现记录"),
        QRectF(0, m_frozenMoneyView->frame().bottom() + 10, w, rowHeight), QStringLiteral("recordRowView"), true);
    QPointer<JQXBalanceViewController> self(this);
    // The row shares its handler with the bar's right button, whose label is left empty in
    // configNavigationBar.
    m_recordView->setViewClick([self](QObject *) {
        if (self)
            self->rightButtonClick();
    });

    m_drawButton = JQXAccountForm::greenButton(QStringLiteral("我要提现"), 18, 4, view());
    m_drawButton->setObjectName(QStringLiteral("drawButton"));
    m_drawButton->setFrame(QRectF(20, m_recordView->frame().bottom() + 25, w - 40, 47));
    m_drawButton->addAction([self] {
        if (self)
            self->drawMoneyButton();
    });

    ui::Label *review = Makers::label(QStringLiteral("审核周期七个工作日"), 14, Design::hex("#586b95"), view());
    review->setTextAlignment(Qt::AlignCenter);
    review->setFrame(QRectF(0, m_drawButton->frame().bottom() + 23, w, 30));

    ui::Label *notice = createBaceLabel(QStringLiteral("温馨提示:通过微信红包通道提现\n税务部门扣20%个人所得税"));
    notice->setNumberOfLines(0);
    notice->setTextAlignment(Qt::AlignCenter);
    notice->setFont(ui::Font::systemFont(14));
    notice->setTextColor(Design::hex("#888888"));
    // Measured from the bottom of the screen: on a height of 667 the notice covers 577 to 637 and
    // leaves 30 free below.
    notice->setFrame(QRectF(0, ui::Screen::height() - 30 - 60, w, 60));

    // The page and the panel both get this handler, since a touch on the panel lands on the
    // panel's own view. With no panel open it changes nothing.
    view()->setTapAction([self] {
        if (self)
            self->touchesBegan();
    });
}

// Builds the pass-code panel once and leaves it hidden; drawCodeArrived fills in the command text,
// and showPassCodePanel reveals it.
void JQXBalanceViewController::creatView() {
    const qreal w = ui::Screen::width();
    const qreal top = NavigatonBarView::kHeight;
    const qreal h = ui::Screen::height() - top;
    m_bgView = new ui::View(view());
    m_bgView->setObjectName(QStringLiteral("passCodeView"));
    QColor shade = Design::hex("#000000");
    shade.setAlphaF(0.8);
    m_bgView->setBackgroundColor(shade);
    // Starts at the lower edge of the bar, so the bar is left uncovered while the panel is open.
    m_bgView->setFrame(QRectF(0, top, w, h));
    QPointer<JQXBalanceViewController> self(this);
    m_bgView->setTapAction([self] {
        if (self)
            self->touchesBegan();
    });

    const qreal lineHeight = Design::s(60);
    m_commandLabel = Makers::label(QString(), 22, Qt::white, m_bgView);
    m_commandLabel->setObjectName(QStringLiteral("commandLabel"));
    m_commandLabel->setFrame(QRectF(15, 0, w * 0.6, lineHeight));

    const qreal badgeLeft = m_commandLabel->frame().right();
    const qreal badgeHeight = Design::s(30);
    ui::Label *badge = Makers::label(QStringLiteral("30分钟内有效"), 14, Qt::white, m_bgView);
    badge->setTextAlignment(Qt::AlignCenter);
    badge->setBackgroundColor(Design::hex("#ed604f"));
    badge->setCornerRadius(Design::s(5));
    // Takes what the command label leaves of the line, less a margin of 15. On a width of 375 the
    // label ends at 240 and the badge is 120 wide.
    badge->setFrame(QRectF(badgeLeft, (lineHeight - badgeHeight) / 2, w - 15 - badgeLeft, badgeHeight));

    auto *picture = new ui::ImageView(resourceImage(QStringLiteral("myAccount_process")), m_bgView);
    picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    // Fills the panel below the command line and keeps a scaled strip of 30 free at the bottom;
    // the aspect-fit mode keeps the picture's proportions inside that space.
    picture->setFrame(QRectF(15, lineHeight, w - 30, h - Design::s(30) - lineHeight));
    m_bgView->hide();
}

void JQXBalanceViewController::getSurplusMoney() {
    m_viewModel->requestSurplusMoney(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

void JQXBalanceViewController::drawMoneyButton() {
    if (m_viewModel->drawCodeLoading().value())
        return;
    const auto &balance = m_viewModel->balanceModel();
    // Compared in whole cents, which avoids rounding trouble with decimal text. Before the first
    // balance answer the amount counts as 0.
    const qint64 cents = balance ? JQXWalletRules::balanceCents(balance->money) : 0;
    if (cents < JQXWalletRules::kMinimumWithdrawalCents) {
        JQXAccountForm::showRefusal(kLowBalanceRefusal, this);
        return;
    }
    m_viewModel->requestDrawCode({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

void JQXBalanceViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    // A balance answer carries an empty QVariant, whose string form differs from kDrawCode, so it
    // falls through to the code below.
    if (tag.toString() == JQXBalanceViewModel::kDrawCode) {
        drawCodeArrived();
        return;
    }
    // Dereferenced without a check: the view model stores the answer before it signals, and that
    // order must be kept.
    const JQXBalanceMoney &answer = *m_viewModel->balanceModel();
    // A refused answer shows the server's message and leaves the amounts already on the rows as
    // they were.
    if (!answer.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    m_balanceMoneyView->rightTitleLabel()->setText(answer.money);
    m_frozenMoneyView->rightTitleLabel()->setText(answer.frozenMoney);
}

void JQXBalanceViewController::drawCodeArrived() {
    const JQXDrawCodeModel &answer = *m_viewModel->drawModel();
    // An absent or unreadable status reads 0, as the status of an unbound channel.
    const bool unbound = answer.status.trimmed().toLongLong() == 0;
    // An unbound channel needs a key to display, so success without one is still reported as a
    // message. For a bound channel the key does not matter: a status of "1" with an empty key goes
    // on to the withdrawal page.
    if (!answer.isSuccess() || (unbound && answer.key.isEmpty())) {
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    if (unbound) {
        m_commandLabel->setText(kPassCodePrefix + answer.key);
        showPassCodePanel();
        return;
    }
    auto *page = new JQXDrawMoneyViewController;
    const auto &balance = m_viewModel->balanceModel();
    // Both setters have to run before the push, because the new page reads the amount and binds
    // its view model while it loads.
    page->setSurplusMoney(balance ? balance->money : QString());
    page->setViewModel(new JQXDrawMoneyViewModel);
    Makers::pushHidingTabBar(this, page);
}

void JQXBalanceViewController::rightButtonClick() {
    auto *page = new JQXDrawRecordViewController;
    page->setViewModel(new JQXDrawRecordViewModel);
    Makers::pushHidingTabBar(this, page);
}

// The panel's dark shade lies over the page's background only: the rows, the button
// and the notices under it would show through and mix with the pass code.
void JQXBalanceViewController::showPassCodePanel() {
    const QRect panel = m_bgView->geometry();
    // Panel and siblings share one parent, so their geometries can be compared directly. Only
    // direct children need hiding, as their own children vanish with them.
    for (QObject *child : view()->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Widgets that are already hidden are passed over, so closing the panel won't reveal them.
        // This also lets a second call, made while the panel is open, keep the first list intact.
        if (w && w != m_bgView && !w->isHidden() && w->geometry().intersects(panel)) {
            w->hide();
            m_underPanel << w;
        }
    }
    m_bgView->show();
    m_bgView->raise();
}

void JQXBalanceViewController::touchesBegan() {
    if (m_bgView)
        m_bgView->hide();
    // The entries are guarded pointers, so a widget destroyed while the panel was open is simply
    // passed over.
    for (const QPointer<QWidget> &w : std::as_const(m_underPanel))
        if (w)
            w->show();
    // Emptied so that a later touch cannot show widgets that were hidden for another reason in the
    // meantime.
    m_underPanel.clear();
}
