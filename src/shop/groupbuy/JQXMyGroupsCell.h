#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXGroupDetailModel.h"
#include "shop/groupbuy/GroupBuyRules.h"

#include <QPointer>

#include <functional>

namespace ui {
class TableView;
}

// The rows of the group-buy detail, one kind per index: 0 the header, 1 the goods,
// 2 the member places with the note and the count-down, 3 one participant's record.
// A cell is only ever reused for its own kind.
class JQXMyGroupsCell : public ui::TableViewCell {
    Q_OBJECT
public:
    enum Kind { kHeader = 0, kGoods = 1, kMembers = 2, kRecord = 3 };
    using Block = std::function<void(int tag, ui::Button *slot)>;

    JQXMyGroupsCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~JQXMyGroupsCell() override;

    static QString identifierFor(int index) { return QStringLiteral("JQXMyGroupsCell%1").arg(index); }
    // Registers the kind's identifier on the table and dequeues a cell of it.
    static JQXMyGroupsCell *jqxMyGroupsCellWithTableView(ui::TableView *tableView, int index);

    int kind() const { return m_kind; }

    // The header's words, by who opened the group and how it stands.
    void setHeaderWords(const groupbuy::HeaderWords &words);
    void setGroupModel(const Group &group);
    void setModel(const JQXGroupDetailModel &detail);
    void setGroupRecordListModel(const GroupRecordList &record);
    void setBlock(Block block) { m_block = std::move(block); }
    // The leader's row: its picture behind, no timeline strokes, "开团" after its time
    // (the others "参团").
    void setLeader(bool leader);

    // Header.
    ui::Button *openedButton() const { return m_openedButton; }
    ui::Label *inviteLabel() const { return m_inviteLabel; }
    // Goods.
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::ImageView *statusImageView() const { return m_statusImageView; }
    QString statusImageName() const { return m_statusName; }
    // Members.
    ui::View *topView() const { return m_topView; }
    ui::Label *noteLabel() const { return m_noteLabel; }
    ui::View *downView() const { return m_downView; }
    QList<ui::Button *> slotButtons() const;
    // The leader's badge over each place; only the leader's shows.
    QList<ui::Label *> badgeLabels() const;
    // The pictures of the places: members' avatars, then free places.
    QList<ui::ImageView *> slotImages() const;
    QString countDownText() const; // "HH : MM : SS"
    bool isCountingDown() const { return m_timer.isActive(); }
    // Record.
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Label *timeLabel() const { return m_timeLabel; }
    ui::View *toplineView() const { return m_toplineView; }
    ui::View *bottomlineView() const { return m_bottomlineView; }
    ui::ImageView *leaderImageView() const { return m_leaderImageView; }

    // Starts the count-down of that many hours; under 1 shows zeros and runs nothing.
    // A detail counts down to its group's end instead (setModel).
    void countDown(const QString &hours);

    void prepareForReuse() override;

private:
    void createUI_title();
    void createUI_commodity();
    void createUI_users();
    void createUI_userPicWithNum(int places);
    void showCountDown();
    void startCountDown();
    void showRecordTime();
    void timerFired();
    void click(int tag, ui::Button *slot);

    int m_kind = -1;
    Block m_block;
    groupbuy::CountDown m_count;
    platform::ScopedTimer m_timer;
    QString m_statusName;

    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::ImageView> m_statusImageView;

    QPointer<ui::View> m_membersArea; // everything of one detail, rebuilt per detail
    QPointer<ui::View> m_topView;
    QPointer<ui::Label> m_noteLabel;
    QPointer<ui::View> m_downView;
    QPointer<ui::Label> m_hoursLabel;
    QPointer<ui::Label> m_minutesLabel;
    QPointer<ui::Label> m_secondsLabel;
    QList<QPointer<ui::Button>> m_slots;
    QList<QPointer<ui::ImageView>> m_slotImages;
    QList<QPointer<ui::Label>> m_badges;

    QPointer<ui::Button> m_openedButton;
    QPointer<ui::Label> m_inviteLabel;
    QString m_recordTime;
    bool m_leaderRow = false;

    QPointer<ui::ImageView> m_leaderImageView;
    QPointer<ui::ImageView> m_picImageView;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::Label> m_timeLabel;
    QPointer<ui::View> m_toplineView;
    QPointer<ui::View> m_bottomlineView;
};
