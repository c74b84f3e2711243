#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "shop/groupbuy/JQXMyCustomerViewModel.h"

#include <QPointer>

// "我的团": my group-buy records, ten a page, with the actions each state allows: pay,
// cancel, the group's detail, the order's detail; a tap on a card opens its goods.
class JQXMyCustomerViewController : public JQXBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的团");

    explicit JQXMyCustomerViewController(QObject *parent = nullptr);
    ~JQXMyCustomerViewController() override;

    JQXMyCustomerViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXMyCustomerViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }

    void loadList();
    // A card's button: the shown state, the tag (0 left, 1 right) and the record's ids.
    void recordAction(const QString &state, int tag, const QString &groupId, const QString &productId,
                      const QString &orderId);
    void leftButtonClick() override;

    int numberOfSections(ui::TableView *) override;
    int numberOfRows(ui::TableView *, int) override { return 1; }
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override;
    qreal heightForHeader(ui::TableView *, int) override { return 10; }
    qreal heightForFooter(ui::TableView *, int) override { return 0.05; }
    QWidget *viewForHeader(ui::TableView *, int) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void showNoDataIfEmpty();
    void askCancel(const QString &groupId);
    void getGroupDetailWithGroupID(const QString &groupId, int status);
    void payOrderWithProductID(const QString &productId, const QString &orderId, const QString &groupId);
    void orderDetailWithOrderID(const QString &orderId, int status);

    ViewModelBinding<JQXMyCustomerViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    bool m_noDataShown = false;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
