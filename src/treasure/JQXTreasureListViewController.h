#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "treasure/JQXTreasureViewModel.h"

#include <QPointer>

#include <functional>

// The nearby offers ("同城优惠"), ten to a page. Each time it comes on screen with a
// user logged in it loads page 1 and posts "NOTIFICATION_CHANGE_BOX"; pulls without a
// user open the login page. A row opens its box with `status` "1". The invitation
// header with its share sheet is built only when a caller asks for it.
class JQXTreasureListViewController : public JQXBaseViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ShareBottomViewDelegate {
    Q_OBJECT
public:
    explicit JQXTreasureListViewController(QObject *parent = nullptr);
    ~JQXTreasureListViewController() override;

    JQXTreasureViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXTreasureViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }

    // The invitation header and its sharing.
    void createHeaderView();
    ui::View *headerView() const { return m_headerView; }
    ui::ImageView *soundImageView() const { return m_soundImageView; }
    void startShare();
    void dismissBG();
    JQXShareBottomView *shareView() const { return m_shareView; }
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;
    QWidget *topView();
    // Runs the back block, then pops the page.
    void returnBtnClick();
    void setBackBtn(std::function<void()> block) { m_backBtn = std::move(block); }

    void showLoginView();

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configNavigationBar();
    void createTableView();
    void loadBoxList();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);

    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_line;
    QPointer<ui::View> m_headerView;
    QPointer<ui::ImageView> m_soundImageView;
    QPointer<JQXShareBottomView> m_shareView;
    std::function<void()> m_backBtn;

    ViewModelBinding<JQXTreasureViewModel> m_viewModel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
