/*
 * Declares the member row and the page that lists a tribe's members and manages them. The page is
 * its table's data source and delegate and also receives the contact picker's choice. Set the
 * tribe before the view loads: loading reads its id, fetches the members and derives the user's
 * rights from them. Management mode then decides whether a tap selects a member for the toolbar or
 * opens a conversation.
 */
#pragma once

#include "kits/im/IMKit.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactListControllerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// A member row: avatar, name and the role's badge ("群主", "管理员").
class SPTribeMemberCell : public ui::TableViewCell {
    Q_OBJECT
public:
    // Registration and dequeuing share this string; cellForRow() casts on the strength of it.
    static inline const QString kReuseIdentifier = QStringLiteral("SPTribeMemberCell");
    explicit SPTribeMemberCell(QWidget *parent = nullptr);
    // Role 1 shows the owner's badge, 2 the manager's, and any other value hides the badge.
    void configureWithAvatar(const SPAvatar &avatar, const QString &name, int role);
    ui::ImageView *avatarImageView() const { return m_avatar; }
    ui::Label *nameLabel() const { return m_name; }
    ui::Label *roleLabel() const { return m_role; }
    void layoutSubviews() override;

private:
    ui::ImageView *m_avatar = nullptr;
    ui::Label *m_name = nullptr;
    ui::Label *m_role = nullptr;
};

// A tribe's members; the owner expels and sets managers, the owner and managers (and
// every member of a multi-chat tribe) invite; a tap opens a member's conversation.
class SPTribeMemberListViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public SPContactListControllerDelegate {
    Q_OBJECT
public:
    explicit SPTribeMemberListViewController(QObject *parent = nullptr);

    kits::IMTribe tribe() const { return m_tribe; }
    // Stores the tribe and nothing more. On a page already loaded, requestData() has to follow to
    // fetch its members and update the rights.
    void setTribe(const kits::IMTribe &tribe) { m_tribe = tribe; }
    QList<kits::IMTribeMember> members() const { return m_members; }
    bool isManagementMode() const { return m_management; }

    void requestData();
    void configureToolbar();
    void toggleTableViewEdit();
    std::optional<kits::IMTribeMember> myTribeMember() const;
    bool canInviteMember() const;
    // A null member asks for the right in general, without a person in mind.
    bool canExpelMember(const kits::IMTribeMember *member) const;
    bool canSetMemberRole(const kits::IMTribeMember *member) const;
    // Empty outside management mode as well as when no member row is selected.
    std::optional<kits::IMTribeMember> selectedTribeMemberInManagementMode() const;
    void selectedRowsInManagementModeDidChange();
    void managerToolBarItemPressed();
    void expelMemberToolBarItemPressed();
    void expelMember(const kits::IMTribeMember &member);
    void setMemberWithRole(const kits::IMTribeMember &member, int role);
    void presentAddTribeMemberViewController();
    void contactListController(SPContactListController *picker, const QStringList &personIDs) override;
    // The last argument allows a profile request; the refill after such a request passes false so
    // that it does not start another.
    void configureTribeMemberCell(SPTribeMemberCell *cell, const ui::IndexPath &path, bool requestProfileIfNotExists);

    // What the page shows: the manage button's title (empty without one), the toolbar's
    // items (empty when it has none) and whether each is enabled.
    QString manageButtonTitle() const;
    QStringList toolbarItemTitles() const;
    bool isManagerItemEnabled() const;
    bool isExpelItemEnabled() const;
    bool isToolbarShown() const;
    ui::TableView *tableView() const { return m_table; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return 2; }
    // The add row is counted at all times and hidden through its height, so section 1 keeps its
    // number in both modes.
    int numberOfRows(ui::TableView *, int section) override { return section == 0 ? 1 : int(m_members.size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override;
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;
    void didDeselectRow(ui::TableView *table, const ui::IndexPath &path) override;
    bool canEditRow(ui::TableView *, const ui::IndexPath &path) override;
    QList<ui::TableViewRowAction> trailingSwipeActions(ui::TableView *table, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // 0 when the user is not found among the members.
    int myRole() const;
    void layoutToolbar();
    void showTip(const QString &text);
    void updateManageButton();

    kits::IMTribe m_tribe;
    // Row n of section 1 is entry n, so removing an entry and deleting its row belong together.
    QList<kits::IMTribeMember> m_members;
    bool m_management = false;
    // Set when the page disappears while managing, and cleared once viewWillAppear() has resumed
    // the mode.
    bool m_restoreManagement = false;
    // Whether the navigation bar carries the manage button; updateManageButton() does nothing
    // while it is false.
    bool m_hasManageButton = false;
    // The views are created in viewDidLoad(), so these pointers are null before it.
    QPointer<ui::TableView> m_table;
    QPointer<ui::View> m_toolbar;
    // Both buttons exist only as far as the user's rights allow, so null is a normal state and the
    // code tests for it.
    QPointer<ui::Button> m_managerItem;
    QPointer<ui::Button> m_expelItem;
};
