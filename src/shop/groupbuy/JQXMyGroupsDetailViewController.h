#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"

#include <QPointer>

#include "shop/groupbuy/JQXPlayIntroduce.h"

// "我的团": one group-buy shown to a member: header, goods, member places with the
// count-down, the records, a refund note when it failed, the steps view under the
// table, and a bottom bar back to the shop. A tap on a place opens the invitation sheet.
class JQXMyGroupsDetailViewController : public JQXBaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的团");
    static inline const QString kRefundNote =
        QStringLiteral("提示：\n组团失败，您所拼团的支付费用会在24小时之内退还到您的零用钱账户里");
    enum BottomTag { kHomeTag = 1, kOpenOwnTag = 2, kAgainTag = 3 };

    explicit JQXMyGroupsDetailViewController(QObject *parent = nullptr);
    ~JQXMyGroupsDetailViewController() override;

    // Pushes the detail of that group on `from`'s stack, the tab bar hidden: the road of
    // every opener (the pay-order page after a paid group buy, an order's detail, my
    // group-buys).
    static JQXMyGroupsDetailViewController *openGroup(ui::ViewController *from, int type, const QString &groupId);

    JQXMyGroupsDetailViewModel *viewModel() const { return m_viewModel.get(); }
    // Set by the opener before the page shows.
    void setViewModel(JQXMyGroupsDetailViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    ui::TableView *tableView() const { return m_tableView; }
    const QList<GroupRecordList> &dataArr() const { return m_dataArr; }
    QList<ui::Button *> bottomButtons() const { return m_bottomButtons; }
    JQXPlayIntroduce *stepsView() const { return m_stepsView; }

    void loadList();
    void backHomeBtn(int tag);
    void leftButtonClick() override;

    // Table.
    int numberOfSections(ui::TableView *) override { return 4; }
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *, int) override { return 0.05; }
    qreal heightForFooter(ui::TableView *tableView, int section) override;
    QWidget *viewForFooter(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createTableView();
    void createBottomView();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void invite();
    void openPlayPage();
    bool failed() const;

    ViewModelBinding<JQXMyGroupsDetailViewModel> m_viewModel;
    QList<GroupRecordList> m_dataArr;
    QPointer<ui::TableView> m_tableView;
    QPointer<JQXPlayIntroduce> m_stepsView;
    QList<ui::Button *> m_bottomButtons;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
