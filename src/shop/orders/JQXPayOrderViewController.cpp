#include "shop/orders/JQXPayOrderViewController.h"

#include "app/NavigatonBarView.h"
#include "core/ui/JQXLoading.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shop/goods/ShopMoney.h"
#include "shop/orders/OrderUI.h"
#include "wallet/JQXWalletUI.h"

namespace {
using W = JQXWalletUI;
using order_ui::hex;
const QString kLoadingTitle = QStringLiteral("正在获取");
const QString kPayFailed = QStringLiteral("支付失败");
} // namespace

JQXPayOrderViewController::JQXPayOrderViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXPayOrderViewController::~JQXPayOrderViewController() = default;

void JQXPayOrderViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    if (!m_viewModel)
        setViewModel(new JQXPayOrderViewModel);
    W::configBackBar(this, QStringLiteral("支付订单"), ui::Font::boldSystemFont(20));
    view()->setBackgroundColor(hex("#f1f0f6"));
    const qreal w = ui::Screen::width();
    qreal y = NavigatonBarView::kHeight + 10;
    const auto row = [&](qreal height, const QString &name) {
        ui::Label *label = order_ui::label(QString(), 14, hex("#333333"), view(), QRectF(10, y, w - 20, height));
        label->setObjectName(name);
        label->setNumberOfLines(0);
        y += height + 10;
        return label;
    };
    m_addressLabel = row(50, QStringLiteral("addressLabel"));
    m_goodsLabel = row(40, QStringLiteral("goodsLabel"));
    m_totalLabel = row(24, QStringLiteral("totalLabel"));
    m_balanceLabel = row(24, QStringLiteral("balanceLabel"));
    m_payButton = new ui::Button(view());
    m_payButton->setObjectName(QStringLiteral("payButton"));
    m_payButton->setTitle(QStringLiteral("立即支付"));
    m_payButton->setTitleColor(Qt::white);
    m_payButton->setBackgroundColor(hex("#ed604f"), ui::Control::State::Normal);
    m_payButton->setFrame(QRectF(0, ui::Screen::height() - 50, w, 50));
    QPointer<JQXPayOrderViewController> self(this);
    m_payButton->addAction([self] {
        if (self)
            self->payClick();
    });
    m_viewModel.bind(this, m_bag, &JQXPayOrderViewController::contentUpdated,
                     &JQXPayOrderViewController::requestFailed);
    JQXLoading::showActivityViewFromHUDTitle(kLoadingTitle, view());
    m_viewModel->requestPayOrder();
}

void JQXPayOrderViewController::showInfo() {
    const JQXPayOrderModel &m = m_viewModel->dataModel();
    const bool hasAddress = !m.address.aid.isEmpty() && m.address.aid != QLatin1String("0");
    m_addressLabel->setText(hasAddress ? QStringLiteral("%1 %2\n%3").arg(m.address.name, m.address.mobile,
                                                                         m.address.regionName)
                                       : QStringLiteral("请添加地址"));
    m_goodsLabel->setText(m.product.title);
    m_totalLabel->setText(QStringLiteral("合计：￥%1").arg(ShopMoney::yuan(m_viewModel->totalCents())));
    m_balanceLabel->setText(QStringLiteral("我的零钱：￥%1").arg(m.member.money));
}

void JQXPayOrderViewController::payClick() {
    if (m_viewModel->orderID().isEmpty())
        return;
    if (!m_viewModel->isExtraPay()) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择支付方式"), view());
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(kLoadingTitle, view());
    m_viewModel->requestTraderPay(QStringLiteral("01"));
}

void JQXPayOrderViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString text = tag.toString();
    if (text == JQXPayOrderViewModel::kOrderInfoTag) {
        if (!m_viewModel->dataModel().isSuccess())
            JQXLoading::JQXToolTipInWindow(m_viewModel->dataModel().message, view());
        showInfo();
        return;
    }
    if (text == JQXPayOrderViewModel::kOrderPayTag) {
        const JQXPaySuccessModel &answer = m_viewModel->paySuccessModel();
        if (!answer.isSuccess()) {
            JQXLoading::JQXToolTipInWindow(answer.message.isEmpty() ? kPayFailed : answer.message, view());
            return;
        }
        // The service's word is not the last one: the order must show paid.
        JQXLoading::showActivityViewFromHUDTitle(kLoadingTitle, view());
        m_viewModel->checkPaid();
        return;
    }
    if (!m_viewModel->orderPaid()) {
        JQXLoading::JQXToolTipInWindow(kPayFailed, view());
        return;
    }
    JQXLoading::JQXToolTipInWindow(QStringLiteral("支付成功"), view());
    QPointer<JQXPayOrderViewController> self(this);
    m_leaveTimer.after(kLeaveAfterMs, [self] {
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
    });
}

void JQXPayOrderViewController::requestFailed(const rx::Error &) {
    W::showNetworkFailure(view());
}
