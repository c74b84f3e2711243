#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "shop/data/JQXOrderMyAddressModel.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/OrderPayment.h"

#include <QPointer>

#include <functional>

#include <optional>

// "支付订单": the address, the goods and the balance or the payment services for one
// product, and "立即支付". A new order is created first when the opener has none; a
// payment counts only once the order's detail shows it paid.
class JQXPayOrderViewController : public JQXBaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kLeaveAfterMs = 1000;
    // The page's pay way: 0 balance (also while none is chosen), 1 WeChat Pay, 2 Alipay.
    enum PayWay { kBalance = order_pay::kBalance, kWeChatPay = order_pay::kWeChatPay, kAlipay = order_pay::kAlipay };

    explicit JQXPayOrderViewController(QObject *parent = nullptr);
    ~JQXPayOrderViewController() override;

    JQXPayOrderViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXPayOrderViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Button *payButton() const { return m_payButton; }
    int payType() const { return m_payType; }
    bool isNullAddress() const { return m_isNullAddress; }
    bool isPayByOther() const { return m_isPayByOther; }

    // "立即支付".
    void pay();
    // A white strip from the table's bottom to the page's bottom with the group-buy
    // steps, whose "查看详情" opens the goods web page of the pay information. The
    // page does not place it itself: its table reaches the page's bottom.
    ui::View *createBottomView();
    // Takes an address chosen in the list or saved on the add-address page.
    void addressModel(const JQXOrderMyAddressModel &address);
    void leftButtonClick() override;

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Puts the address into the pay information as the order's delivery address.
    void useAddress(const JQXOrderMyAddressModel &address);
    void http();
    void gotoPay();
    void httpWithOrderAdd();
    void httpWithPay(int payWay, const QString &orderID);
    void paySuccessJumpDetail();
    // Where a paid order leads: its group, its detail, or back to the list it came from.
    void leavePaid();
    void payFailed(const QString &text);
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void jumpToCommodityViewController(const QString &productID);
    void jumpToAddAddressViewContorller();
    void jumpToMyAddressViewController();
    QWidget *createFooterView();

    ViewModelBinding<JQXPayOrderViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Button> m_payButton;
    bool m_isNullAddress = true;
    bool m_isPayByOther = true;
    bool m_isSelectAddress = false;
    // The address the user chose for a new order: a reload of the pay information
    // (coming back from the goods page) keeps it instead of the service's default.
    std::optional<JQXOrderMyAddressModel> m_chosenAddress;
    bool m_hasInfo = false;
    int m_payType = kBalance;
    int m_selectedRow = -1;
    bool m_paid = false;
    // The order was created by this page from a product (no order list lies below).
    bool m_orderMadeHere = false;
    platform::ScopedTimer m_leaveTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
