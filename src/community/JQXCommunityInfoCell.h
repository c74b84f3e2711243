#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "community/JQXPictureGrid.h"
#include "community/JQXToppicsModel.h"
#include "core/ui/kit/WeakDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class JQXCommunityInfoCellDelegate {
public:
    virtual ~JQXCommunityInfoCellDelegate() = default;
    // The author's picture or name was tapped.
    virtual void gotoPersonarea(const JQXCommunityInfoModel &post) = 0;
};

// One post of a community's page, the friend circle or a personal space: the author,
// the text (folded to three lines when longer), a forward's comment over the quoted
// post, the essence mark, up to ten pictures, the place, the tool row. Taps go to the
// page through the blocks and the delegate; the row changes nothing but the post's
// fold flag. Its height is the bottom of its last strip (self-sizing rows).
class JQXCommunityInfoCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXCommunityInfoCell");
    enum ToolTag { kShareTag = 1001, kFlowerTag = 1002, kPraiseTag = 1003, kDetailTag = 1004 };
    enum MoreTag { kManagerTag = 1001, kOwnPostTag = 1002, kOtherPostTag = 1003 };
    static constexpr int kMaxPictures = JQXPictureGrid::kMaxPictures;
    static constexpr int kFoldLines = 3;

    using ToolBlock = std::function<void(int tag, const ui::IndexPath &, const JQXCommunityInfoModel &)>;
    // A picture: its index in the post's pictures.
    using ImageBlock = ToolBlock;
    // The fold button: its new selected state (the post's isOpen already follows it).
    using OpenBlock = std::function<void(bool open, const ui::IndexPath &, const JQXCommunityInfoModel &)>;
    using MoreBlock = std::function<void(int tag, const ui::IndexPath &, const std::optional<JQXToppicsModel> &,
                                         const JQXCommunityInfoModel &)>;
    using CreditBlock = std::function<void()>;

    explicit JQXCommunityInfoCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);
    ~JQXCommunityInfoCell() override;

    // The community page passes the rights that come with its list.
    void setModel(const JQXCommunityInfoModel &post, const std::optional<JQXToppicsModel> &topics);
    void setModel(const JQXCommunityInfoModel &post) { setModel(post, std::nullopt); }
    const JQXCommunityInfoModel &model() const { return m_model; }
    const std::optional<JQXToppicsModel> &topicsmodel() const { return m_topicsmodel; }

    void setDelegate(JQXCommunityInfoCellDelegate *delegate);
    void setIndexPath(const ui::IndexPath &path) { m_indexPath = path; }
    ui::IndexPath indexPath() const { return m_indexPath; }
    void setClickToolBtnBlock(ToolBlock block) { m_toolBlock = std::move(block); }
    void setClickImageBtnBlock(ImageBlock block) { m_imageBlock = std::move(block); }
    void setClickopenBtnBlock(OpenBlock block) { m_openBlock = std::move(block); }
    void setClickMoreBtnBlock(MoreBlock block) { m_moreBlock = std::move(block); }
    void setClickCreditBtnBlock(CreditBlock block) { m_creditBlock = std::move(block); }

    // Tag of the more button for a post: a manager's row, one's own post, another's.
    static int moreTagFor(const JQXCommunityInfoModel &post, const std::optional<JQXToppicsModel> &topics,
                          const QString &viewerAccountId);
    // Background of the credit badge by the author's credit level.
    static QColor creditColor(const QString &credit);
    // How many picture rows a post shows (at most ten pictures, three to a row).
    static int pictureRows(int pictures) { return JQXPictureGrid::rows(pictures); }

    void layoutSubviews() override;

    // For the pages and tests.
    ui::Button *moreBtn() const { return m_moreBtn; }
    ui::Button *rpBtn() const { return m_rpBtn; }
    ui::Button *creditButton() const { return m_creditArea; }
    ui::Button *personBtn() const { return m_personBtn; }
    ui::ImageView *avatarView() const { return m_avater; }
    ui::Button *foldButton() const { return m_foldButton; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Label *dateLabel() const { return m_dateLabel; }
    ui::Label *contentLabel() const { return m_contentLabel; }
    ui::Label *commentLabel() const { return m_commentLabel; }
    ui::Label *addLabel() const { return m_addLabel; }
    ui::Label *locationLabel() const { return m_locationLabel; }
    ui::View *imagesView() const { return m_imagesView; }
    QList<ui::ImageView *> pictureViews() const { return m_imagesView->pictureViews(); }
    ui::Button *toolButton(int tag) const;
    // Lines the text takes unfolded.
    int contentLines() const { return m_contentLines; }

private:
    void buildToolRow();
    qreal layoutHeader();
    qreal layoutForward(qreal y);
    qreal layoutOwnText(qreal y);
    // The text at y, folded to three lines unless open; answers where the next part starts.
    qreal placeText(qreal y, const QString &text);
    qreal layoutLocation(qreal y);
    void layoutTools(qreal y);
    void foldTapped();
    QString plainText() const;

    JQXCommunityInfoModel m_model;
    std::optional<JQXToppicsModel> m_topicsmodel;
    ui::IndexPath m_indexPath;
    WeakDelegate<JQXCommunityInfoCellDelegate> m_delegate;
    ToolBlock m_toolBlock;
    ImageBlock m_imageBlock;
    OpenBlock m_openBlock;
    MoreBlock m_moreBlock;
    CreditBlock m_creditBlock;
    int m_contentLines = 0;

    ui::View *m_heardView = nullptr;
    ui::ImageView *m_avater = nullptr;
    ui::Button *m_personBtn = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::Button *m_rpBtn = nullptr;
    ui::Button *m_creditArea = nullptr;
    ui::Label *m_dateLabel = nullptr;
    ui::Button *m_moreBtn = nullptr;
    ui::Label *m_commentLabel = nullptr;
    ui::View *m_commentStrips[2] = {nullptr, nullptr};
    ui::Label *m_contentLabel = nullptr;
    ui::Label *m_addLabel = nullptr;
    ui::Button *m_foldButton = nullptr;
    JQXPictureGrid *m_imagesView = nullptr;
    ui::View *m_locView = nullptr;
    ui::ImageView *m_locationIcon = nullptr;
    ui::Label *m_locationLabel = nullptr;
    ui::View *m_toolsView = nullptr;
    QList<ui::Button *> m_tools;
    ui::View *m_toolTopLine = nullptr;
    ui::View *m_lineView = nullptr;
    ui::View *m_rowGap = nullptr;
    ui::View *m_bottomLine = nullptr;
};
