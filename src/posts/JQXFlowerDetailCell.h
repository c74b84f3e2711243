#pragma once

#include "community/JQXFlowerDetailModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

// One peach gift: the other party's picture and nickname, the number of peaches, the
// time and the message.
class JQXFlowerDetailCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TreasureCell");

    explicit JQXFlowerDetailCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setCellData(const JQXFlowerDetailModel &model);
    const JQXFlowerDetailModel &model() const { return m_model; }
    // The count as the row writes it: 万 from 10000 on, nothing for none.
    static QString setupLabel(const QString &count);
    static qreal CellHeight(const JQXFlowerDetailModel &model);

    ui::Label *flowerCountLabel() const { return m_flowerCountLabel; }
    ui::Label *contentLabel() const { return m_contentLabel; }
    ui::ImageView *userPic() const { return m_userPic; }

    void layoutSubviews() override;

private:
    static qreal textWidth();

    JQXFlowerDetailModel m_model;
    ui::ImageView *m_userPic = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::ImageView *m_flowerImageView = nullptr;
    ui::Label *m_flowerCountLabel = nullptr;
    ui::Label *m_dateLabel = nullptr;
    ui::Label *m_contentLabel = nullptr;
    ui::View *m_line = nullptr;
};
