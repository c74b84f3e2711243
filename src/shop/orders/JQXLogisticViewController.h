/*
 * Declares a page that serves as data source and delegate of its own table and draws what its view
 * model holds. The opener sets the view model before the view loads, because viewDidLoad binds to
 * it and asks for the trace there.
 */
#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shop/orders/JQXLogisticViewModel.h"

#include <QPointer>

// "物流详情": the shipment's state, carrier and waybill, then its trace, newest first.
class JQXLogisticViewController : public JQXBaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXLogisticViewController(QObject *parent = nullptr);
    ~JQXLogisticViewController() override;

    JQXLogisticViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXLogisticViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Label *stateLabel() const { return m_stateLabel; }

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void contentUpdated(const QVariant &nil);
    void requestFailed(const rx::Error &error);

    ViewModelBinding<JQXLogisticViewModel> m_viewModel;
    // The table is a child of the page's view, so this pointer is guarded and does not own it.
    QPointer<ui::TableView> m_tableView;
    // Null until the summary row is first built, and null again once that label is deleted.
    QPointer<ui::Label> m_stateLabel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
