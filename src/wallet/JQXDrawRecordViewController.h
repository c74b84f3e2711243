#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/ui/TableView.h"

#include "core/ui/kit/ViewModelBinding.h"
#include "wallet/JQXDrawRecordViewModel.h"
#include <QPointer>

// "提现记录": the user's withdrawals, ten to a page, pulled down to reload and up for
// more; with none, the program's empty-list look saying "暂无信息".
class JQXDrawRecordViewController : public JQXBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("提现记录");
    static inline const QString kEmptyTip = QStringLiteral("暂无信息");

    explicit JQXDrawRecordViewController(QObject *parent = nullptr);
    ~JQXDrawRecordViewController() override;

    JQXDrawRecordViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXDrawRecordViewModel *viewModel);
    ui::TableView *tableView() const { return m_tableView; }

    // The first page, under the loading overlay.
    void loadRecordList();
    // Pull down: page 1 again.
    void refreshHttp();
    // Pull up: the next page.
    void nextPage();

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void createTableView();
    void contentUpdated(const QVariant &nil);
    void requestFailed(const rx::Error &error);

    ViewModelBinding<JQXDrawRecordViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    bool m_emptyShown = false;
    platform::ScopedTimer m_emptyAfterTip;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
