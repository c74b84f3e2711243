/*
 * Declares a page that is at once its table's data source and delegate and the delegate of the
 * share sheet. The sheet is opened by startShare and reports the chosen index back through
 * sendShareBtnWithView.
 */
#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "friends/JQXFriendsPages.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

#include <QPointer>

// "新朋友": the rows "朋友圈" (the friend circle) and "新朋友", and the invitation share
// for a caller that starts it.
class JQXNewFriendViewController : public JQXIMRootViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ShareBottomViewDelegate {
    Q_OBJECT
public:
    explicit JQXNewFriendViewController(QObject *parent = nullptr);
    ~JQXNewFriendViewController() override;

    ui::TableView *tableView() const { return m_tableView; }
    // Null before startShare has opened a sheet and again once that sheet is deleted.
    JQXShareBottomView *shareView() const { return m_shareView; }

    void startShare();
    void dismissBG();
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createTableView();

    QPointer<ui::TableView> m_tableView;
    // Observes the sheet without owning it, so a sheet deleted elsewhere leaves null here, not a
    // dangling pointer.
    QPointer<JQXShareBottomView> m_shareView;
    // Its destructor restores the bar too, which covers a page destroyed without
    // viewWillDisappear.
    JQXDarkBar m_darkBar;
};
