/*
 * Declares a page that is both data source and delegate of its table, so row count, cells and
 * swipe deletion all work on the same m_blackList.
 */
#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Label;
}

// The persons on the user's black list; a swipe takes one off it.
class SPBlackListViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    // Registration, dequeuing and the fallback construction of cells must use this same
    // identifier, or reuse would fail.
    static inline const QString kReuseIdentifier = QStringLiteral("SPBlackListCell");
    static inline const QString kHint = QStringLiteral("您可以在单聊的设置界面添加黑名单");

    explicit SPBlackListViewController(QObject *parent = nullptr);

    // Returns a copy, so callers cannot change the rows through it.
    QList<kits::IMPerson> blackList() const { return m_blackList; }
    ui::TableView *tableView() const { return m_table; }
    ui::Label *tipLabel() const { return m_tip; }
    void updateBlackList();
    void showAddTipsIfNeed();

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(ui::TableView *, int) override { return int(m_blackList.size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return 64; }
    // Every row can be swiped; commitDelete does the removal.
    bool canEditRow(ui::TableView *, const ui::IndexPath &) override { return true; }
    void commitDelete(ui::TableView *, const ui::IndexPath &path) override;
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override { table->deselectRow(path, true); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QList<kits::IMPerson> m_blackList;
    // Null before viewDidLoad, and again once the table is destroyed with its parent view.
    QPointer<ui::TableView> m_table;
    // Stays null until a fetch first brings an empty list.
    QPointer<ui::Label> m_tip;
};
