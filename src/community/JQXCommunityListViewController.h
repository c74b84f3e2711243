/*
 * Declares a controller that serves as data source and delegate for two tables at once, so the
 * table callbacks first ask isRegionTable which one is calling. The view model behind it supplies
 * the regions, while the page itself keeps the chosen row and the communities on show. Outside
 * code hands over the view model and can read the tables, the list and the choice.
 */
#pragma once

#include "community/JQXHomeFeelAttentionModel.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "platform/rx/Observable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

// "云朵狸社区": the regions in a narrow column at the left, the chosen region's
// communities at the right, each with its "关注" button. The regions load once, for
// visitors too; following needs a session.
class JQXCommunityListViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("云朵狸社区");
    static constexpr int kRegionTableTag = 0;
    static constexpr int kCommunityTableTag = 1;

    explicit JQXCommunityListViewController(QObject *parent = nullptr);
    ~JQXCommunityListViewController() override;

    // Call this before the view loads: viewDidLoad binds the view model and asks it for the
    // regions straight away.
    void setViewModel(JQXHomeFeelViewModel *viewModel);
    JQXHomeFeelViewModel *viewModel() const;

    ui::TableView *cityTableView() const { return m_cityTableView; }
    ui::TableView *communityTableView() const { return m_communityTableView; }
    const QList<JQXHomeFeelAttentionModel> &dataSource() const { return m_dataSource; }
    // The chosen region; the first until one is tapped.
    int chosenRegion() const { return m_path; }

    // Puts up a loading overlay in this page's view, so the view has to exist.
    void requestAreaAttentionList();
    void showLoginView();
    void leftButtonClick();

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavgationBar();
    void createTableView();
    void follow(const JQXHomeFeelAttentionModel &model);
    void contentChanged(const QVariant &value);
    void showError(const rx::Error &error);
    // Ignores a row outside the loaded regions.
    void chooseRegion(int row);
    // Compares pointers, so a table other than the region table is treated as the community table.
    bool isRegionTable(const ui::TableView *table) const { return table == m_cityTableView; }

    ViewModelBinding<JQXHomeFeelViewModel> m_viewModel;
    // Both tables are children of the page's view and may go with it; the QPointers then turn null
    // and leave nothing dangling for the destructor.
    QPointer<ui::TableView> m_cityTableView;
    QPointer<ui::TableView> m_communityTableView;
    // The chosen region's communities, copied when the regions arrive or a region is tapped, less
    // those followed since. Changes made to it here do not reach the view model's own list.
    QList<JQXHomeFeelAttentionModel> m_dataSource;
    // Row in the view model's interestRegions(). It is 0 as well when there are no regions, so
    // check that list before indexing with it.
    int m_path = 0;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
