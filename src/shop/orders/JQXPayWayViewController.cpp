/*
 * Builds the page where a pay way is picked and drives the payment to a confirmed end. Loading the
 * view lays out the rows and the bottom bar, binds the view model and asks for the balance, whose
 * answer or failure ticks a default way. payment() sends the ticked way, and the results come back
 * through contentUpdated and requestFailed, which branch on the request's tag. Success is declared
 * in paid() after the order check, and a short timer then opens the paid order. The order id and
 * price are to be set before the view loads, as both are read there.
 */
#include "shop/orders/JQXPayWayViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/OrderPayment.h"
#include "shop/orders/OrderUI.h"

JQXPayWayViewController::JQXPayWayViewController(QObject *parent) : ui::ViewController(parent) {}

JQXPayWayViewController::~JQXPayWayViewController() = default;

void JQXPayWayViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavgationBar();
    setupBottomView();
    setupPaywayList();
    // The views exist before the binding because contentUpdated writes to the balance label and
    // ticks the marks. The balance is requested after the binding so that its answer finds a
    // listener.
    m_viewModel.bind(this, m_bag, &JQXPayWayViewController::contentUpdated, &JQXPayWayViewController::requestFailed);
    m_viewModel->setOrderID(m_orderId);
    m_viewModel->requestBalance();
}

void JQXPayWayViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void JQXPayWayViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The bar was placed with the view's height at load time, which may differ from the final one,
    // so each layout pins it to the bottom again. The pointer is null until setupBottomView has
    // run.
    if (m_bottomView)
        m_bottomView->setFrame(
            QRectF(0, view()->height() - m_bottomView->height(), view()->width(), m_bottomView->height()));
}

