#pragma once

#include "community/JQXCommentModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <functional>

// What the two reply rows share: the replier's picture, nickname and time, the praise
// icon with the count, and the line at the bottom. A tap on the praise area goes to
// clickBtnBlock with the count label, the row and the reply.
class JQXReplyCell : public ui::TableViewCell {
    Q_OBJECT
public:
    using ClickBtnBlock = std::function<void(ui::Label *countLabel, const ui::IndexPath &, const JQXCommentModel &)>;

    const JQXCommentModel &model() const { return m_model; }
    ui::IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const ui::IndexPath &path) { m_indexPath = path; }
    void setClickBtnBlock(ClickBtnBlock block) { m_clickBtnBlock = std::move(block); }

    ui::Label *flowerCountLabel() const { return m_flowerCountLabel; }
    ui::Button *clickBtn() const { return m_clickBtn; }
    ui::Label *nameLabel() const { return m_nameLabel; }

    // The side of the replier's picture: 30 on a screen 568 high.
    static qreal pictureSide();

protected:
    JQXReplyCell(const QString &reuseIdentifier, qreal nameHeightOfPicture);

    // Keeps the reply and shows the picture, nickname, time and `count`.
    void showReply(const JQXCommentModel &model, const QString &count);
    // Places the shared parts; answers the top of the text under the picture.
    qreal layoutReplier();
    virtual void personTapped() = 0;

    JQXCommentModel m_model;
    ui::IndexPath m_indexPath;
    ui::ImageView *m_userPic = nullptr;
    ui::Button *m_personButton = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::ImageView *m_flowerImageView = nullptr;
    ui::Label *m_flowerCountLabel = nullptr;
    ui::Button *m_clickBtn = nullptr;
    ui::Label *m_dateLabel = nullptr;
    ui::View *m_lineView = nullptr;

private:
    qreal m_nameHeight; // of the picture's side
    ClickBtnBlock m_clickBtnBlock;
};
