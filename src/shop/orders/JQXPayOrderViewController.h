#pragma once

#include "app/JQXBaseViewController.h"
#include "core/ui/ViewModelBinding.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QPointer>

// "支付订单": the address, the goods and the balance of an order being paid, and
// "立即支付". A payment counts only once the order's detail shows it paid.
class JQXPayOrderViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kLeaveAfterMs = 1000;

    explicit JQXPayOrderViewController(QObject *parent = nullptr);
    ~JQXPayOrderViewController() override;

    JQXPayOrderViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXPayOrderViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::Button *payButton() const { return m_payButton; }
    ui::Label *balanceLabel() const { return m_balanceLabel; }
    ui::Label *totalLabel() const { return m_totalLabel; }

    void payClick();

protected:
    void viewDidLoad() override;

private:
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void showInfo();

    ViewModelBinding<JQXPayOrderViewModel> m_viewModel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::Label> m_goodsLabel;
    QPointer<ui::Label> m_totalLabel;
    QPointer<ui::Label> m_balanceLabel;
    QPointer<ui::Button> m_payButton;
    platform::ScopedTimer m_leaveTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
