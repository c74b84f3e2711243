/*
 * A table cell that shows a titled section with text and a picture grid, folding long text.
 * setModel fills the views and lays them out from top to bottom, each part placed by the one above
 * it. A tap on the fold button flips the state and passes it, like a tap on a picture, to a block
 * set by the cell's user.
 */
#include "community/JQXInteoduceCell.h"

#include "community/JQXPictureUrl.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXTextLines.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

// The style passed in is ignored; the base is given Default. Both actions capture this plainly, as
// button and grid are children of the cell's content view.
JQXInteoduceCell::JQXInteoduceCell(Style, const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_sectionView = new ui::View(content);
    m_sectionView->setBackgroundColor(Design::hex("#09ba07"));
    m_tip = new ui::View(m_sectionView);
    m_tip->setBackgroundColor(Qt::white);
    m_tip->setCornerRadius(Design::s(3));
    m_topic = new ui::Label(content);
    m_topic->setObjectName(QStringLiteral("topicLabel"));
    m_topic->setFont(ui::Font::systemFont(18));
    m_topic->setTextColor(Qt::white);
    m_contentLabel = new ui::Label(content);
    m_contentLabel->setObjectName(QStringLiteral("introduceContentLabel"));
    m_contentLabel->setFont(ui::Font::systemFont(16));
    m_contentLabel->setTextColor(Qt::black);
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_button = Makers::foldButton(content, QStringLiteral("introduceFoldButton"));
    m_button->addAction([this] { openClick(); });
    m_imagesView = new JQXPictureGrid(QStringLiteral("introducePictureImageView"), content);
    m_imagesView->setTapAction([this](int i) {
        if (m_imageBlock)
            m_imageBlock(i, m_indexPath, m_model);
    });
}

// The model and the picture addresses go in before the layout, which measures the text and places
// the grid from them.
void JQXInteoduceCell::setModel(const JQXIntroduceModel &item) {
    m_model = item;
    m_topic->setText(item.typenamed);
    m_contentLabel->setText(item.content);
    m_button->setSelected(item.isOpen);
    m_imagesView->setUrls(JQXPictureUrl::urls(item.pic));
    layoutSubviews();
}

void JQXInteoduceCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = ui::Screen::width();
    const qreal heading = Design::s(40);
    m_sectionView->setFrame(QRectF(0, 0, w, heading));
    m_tip->setFrame(QRectF(Design::s(10), (heading - Design::s(15)) / 2, Design::s(6), Design::s(15)));
    const qreal topicX = Design::s(10) + Design::s(6) + Design::s(10);
    m_topic->setFrame(QRectF(topicX, (heading - Design::s(30)) / 2, w - Design::s(20) - topicX, Design::s(30)));

    // Lines are counted in the label's own font at its own width, so the fold agrees
    // with what shows: longer than three lines folds to three.
    const qreal width = w - Design::s(20);
    const QString &text = m_model.content;
    m_lines = JQXTextLines::count(text, m_contentLabel->font(), width);
    const bool folds = m_lines > kFoldLines;
    // Zero stands for no limit. Five lines folded give 3, the same five opened give 0, and two
    // lines give 0 because nothing needs folding.
    const int shown = folds && !m_model.isOpen ? kFoldLines : 0;
    const qreal textH = std::ceil(JQXTextLines::height(text, m_contentLabel->font(), width, shown));
    m_contentLabel->setNumberOfLines(shown);
    m_contentLabel->setFrame(QRectF(10, Design::s(55), width, textH));
    qreal picturesTop = 0;
    // Depends on the length of the text, not on isOpen, so opened text keeps the button that folds
    // it again.
    if (folds) {
        m_button->setFrame(QRectF(0, m_contentLabel->frame().bottom() + Design::s(5), 50, Design::s(20)));
        m_button->show();
        picturesTop = m_button->frame().bottom() + Design::s(5);
    } else {
        m_button->hide();
        picturesTop = m_contentLabel->frame().bottom() + Design::s(10);
    }

    m_imagesView->layoutAt(picturesTop);
}

// Without a block the tap changes nothing. The state is flipped in the cell's own copy of the
// model, so the block's receiver must keep it, or the next setModel brings the old one back. No
// layout happens here; the text changes height at the next one.
void JQXInteoduceCell::openClick() {
    if (!m_openBlock)
        return;
    m_button->setSelected(!m_button->isSelected());
    m_model.isOpen = m_button->isSelected();
    m_openBlock(m_model.isOpen, m_indexPath, m_model);
}
