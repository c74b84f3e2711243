#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shop/orders/JQXOrderDetailCell.h"
#include "shop/orders/JQXOrderDetailViewModel.h"

#include <QPointer>

// One order: the state steps, its information, "查看物流" and "确认收货", and the goods
// with, for a group buy, the way to its group. The detail is loaded afresh each time
// the page comes into view.
class JQXOrderDetailViewController : public JQXBaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXOrderDetailViewController(QObject *parent = nullptr);
    ~JQXOrderDetailViewController() override;

    JQXOrderDetailViewModel *viewModel() const { return m_viewModel.get(); }
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXOrderDetailViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }
    enum Section { kStatusSection = 0, kInfoSection = 1, kActionSection = 2, kGoodsSection = 3 };
    // The row of a section while it is on screen.
    JQXOrderDetailCell *cellOf(Section section) const;
    ui::Button *confirmReceiptButton() const { return m_currentConfirmReceiptBtn; }
    ui::Button *logisticsButton() const;
    ui::Label *statusLabel() const;

    // The group-buy page of a group, with the type it is shown in.
    void getGroupDetailWithGroupID(const QString &groupId, qint64 status);

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // Back past a pay-order page directly below.
    void leftButtonClick() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void http();
    void configNavigationBar();
    void confirmReceipt();
    void logisticWith(const JQXOrderDetailModel &model);
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);

    ViewModelBinding<JQXOrderDetailViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Button> m_currentConfirmReceiptBtn;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
