/*
 * Shows the user's tribes as a table, with the page acting as the table's data source and
 * delegate. The grouped hash is the shared state behind it: the section count is its size plus
 * one, so an empty hash gives one section and two groups give three.
 */
#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>

// "老乡群": the user's tribes in two groups (ordinary, multi-chat) under the rows
// "创建群" and "搜索加入群"; a tribe opens its conversation. It follows the tribe events
// while on screen.
class SPTribeListViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;

    explicit SPTribeListViewController(QObject *parent = nullptr);
    ~SPTribeListViewController() override;

    // Hands out a copy, so a caller's edits do not reach the page.
    QHash<QString, QList<kits::IMTribe>> groupedTribes() const { return m_grouped; }
    ui::TableView *tableView() const { return m_table; }

    void reloadData();
    void configureDataWithTribes(const QList<kits::IMTribe> &tribes);
    void requestData();
    void insertTribeToTableViewWithTribeID(const QString &tribeId);
    void deleteTribeFromTableViewWithTribeID(const QString &tribeId, int tribeType);
    void addTribeCallbackBlocks();
    void removeTribeCallbackBlocks();
    void showCreateSheet();
    QString description() const;

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return int(m_grouped.size()) + 1; }
    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    // Section 1 alone has a title text; section 0 and any section after 1 get a null string.
    QString titleForHeader(ui::TableView *, int section) override {
        return section == 1 ? QStringLiteral("群") : QString();
    }
    QWidget *viewForHeader(ui::TableView *table, int section) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QList<kits::IMTribe> group(int section) const;

    // The number of keys sets the section count, so adding or removing a key must go with a table
    // update. QHash keeps no fixed order, so iterating it cannot decide which group comes first.
    QHash<QString, QList<kits::IMTribe>> m_grouped;
    // Turns null when the table is destroyed, so test it before use.
    QPointer<ui::TableView> m_table;
};
