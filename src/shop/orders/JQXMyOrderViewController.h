#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "shop/orders/JQXMyOrderViewModel.h"

#include <QPointer>

// "我的订单": one card per order, ten to a page, by the view model's state filter.
// It reloads page 1 each time it comes into view, since a paid or received order
// elsewhere changes the list.
class JQXMyOrderViewController : public JQXBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QStringList kTitles{QStringLiteral("全部订单"), QStringLiteral("待付款"), QString(),
                                            QStringLiteral("待收货"), QStringLiteral("已完成")};

    explicit JQXMyOrderViewController(QObject *parent = nullptr);
    ~JQXMyOrderViewController() override;

    JQXMyOrderViewModel *viewModel() const { return m_viewModel.get(); }
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXMyOrderViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }
    bool showsNoDataView() const { return m_noDataShown; }

    // What a card's button does, by the order's state and the button (0 left, 1 right).
    void cardButtonPressed(int tag, const JQXMyOrderModel &order);
    void orderDetailWithOrderID(const QString &orderId);
    void payOrderWithProductID(const JQXMyOrderModel &order);

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    qreal heightForFooter(ui::TableView *tableView, int section) override;
    // A card's goods open beside its buttons.
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // Back past a pay-order page directly below.
    void leftButtonClick() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadOrderList();
    void confirmThen(const QString &message, std::function<void(JQXMyOrderViewModel *)> action);
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void placeNoDataViewIfEmpty();

    ViewModelBinding<JQXMyOrderViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    bool m_noDataShown = false;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
