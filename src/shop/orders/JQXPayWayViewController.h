#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/OrderPayment.h"

#include <QPointer>

// "选择支付方式": pays an order the confirmation page has just created, by balance,
// Alipay or WeChat Pay. A payment counts only once the order's detail shows it paid;
// then the paid order's detail takes the place of this page and the confirmation.
class JQXPayWayViewController : public ui::ViewController {
    Q_OBJECT
public:
    // The pay way: 0 balance, 1 WeChat Pay, 2 Alipay.
    enum PayWay { kBalance = order_pay::kBalance, kWeChatPay = order_pay::kWeChatPay, kAlipay = order_pay::kAlipay };
    static constexpr qint64 kMessageMs = 1500;
    // How long "支付成功" shows before the paid order does.
    static constexpr qint64 kLeaveAfterMs = 1000;

    explicit JQXPayWayViewController(QObject *parent = nullptr);
    ~JQXPayWayViewController() override;

    JQXPayOrderViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXPayOrderViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // The total as the confirmation page shows it ("%.2f"), shown unchanged.
    QString allprice() const { return m_allprice; }
    void setAllprice(const QString &allprice) { m_allprice = allprice; }
    int payType() const { return m_payType; }
    bool isPaid() const { return m_paid; }

    ui::Button *selectedBtn1() const { return m_selectedBtn1; }
    ui::Button *selectedBtn2() const { return m_selectedBtn2; }
    ui::Button *selectedBtn3() const { return m_selectedBtn3; }
    ui::Button *payButton() const { return m_payButton; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *balanceLabel() const { return m_balanceLabel; }

    void selectedBtnClicked(ui::Button *mark);
    // "立即支付".
    void payment();
    void showMsg(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavgationBar();
    void setupBottomView();
    void setupPaywayList();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void payFailed(const QString &text);
    // The marked way, none when every mark is cleared.
    bool hasChosenWay() const;
    // Once the balance is known: ticks the balance when it covers the total, else the
    // first payment service; a way the user chose stays.
    void markPayableWay();
    void choose(ui::Button *mark);
    void paid();

    ViewModelBinding<JQXPayOrderViewModel> m_viewModel;
    QString m_orderId;
    QString m_allprice;
    int m_payType = kBalance;
    bool m_paid = false;
    bool m_wayChosenByUser = false;
    QPointer<ui::Button> m_selectedBtn1;
    QPointer<ui::Button> m_selectedBtn2;
    QPointer<ui::Button> m_selectedBtn3;
    QPointer<ui::Button> m_payButton;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_balanceLabel;
    platform::ScopedTimer m_leaveTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