void JQXPayWayViewController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    setTitle(QStringLiteral("选择支付方式"));
    // The callback can outlive the page, so it holds a QPointer that turns null when the page is
    // destroyed.
    QPointer<JQXPayWayViewController> self(this);
    order_pay::setBackItem(this, [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}

void JQXPayWayViewController::setupBottomView() {
    const qreal w = ui::Screen::width();
    // The bar's height is a fixed 49, while the horizontal measures go through Design::s.
    const qreal h = 49;
    auto *bar = new ui::View(view());
    bar->setObjectName(QStringLiteral("bottomView"));
    bar->setBackgroundColor(Qt::white);
    bar->setFrame(QRectF(0, view()->height() - h, w, h));
    m_bottomView = bar;
    Makers::rule(QRectF(0, 0, w, 0.5), Design::hex("#d8d8d8"), bar);
    m_payButton = new ui::Button(bar);
    m_payButton->setObjectName(QStringLiteral("payButton"));
    m_payButton->setTitle(QStringLiteral("立即支付"));
    m_payButton->setFont(ui::Font::boldSystemFont(15));
    m_payButton->setTitleColor(Design::hex("#ffffff"));
    m_payButton->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
    m_payButton->setFrame(QRectF(w - Design::s(120), 0, Design::s(120), h));
    QPointer<JQXPayWayViewController> self(this);
    m_payButton->addAction([self] {
        if (self)
            self->payment();
    });
    auto *total = order_ui::label(QStringLiteral("总金额"), 15, Design::hex("#000000"), bar, QRectF());
    total->setFont(ui::Font::boldSystemFont(15));
    // The size has to be fitted before the move, since centring uses the label's height: a height
    // of 19 gives a top of (49 - 19) / 2 = 15.
    total->sizeToFit();
    total->move(int(Design::s(10)), int((h - total->height()) / 2));
    // The price text is taken once, here. A later setAllprice changes the amount markPayableWay
    // compares but not this label.
    m_priceLabel = order_ui::label(QStringLiteral("¥%1").arg(m_allprice), 15, Design::hex("#ed604f"), bar, QRectF());
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_priceLabel->setFont(ui::Font::boldSystemFont(15));
    m_priceLabel->sizeToFit();
    m_priceLabel->move(int(total->frame().right() + Design::s(5)), int((h - m_priceLabel->height()) / 2));
}

void JQXPayWayViewController::setupPaywayList() {
    const qreal w = ui::Screen::width();
    // y runs down the page as the rows are added: each one moves it by its own height plus 0.5 for
    // the rule beneath.
    qreal y = Design::s(15);
    Makers::rule(QRectF(0, y, w, 0.5), Design::hex("#d8d8d8"), view());
    y += 0.5;
    struct Row {
        const char *icon;
        const char *title;
        int tag;
        const char *name;
    };
    // The third value is the button's tag, which choose() maps to a pay way. Tags follow the order
    // on screen and are not the PayWay values: Alipay has tag 2 and value 2, but WeChat Pay has
    // tag 3 and value 1.
    static const Row kRows[] = {{"ling", "我的零钱", 1, "balanceMarkButton"},
                                {"alipay", "支付宝支付", 2, "alipayMarkButton"},
                                {"wexin", "微信支付", 3, "weChatMarkButton"}};
    QPointer<JQXPayWayViewController> self(this);
    for (const Row &r : kRows) {
        auto *row = new ui::View(view());
        row->setBackgroundColor(Qt::white);
        row->setFrame(QRectF(0, y, w, Design::s(60)));
        const QPixmap iconImage = resourceImage(QLatin1String(r.icon));
        const QSizeF iconSize = iconImage.deviceIndependentSize();
        auto *icon = new ui::ImageView(iconImage, row);
        icon->setFrame(
            QRectF(Design::s(10), (row->height() - iconSize.height()) / 2, iconSize.width(), iconSize.height()));
        auto *title = order_ui::label(QString::fromUtf8(r.title), 15, Design::hex("#000000"), row, QRectF());
        title->setFont(ui::Font::boldSystemFont(15));
        title->sizeToFit();
        const qreal left = icon->frame().right() + Design::s(10);
        // The balance row carries two lines of text, so its title sits near the top; the other
        // titles are centred in their rows.
        const bool balance = r.tag == 1;
        title->move(int(left), int(balance ? Design::s(12.5) : (row->height() - title->height()) / 2));
        if (balance) {
            auto *available = order_ui::label(QStringLiteral("可用余额"), 12, Design::hex("#888888"), row, QRectF());
            available->setFont(ui::Font::boldSystemFont(12));
            available->sizeToFit();
            available->move(int(left), int(row->height() - Design::s(12) - available->height()));
            // The label starts empty and is filled by contentUpdated. Its width is set to half the
            // screen in advance because the text is not measured when it arrives.
            m_balanceLabel = order_ui::label(QString(), 12, Design::hex("#ed604f"), row,
                                             QRectF(available->frame().right() + Design::s(5), available->frame().top(),
                                                    w / 2, available->height()));
            m_balanceLabel->setObjectName(QStringLiteral("balanceLabel"));
            m_balanceLabel->setFont(ui::Font::boldSystemFont(12));
        }
        const QPixmap unselected = resourceImage(QStringLiteral("unselected"));
        const QSizeF markSize = unselected.deviceIndependentSize();
        auto *mark = new ui::Button(row);
        mark->setObjectName(QLatin1String(r.name));
        mark->setTag(r.tag);
        mark->setImage(QIcon(unselected));
        mark->setFrame(QRectF(w - Design::s(15) - markSize.width(), (row->height() - markSize.height()) / 2,
                              markSize.width(), markSize.height()));
        QPointer<ui::Button> weakMark(mark);
        mark->addAction([self, weakMark] {
            if (self && weakMark)
                self->selectedBtnClicked(weakMark);
        });
        (r.tag == 1 ? m_selectedBtn1 : r.tag == 2 ? m_selectedBtn2 : m_selectedBtn3) = mark;
        y += row->height();
        Makers::rule(QRectF(0, y, w, 0.5), Design::hex("#d8d8d8"), view());
        y += 0.5;
    }
    // No way is ticked until the balance is known: a balance that cannot pay is no default.
}

// Runs after the balance request has either answered or failed. A user's tap wins even if it
// cleared the mark, as m_wayChosenByUser stays set.
void JQXPayWayViewController::markPayableWay() {
    if (m_wayChosenByUser || hasChosenWay())
        return;
    const QString balance = m_viewModel->balance();
    // The comparison is in cents and equality is enough: with a price of "19.90", a balance of
    // "19.90" ticks the balance row and "19.89" ticks Alipay. An unknown balance, held as empty
    // text, counts as not covering.
    const bool covers = !balance.isEmpty() && ShopMoney::cents(balance) >= ShopMoney::cents(m_allprice);
    if (ui::Button *mark = covers ? m_selectedBtn1.data() : m_selectedBtn2.data())
        choose(mark);
}

void JQXPayWayViewController::selectedBtnClicked(ui::Button *mark) {
    m_wayChosenByUser = true;
    choose(mark);
}

// Toggles the given mark, which must not be null, and clears the other two, so at most one is
// ticked. Tapping a ticked mark unticks it.
void JQXPayWayViewController::choose(ui::Button *mark) {
    mark->setSelected(!mark->isSelected());
    mark->setImage(
        QIcon(resourceImage(mark->isSelected() ? QStringLiteral("selected") : QStringLiteral("unselected"))));
    // m_payType is set even when the tap has just cleared the mark, so its value means a choice
    // only while hasChosenWay() is true.
    switch (mark->tag()) {
    case 1:
        m_payType = kBalance;
        break;
    case 2:
        m_payType = kAlipay;
        break;
    case 3:
        m_payType = kWeChatPay;
        break;
    default:
        break;
    }
    for (ui::Button *other : {m_selectedBtn1.data(), m_selectedBtn2.data(), m_selectedBtn3.data()}) {
        if (other && other != mark) {
            other->setSelected(false);
            other->setImage(QIcon(resourceImage(QStringLiteral("unselected"))));
        }
    }
}

// The marks are asked rather than m_payType, which starts as kBalance and so cannot express
// "none".
bool JQXPayWayViewController::hasChosenWay() const {
    for (ui::Button *mark : {m_selectedBtn1.data(), m_selectedBtn2.data(), m_selectedBtn3.data()}) {
        if (mark && mark->isSelected())
            return true;
    }
    return false;
}

void JQXPayWayViewController::payment() {
    // A paid order is not paid again: it is shown.
    if (m_paid) {
        order_pay::showPaidOrder(this, m_orderId);
        return;
    }
    // A cleared mark is no choice: paying by balance unasked would be a surprise.
    if (!hasChosenWay()) {
        showMsg(QStringLiteral("请选择支付方式"));
        return;
    }
    // Without an order there is nothing to pay.
    if (m_orderId.isEmpty()) {
        showMsg(order_ui::kPayFailed);
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    // The id is handed over again because setOrderId may have been called since the view loaded.
    m_viewModel->setOrderID(m_orderId);
    // The service's code is the pay way plus one, with a leading zero: balance 0 becomes "01",
    // WeChat Pay 1 becomes "02" and Alipay 2 becomes "03".
    m_viewModel->requestTraderPay(QStringLiteral("0%1").arg(m_payType + 1), false);
}

void JQXPayWayViewController::contentUpdated(const QVariant &tag) {
    const QString text = tag.toString();
    // Handled before the loading indicator is hidden: the balance may arrive while a payment is
    // running, and the indicator belongs to the payment.
    if (text == JQXPayOrderViewModel::kBalanceTag) {
        if (m_balanceLabel && !m_viewModel->balance().isEmpty())
            m_balanceLabel->setText(QStringLiteral("¥%1").arg(m_viewModel->balance()));
        markPayableWay();
        return;
    }
    JQXLoading::hideHUDAnimated(true, view());
    if (text == JQXPayOrderViewModel::kOrderPayTag) {
        QPointer<JQXPayWayViewController> self(this);
        // An answer to the payment is not yet a success. The next step is left to
        // continueAfterTradePay, which reports a failure through the callback; a confirmed payment
        // reaches this method again as kPaidTag.
        order_pay::continueAfterTradePay(view(), m_viewModel.get(), m_payType, [self](const QString &failure) {
            if (self)
                self->payFailed(failure);
        });
        return;
    }
    if (text == JQXPayOrderViewModel::kPaidTag) {
        if (m_viewModel->orderPaid())
            paid();
        else
            payFailed(order_pay::failureText(m_viewModel.get()));
    }
}

void JQXPayWayViewController::paid() {
    // Set at once, so that a tap on the pay button during the delay shows the order instead of
    // paying a second time.
    m_paid = true;
    showMsg(QStringLiteral("支付成功"));
    QPointer<JQXPayWayViewController> self(this);
    m_leaveTimer.after(kLeaveAfterMs, [self] {
        // The user may have gone back or opened another page within the delay; the paid order is
        // opened only if this page is still on top.
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            order_pay::showPaidOrder(self, self->m_orderId);
    });
}

void JQXPayWayViewController::requestFailed(const rx::Error &) {
    const QString tag = m_viewModel->failedTag();
    if (tag == JQXPayOrderViewModel::kBalanceTag) {
        // With no balance read, this falls to the Alipay row unless the user has already chosen.
        markPayableWay();
        return;
    }
    JQXLoading::hideHUDAnimated(true, view());
    // No answer to the payment says nothing about it: the order does.
    if (tag == JQXPayOrderViewModel::kOrderPayTag) {
        // The outcome is settled by reading the order, which ends in kPaidTag or in a failure
        // carrying that tag.
        order_pay::checkOutcome(view(), m_viewModel.get());
        return;
    }
    // A failed check leaves the result open, so its text says unconfirmed rather than failed.
    payFailed(tag == JQXPayOrderViewModel::kPaidTag ? order_pay::kPayUnconfirmed : order_ui::kPayFailed);
}

void JQXPayWayViewController::payFailed(const QString &text) {
    JQXLoading::hideHUDAnimated(true, view());
    showMsg(text);
}

void JQXPayWayViewController::showMsg(const QString &text) {
    // The message is hung on the navigation controller's view when there is one. It lasts 1500 ms
    // while the page is left after 1000 ms, so the success text need not vanish with the page.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    ui::ProgressHUD *hud = ui::ProgressHUD::add(host, text);
    if (!hud)
        return;
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->hideAfter(kMessageMs);
}
