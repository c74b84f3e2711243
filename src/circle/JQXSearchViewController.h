/*
 * Declares a page that is its own table's data source and delegate, with m_searchRets as the one
 * source of its rows. The busy state, the results and the table change together when an answer
 * arrives, so a caller can follow a search through isSearching(), searchRets() and tableView().
 */
#pragma once

#include "circle/JQXSearchModel.h"
#include "core/ui/kit/BarLook.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>

// Finds users by nickname ("search/searchnickname", on "搜索" only) and opens a found
// user's space. One search at a time; each answer replaces the list.
class JQXSearchViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNoResults = QStringLiteral("没有搜索结果");

    explicit JQXSearchViewController(QObject *parent = nullptr);
    ~JQXSearchViewController() override;

    JQXSearchBar *searchbar() const { return m_searchbar; }
    // Null until the first answer, and a different object after each later one, so the pointer
    // should not be kept across searches.
    ui::TableView *tableView() const { return m_tableView; }
    const QList<JQXSearchModel> &searchRets() const { return m_searchRets; }
    bool isSearching() const { return m_count != 0; }

    // "搜索".
    void rightButtonClick();
    void leftButtonClick();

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
    void searchCommunityfriend();
    void answered(const QJsonValue &answer);
    void failed();
    void setupTableView();
    void alert(const QString &message);

    QPointer<JQXSearchBar> m_searchbar;
    QPointer<ui::TableView> m_tableView;
    QList<JQXSearchModel> m_searchRets;
    // Serves as a flag: 1 from the accepted tap until the answer or the failure, otherwise 0.
    int m_count = 0;
    // Applied when the page appears and restored when it leaves or is destroyed.
    JQXBarLook m_barLook;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
