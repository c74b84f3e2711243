#pragma once

#include "messaging/SPUtil.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The row of the contact and tribe lists: an avatar, a title and an optional subtitle.
class SPContactCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ContactCell");
    static constexpr int kPriorityWithSubtitle = 250;
    static constexpr int kPriorityWithoutSubtitle = 850;

    explicit SPContactCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    void configureWithAvatar(const SPAvatar &avatar, const QString &title, const QString &subtitle);
    void configureWithAvatar(const QImage &avatar, const QString &title, const QString &subtitle);

    // The person the row shows; pages compare it when a late profile arrives.
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }

    ui::ImageView *avatarImageView() const { return m_avatar; }
    ui::Label *titleLabel() const { return m_title; }
    ui::Label *subtitleLabel() const { return m_subtitle; }
    // The priority of the title's vertical centring, and how often it asked for a layout.
    int titleCenterPriority() const { return m_priority; }
    int layoutRequests() const { return m_layoutRequests; }

    void layoutSubviews() override;

private:
    QString m_identifier;
    ui::ImageView *m_avatar = nullptr;
    ui::Label *m_title = nullptr;
    ui::Label *m_subtitle = nullptr;
    int m_priority = kPriorityWithoutSubtitle;
    int m_layoutRequests = 0;
};
