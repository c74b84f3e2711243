#pragma once

#include "kits/im/IMKit.h"
#include "messaging/contacts/SPContactListControllerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The user's friends in index sections. Mode 0 lists them ("新的老乡" first, a tap
// opens the person page, a swipe deletes); modes 1 (one) and 2 (several) pick
// contacts and hand their ids to the delegate.
class SPContactListController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kHeaderHeight = 22;

    explicit SPContactListController(QObject *parent = nullptr);
    ~SPContactListController() override;

    uint mode() const { return m_mode; }
    void setMode(uint mode) { m_mode = mode; }
    // Persons the picker leaves out (the tribe's members when inviting).
    QStringList excludedPersonIDs() const { return m_excluded; }
    void setExcludedPersonIDs(const QStringList &ids) { m_excluded = ids; }
    SPContactListControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(SPContactListControllerDelegate *delegate) { m_delegate = delegate; }
    ui::TableView *tableView() const { return m_table; }
    std::shared_ptr<kits::IMFriendList> fetchedResultsController();

    void searchBarButtonItemPressed();
    void addFriend();
    void doneBarButtonItemPressed();
    void cancelBarButtonItemPressed();
    // The person at a row of the table, if it shows one.
    kits::IMPerson personAt(const ui::IndexPath &path);

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override;
    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    QString titleForHeader(ui::TableView *, int section) override;
    // Light grey letters; in the picker on "#f0f0f0".
    QWidget *viewForHeader(ui::TableView *table, int section) override;
    QStringList sectionIndexTitles(ui::TableView *) override;
    bool canEditRow(ui::TableView *, const ui::IndexPath &path) override;
    void commitDelete(ui::TableView *, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    bool listMode() const { return m_mode == 0; }
    void rebuild();
    int kitSection(int section) const { return listMode() ? section - 1 : section; }

    uint m_mode = 0;
    QStringList m_excluded;
    SPContactListControllerDelegate *m_delegate = nullptr;
    QPointer<ui::TableView> m_table;
    std::shared_ptr<kits::IMFriendList> m_friends;
    // The friend list's sections as this page shows them (without excluded persons).
    QList<QList<kits::IMPerson>> m_sections;
    QStringList m_titles;
};
