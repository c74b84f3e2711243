#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// A person of the messaging service, presented over a conversation: the black list,
// pushes, the remark name (friends) and clearing the chat. No page opens it; it
// stands ready.
class SPContactProfileController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT
public:
    SPContactProfileController(const kits::IMPerson &contact, const std::shared_ptr<kits::IMKit> &kit,
                               QObject *parent = nullptr);

    kits::IMPerson contact() const { return m_contact; }
    bool isFriend() const { return m_isFriend; }
    QList<int> rowCountArray() const { return m_rows; }
    ui::TableView *tableView() const { return m_table; }

    void doLoadWork();
    void exit();
    // What a row shows.
    QString textAt(int section) const;
    void selectSection(int section);
    void pushSwitchChanged(bool on);
    void setRemark(const QString &remark);

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return int(m_rows.size()); }
    int numberOfRows(ui::TableView *, int section) override { return m_rows.value(section, 0); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override { return path.section == 0 ? 250 : 55; }
    // The coloured header starts at the very top: no gap above it.
    qreal heightForHeader(ui::TableView *, int section) override {
        return section == 0 ? 0.01 : ui::TableView::kAutomaticDimension;
    }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    enum class Kind { Header, BlackList, Push, Remark, Clear, None };
    Kind kindAt(int section) const;
    kits::IMConversationPtr conversation() const;

    kits::IMPerson m_contact;
    std::weak_ptr<kits::IMKit> m_kit;
    bool m_isFriend = false;
    QList<int> m_rows;
    QPointer<ui::TableView> m_table;
};
