#pragma once

#include "app/JQXBaseViewController.h"
#include "core/ui/ViewModelBinding.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shop/orders/JQXOrderDetailViewModel.h"

#include <QPointer>

// One order: the state steps, its information, "查看物流" and "确认收货", and the goods.
// The detail is loaded afresh each time the page comes into view.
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
    ui::Button *confirmReceiptButton() const { return m_confirmButton; }
    ui::Button *logisticsButton() const { return m_logisticsButton; }
    ui::Label *statusLabel() const { return m_statusLabel; }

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
    void confirmReceipt();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    ui::TableViewCell *infoCell();
    ui::TableViewCell *actionCell();
    ui::TableViewCell *goodsCell();

    ViewModelBinding<JQXOrderDetailViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_statusLabel;
    QPointer<ui::Button> m_confirmButton;
    QPointer<ui::Button> m_logisticsButton;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
