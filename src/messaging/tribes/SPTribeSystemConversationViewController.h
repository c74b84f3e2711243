#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

class SPTribeSystemMessageCell;

class SPTribeSystemMessageCellDelegate {
public:
    virtual ~SPTribeSystemMessageCellDelegate() = default;
    virtual void tribeInvitationCellWantsAccept(SPTribeSystemMessageCell *cell) = 0;
    virtual void tribeInvitationCellWantsIgnore(SPTribeSystemMessageCell *cell) = 0;
};

// A card of one tribe notice: the tribe, what happened and, for an invitation, the
// buttons to accept or ignore it.
class SPTribeSystemMessageCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SPTribeSystemMessageCell");
    explicit SPTribeSystemMessageCell(QWidget *parent = nullptr);

    void configureWithMessage(const kits::IMMessagePtr &message);
    kits::IMMessagePtr message() const { return m_message; }
    void setDelegate(SPTribeSystemMessageCellDelegate *delegate) { m_delegate = delegate; }
    void acceptButtonPressed();
    void ignoreButtonPressed();
    // The card's height for a status (86 for a plain notice, else 130).
    static int heightForStatus(int status);
    // A notice's status as its card shows it (absent counts as a plain notice).
    static int statusOf(const kits::IMMessage &message);

    ui::Label *tribeNameLabel() const { return m_tribeName; }
    ui::Label *typeDescriptionLabel() const { return m_description; }
    ui::Label *statusInfoLabel() const { return m_status; }
    ui::View *operationsContentView() const { return m_operations; }
    ui::View *separator() const { return m_separator; }
    void layoutSubviews() override;

private:
    void showDescription(const QString &name);

    kits::IMMessagePtr m_message;
    SPTribeSystemMessageCellDelegate *m_delegate = nullptr;
    ui::View *m_card = nullptr;
    ui::ImageView *m_avatar = nullptr;
    ui::Label *m_tribeName = nullptr;
    ui::Label *m_description = nullptr;
    ui::Label *m_status = nullptr;
    ui::View *m_operations = nullptr;
    ui::View *m_separator = nullptr;
};

// The tribe notices as cards; invitations are accepted or ignored here.
class SPTribeSystemConversationViewController : public ui::ViewController,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate,
                                                public SPTribeSystemMessageCellDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr qint64 kClearCloseMs = 2000;

    explicit SPTribeSystemConversationViewController(QObject *parent = nullptr);
    ~SPTribeSystemConversationViewController() override;

    kits::IMConversationPtr conversation() const { return m_conversation; }
    ui::TableView *tableView() const { return m_table; }
    bool canLoadMore() const { return m_canLoadMore; }

    void refreshControlAction();
    void addContentChangeBlocks();
    void removeContentChangeBlocks();
    bool isTableViewDidScrollBottom();
    void scrollTableViewToLastRow(bool animated);
    // Back: the notices stay (pending invitations go only by the explicit clear).
    void clickLeftItem();
    // Clears every notice, here and on the service, and closes the page soon after.
    void clearBarButtonItemPressed();
    void tribeInvitationCellWantsAccept(SPTribeSystemMessageCell *cell) override;
    void tribeInvitationCellWantsIgnore(SPTribeSystemMessageCell *cell) override;
    QString description() const;

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(ui::TableView *, int) override { return m_conversation ? m_conversation->count() : 0; }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void answer(SPTribeSystemMessageCell *cell, int status, const QString &failure);
    QWidget *tipHost();

    kits::IMConversationPtr m_conversation;
    QPointer<ui::TableView> m_table;
    bool m_canLoadMore = true;
    bool m_atEnd = false;
};
