#pragma once

#include "community/JQXIntroduceModel.h"
#include "community/JQXPictureGrid.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <QList>

#include <functional>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One item of a community's introduction: a green heading with its kind, the text
// (folded to three lines when longer) and up to ten pictures, three to a row.
class JQXInteoduceCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXInteoduceCell");
    static constexpr int kMaxPictures = JQXPictureGrid::kMaxPictures;
    static constexpr int kFoldLines = 3;
    // The fold button's new state (the item's isOpen already follows it).
    using OpenBlock = std::function<void(bool open, const ui::IndexPath &, const JQXIntroduceModel &)>;
    // A picture: its index among the item's pictures.
    using ImageBlock = std::function<void(int index, const ui::IndexPath &, const JQXIntroduceModel &)>;

    explicit JQXInteoduceCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setModel(const JQXIntroduceModel &item);
    const JQXIntroduceModel &model() const { return m_model; }
    void setIndexPath(const ui::IndexPath &path) { m_indexPath = path; }
    ui::IndexPath indexPath() const { return m_indexPath; }
    void setClickopenBtnBlock(OpenBlock block) { m_openBlock = std::move(block); }
    void setClickImageBtnBlock(ImageBlock block) { m_imageBlock = std::move(block); }

    void layoutSubviews() override;
    void openClick();

    ui::Label *topic() const { return m_topic; }
    ui::Label *contentLabel() const { return m_contentLabel; }
    ui::Button *button() const { return m_button; }
    ui::View *imagesView() const { return m_imagesView; }
    QList<ui::ImageView *> imageBtns() const { return m_imagesView->pictureViews(); }
    int contentLines() const { return m_lines; }

private:
    JQXIntroduceModel m_model;
    ui::IndexPath m_indexPath;
    OpenBlock m_openBlock;
    ImageBlock m_imageBlock;
    int m_lines = 0;

    ui::View *m_sectionView = nullptr;
    ui::View *m_tip = nullptr;
    ui::Label *m_topic = nullptr;
    ui::Label *m_contentLabel = nullptr;
    ui::Button *m_button = nullptr;
    JQXPictureGrid *m_imagesView = nullptr;
};
