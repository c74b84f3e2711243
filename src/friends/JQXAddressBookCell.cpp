/*
 * Builds and lays out a friend row in one of two arrangements: plain, or with a check button once
 * stupSelectBtn has run. Picture and name are made in the constructor, the two lines on first use
 * or at the latest in the first layout. The line styles are stored apart from the line views, so
 * each layout can work out the line frames again from the current width.
 */
#include "friends/JQXAddressBookCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {
constexpr qreal kLineHeight = 0.5;
}

JQXAddressBookCell::JQXAddressBookCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent) {
    contentView()->setBackgroundColor(Qt::white);
    initViews();
}

void JQXAddressBookCell::initViews() {
    m_logoImgView = new ui::ImageView(contentView());
    m_logoImgView->setObjectName(QStringLiteral("logoImageView"));
    m_logoImgView->setCornerRadius(Design::s(5));
    m_nameLabel = new ui::Label(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(14));
    m_nameLabel->setTextColor(Qt::black);
    m_nameLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The stored style is applied as soon as the line is made, so with the default style 2 a fresh top
// line is hidden.
ui::View *JQXAddressBookCell::topLine() {
    if (!m_topLine) {
        m_topLine = new ui::View(contentView());
        m_topLine->setObjectName(QStringLiteral("topLineView"));
        QColor grey(Qt::gray);
        grey.setAlphaF(0.4);
        m_topLine->setBackgroundColor(grey);
        m_topLine->setFrame(QRectF(0, 0, contentView()->width(), kLineHeight));
        applyStyle(m_topLine, m_topLineStyle);
    }
    return m_topLine;
}

ui::View *JQXAddressBookCell::bottomLine() {
    if (!m_bottomLine) {
        m_bottomLine = new ui::View(contentView());
        m_bottomLine->setObjectName(QStringLiteral("bottomLineView"));
        QColor grey(Qt::gray);
        grey.setAlphaF(0.4);
        m_bottomLine->setBackgroundColor(grey);
        m_bottomLine->setFrame(QRectF(0, contentView()->height() - kLineHeight, contentView()->width(), kLineHeight));
        applyStyle(m_bottomLine, m_bottomLineStyle);
    }
    return m_bottomLine;
}

void JQXAddressBookCell::setModel(const JQXAddressBookModel &model) {
    m_model = model;
    m_logoImgView->setImageUrl(QUrl(model.pic), avatarPlaceholder());
    m_nameLabel->setText(model.nickName);
}

// The style is stored first because topLine() may create the line here and then applies the stored
// value.
void JQXAddressBookCell::setTopLineStyle(int style) {
    m_topLineStyle = style;
    applyStyle(topLine(), style);
}

void JQXAddressBookCell::setBottomLineStyle(int style) {
    m_bottomLineStyle = style;
    applyStyle(bottomLine(), style);
}

// The style decides x, width and visibility, while y is kept from the current frame, so the caller
// has to place the line vertically. With leftFreeSpace 12 and a width of 300, style 0 gives x 12
// and width 288.
void JQXAddressBookCell::applyStyle(ui::View *line, int style) {
    const qreal width = contentView()->width();
    const QRectF f = line->frame();
    switch (style) {
    case 0:
        line->setFrame(QRectF(m_leftFreeSpace, f.y(), width - m_leftFreeSpace, kLineHeight));
        line->setVisible(true);
        break;
    case 1:
        line->setFrame(QRectF(0, f.y(), width, kLineHeight));
        line->setVisible(true);
        break;
    case 2:
        line->setVisible(false);
        break;
    default:
        break; // stored only
    }
}

// Call it before setModel: picture and name are deleted and made anew without the model's content,
// and pointers taken earlier from logoImgView() or nameLabel() no longer hold. The font is set
// after initViews, which would put it back to 14. The button must exist before layoutSubviews,
// which uses it once m_checkLayout is true.
void JQXAddressBookCell::stupSelectBtn() {
    m_checkLayout = true;
    delete m_logoImgView;
    delete m_nameLabel;
    m_selectBtn = new ui::Button(contentView());
    m_selectBtn->setObjectName(QStringLiteral("selectButton"));
    m_selectBtn->setImage(QIcon(resourceImage(QStringLiteral("联系人未选中"))), ui::Control::State::Normal);
    m_selectBtn->setImage(QIcon(resourceImage(QStringLiteral("联系人选中"))), ui::Control::State::Selected);
    QPointer<JQXAddressBookCell> weak(this);
    m_selectBtn->addAction([weak] {
        if (weak)
            weak->clickSelectBtn();
    });
    initViews();
    m_nameLabel->setFont(ui::Font::systemFont(17));
    layoutSubviews();
}

void JQXAddressBookCell::clickSelectBtn() {
    if (!m_selectBtn)
        return;
    // The button flips before the block runs, so the block reads the new state from it; the model
    // itself is not changed here.
    m_selectBtn->setSelected(!m_selectBtn->isSelected());
    if (m_clickSelectBtnBlock)
        m_clickSelectBtnBlock(m_model, m_selectBtn);
}

void JQXAddressBookCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    if (m_checkLayout) {
        m_selectBtn->setFrame(QRectF(0, 0, h / 2, h));
        const qreal side = Design::s(60);
        m_logoImgView->setFrame(QRectF(h / 2, (h - side) / 2, side, side));
    } else {
        // In a row 60 high the picture is 45 square at x 10 and y 7.5, and the name starts 20 to
        // the right of it.
        const qreal side = h * 0.75;
        m_logoImgView->setFrame(QRectF(10, (h - side) / 2, side, side));
    }
    const qreal left = m_logoImgView->frame().right() + 20;
    m_nameLabel->setFrame(QRectF(left, h / 4, qMax<qreal>(0, w - left), h / 2));
    if (m_topLine) {
        m_topLine->setFrame(QRectF(m_topLine->frame().x(), 0, m_topLine->width(), kLineHeight));
        applyStyle(m_topLine, m_topLineStyle);
    }
    bottomLine()->setFrame(QRectF(m_bottomLine->frame().x(), h - kLineHeight, m_bottomLine->width(), kLineHeight));
    applyStyle(m_bottomLine, m_bottomLineStyle);
    topLine();
    applyStyle(m_topLine, m_topLineStyle);
}
