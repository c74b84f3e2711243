/*
 * Builds the parts of a box's page: a header with company, foldable text and captioned pictures,
 * the sign-up form, an icon-and-text row and a footer of contact lines. All are laid out by hand
 * from top to bottom, each frame starting from the one above, so a change of text or picture has
 * to be followed by layoutSubviews. The header and footer also set their own height from the
 * result, and a flag stops the resize this causes from starting the layout again. Presses leave
 * through blocks that the owner sets; requests and checks are left to it.
 */
#include "treasure/JQXBoxInfoViews.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Font.h"
#include "treasure/JQXBoxRules.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>

namespace {

const QColor kLinkBlue = Design::hex("#586b95");

ui::Label *blueLabel(QWidget *parent, const QString &name, qreal size) {
    auto *l = new ui::Label(parent);
    l->setObjectName(name);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(kLinkBlue);
    return l;
}

ui::View *line(QWidget *parent, const QColor &color) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(color);
    return v;
}

// The height the text needs when wrapped at this width; 1e7 stands for no limit on the height.
qreal textHeight(const QString &text, const QFont &font, qreal width) {
    return NSStringValidation::contentSizeWithText(text, font, QSizeF(width, 1e7)).height();
}

} // namespace

// The header

JQXBoxInfoHeaderView *JQXBoxInfoHeaderView::shareInstance() {
    // Makes a new header on each call, unlike the footer's method of the same name, and has no
    // parent to give it. The huge height is provisional: layoutSubviews replaces it with that of
    // the content.
    return new JQXBoxInfoHeaderView(QRectF(0, 0, ui::Screen::width(), 1000000));
}

JQXBoxInfoHeaderView::JQXBoxInfoHeaderView(const QRectF &frame, QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("boxInfoHeaderView"));
    setBackgroundColor(Qt::white);
    // The children come before setFrame, because a resize leads to layoutSubviews, which uses them
    // unchecked.
    createUI();
    setFrame(frame);
}

void JQXBoxInfoHeaderView::createUI() {
    m_companyView = new ui::View(this);
    m_logoImgView = new ui::ImageView(m_companyView);
    m_logoImgView->setObjectName(QStringLiteral("logoImgView"));
    m_logoImgView->setCornerRadius(5);
    m_companyLabel = blueLabel(m_companyView, QStringLiteral("companyLabel"), 16);
    m_lineView = line(this, QColor(229, 229, 229));
    m_contentLabel = new ui::Label(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setFont(ui::Font::systemFont(13));
    // Folded at first; noteBtn switches between 3 lines and 0, which means no limit.
    m_contentLabel->setNumberOfLines(3);
    m_noteBtn = new ui::Button(this);
    m_noteBtn->setObjectName(QStringLiteral("noteButton"));
    m_noteBtn->setTitle(QStringLiteral("全文"));
    m_noteBtn->setTitle(QStringLiteral("收起"), ui::Control::State::Selected);
    m_noteBtn->setTitleColor(kLinkBlue);
    m_noteBtn->setTitleColor(kLinkBlue, ui::Control::State::Selected);
    m_noteBtn->setFont(ui::Font::systemFont(13));
    m_noteBtn->addAction([this] { noteBtn(); });
    m_noteBtn->hide();
    m_upView = m_contentLabel;
}

// Expects a fresh header: pictures and captions are added to the lists, not replaced, and the tags
// start at 3 each time. The controller makes a new header for each detail.
void JQXBoxInfoHeaderView::setModel(const JQXBoxInfoModel &model) {
    m_model = model;
    m_logoImgView->setImageUrl(Design::imageUrl(model.storePic), resourceImage(QStringLiteral("login_logo")));
    m_companyLabel->setText(model.title);
    m_contentLabel->setText(model.content);
    const QFont font = m_contentLabel->font();
    // Measured at the label's own width, the screen less 10 on each side. With a line spacing of
    // 18, a text 90 high gives 5 lines and shows the button, while 54 gives 3 and needs none.
    const int lines =
        int(textHeight(model.content, font, ui::Screen::width() - 20) / QFontMetricsF(font).lineSpacing());
    m_noteBtn->setVisible(lines > 3);
    m_upView = lines > 3 ? static_cast<QWidget *>(m_noteBtn) : m_contentLabel;

    const QPixmap placeholder = resourceImage(QStringLiteral("orderCenter_placeHolder"));
    const qreal width = ui::Screen::width() - 20;
    // Height that keeps the picture's proportions at the content width: on a 375 screen the width
    // is 355, so a 600 by 300 picture becomes 177.5 high. A missing picture gives 0 and avoids the
    // division by zero.
    const auto heightOf = [width](const QPixmap &p) {
        return p.isNull() || p.height() == 0 ? 0.0 : width / (float(p.width()) / float(p.height()));
    };
    for (qsizetype i = 0; i < model.advertisingPics.size(); ++i) {
        auto *picture = new ui::ImageView(placeholder, this);
        picture->setObjectName(QStringLiteral("advPictureView"));
        picture->setProperty("tag", int(3 + i));
        picture->show();
        m_pictures << picture;
        // Stands in until the load ends. A missing placeholder has no size, so qMax keeps the
        // divisor at 1 and the height comes out as 0.
        m_pictureHeights << ui::Screen::width() * placeholder.height() / qMax(1, placeholder.width());
        ui::Label *caption = blueLabel(this, QStringLiteral("captionLabel"), 13);
        caption->setNumberOfLines(0);
        caption->setText(model.advertisingPics[i].content);
        caption->show();
        m_captions << caption;
        m_upView = caption;
    }
    // Loading starts only after every picture has its caption and height, because layoutSubviews
    // reads all three lists at the same index whenever a load ends.
    for (qsizetype i = 0; i < model.advertisingPics.size(); ++i) {
        QPointer<JQXBoxInfoHeaderView> self(this);
        // The first loop has just given this tag to a picture: index 0 has tag 3, index 1 has tag
        // 4.
        QPointer<ui::ImageView> picture(viewWithTag(int(3 + i)));
        picture->setImageUrl(Design::imageUrl(model.advertisingPics[i].pic), placeholder,
                             [self, picture, i, placeholder, heightOf](bool loaded) {
                                 // A load may end after the header or the picture is gone.
                                 if (!self || !picture)
                                     return;
                                 // A failed load falls back to the placeholder's proportions.
                                 // Either way the captions and pictures below move, so the whole
                                 // header is laid out again.
                                 self->m_pictureHeights[i] = heightOf(loaded ? picture->image() : placeholder);
                                 self->layoutSubviews();
                             });
    }
    layoutSubviews();
}

ui::ImageView *JQXBoxInfoHeaderView::viewWithTag(int tag) const {
    for (const auto &picture : m_pictures) {
        if (picture && picture->property("tag").toInt() == tag)
            return picture;
    }
    return nullptr;
}

void JQXBoxInfoHeaderView::noteBtn() {
    m_noteBtn->setSelected(!m_noteBtn->isSelected());
    m_contentLabel->setNumberOfLines(m_noteBtn->isSelected() ? 0 : 3);
    m_contentLabel->setText(m_model.content);
    // The layout comes before the block: the owner's table reads the header's new height when the
    // block runs.
    layoutSubviews();
    if (m_block)
        m_block();
}

// The height for the current fold state. With a line spacing of 18, a text needing 90 gets 54 when
// folded and 90 when open; one needing 36 gets 36 both ways.
qreal JQXBoxInfoHeaderView::contentHeight() const {
    const QFont font = m_contentLabel->font();
    const qreal full = textHeight(m_model.content, font, ui::Screen::width() - 20);
    if (m_contentLabel->numberOfLines() == 0)
        return full;
    return qMin(full, 3 * QFontMetricsF(font).lineSpacing());
}

void JQXBoxInfoHeaderView::layoutSubviews() {
    // setFrame at the end resizes this view, and resizeEvent calls back into here.
    if (m_laying)
        return;
    m_laying = true;
    const qreal w = ui::Screen::width();
    m_companyView->setFrame(QRectF(0, 0, w, 60));
    m_logoImgView->setFrame(QRectF(10, 10, 40, 40));
    // Dividing by 2.0 keeps the half point: 20.5, where integers would give 20.
    m_companyLabel->setFrame(QRectF(60, (60 - 19) / 2.0, w - 70, 19));
    m_lineView->setFrame(QRectF(0, 60, w, 0.5));
    m_contentLabel->setFrame(QRectF(10, 70, w - 20, contentHeight()));
    m_noteBtn->setFrame(QRectF(10, m_contentLabel->frame().bottom() + 5, 40, 20));
    // Asks about visibility relative to the header, since the header itself may not be on screen
    // yet. A hidden button leaves no gap.
    qreal y = (m_noteBtn->isVisibleTo(this) ? m_noteBtn->frame() : m_contentLabel->frame()).bottom();
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        // Each pair takes 10 above the picture and 10 between it and its caption. From y = 149, a
        // picture 177.5 high starts at 159, its caption at 346.5, and a caption 16 high moves y to
        // 362.5.
        y += 10;
        m_pictures[i]->setFrame(QRectF(10, y, w - 20, m_pictureHeights[i]));
        y += m_pictureHeights[i] + 10;
        const qreal captionHeight = textHeight(m_captions[i]->text(), m_captions[i]->font(), w - 20);
        m_captions[i]->setFrame(QRectF(10, y, w - 20, captionHeight));
        y += captionHeight;
    }
    // Leaves 10 under the last part, so 362.5 above gives a header 372.5 high.
    setFrame(QRectF(0, 0, w, y + 10));
    m_laying = false;
}

void JQXBoxInfoHeaderView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}

// The sign-up cell

JQXBoxInfoCell::JQXBoxInfoCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    createRegisterUI();
    setSelectionStyle(SelectionStyle::None);
}

void JQXBoxInfoCell::createRegisterUI() {
    m_title = blueLabel(contentView(), QStringLiteral("registerTitleLabel"), 15);
    m_title->setText(QStringLiteral("我要报名"));
    m_title->setTextAlignment(Qt::AlignCenter);
    m_nameLabel = blueLabel(contentView(), QStringLiteral("nameLabel"), 15);
    m_nameLabel->setText(QStringLiteral("姓名:"));
    m_telLabel = blueLabel(contentView(), QStringLiteral("telLabel"), 15);
    m_telLabel->setText(QStringLiteral("电话:"));
    const auto field = [this](const QString &name) {
        auto *f = new ui::TextField(contentView());
        f->setObjectName(name);
        f->setFont(ui::Font::systemFont(15));
        f->setTextColor(kLinkBlue);
        f->setCornerRadius(3);
        f->setBorder(2, Design::hex("0x999999"));
        // An empty view 5 wide, kept visible so the text doesn't touch the border.
        auto *inset = new ui::View;
        inset->resize(5, 5);
        f->setLeftView(inset, ui::TextField::ViewMode::Always);
        return f;
    };
    m_nameTf = field(QStringLiteral("nameTf"));
    m_telTf = field(QStringLiteral("telTf"));
    m_telTf->setKeyboardType(ui::TextField::KeyboardType::PhonePad);
    // The limit goes on the inner QLineEdit because the keyboard type alone doesn't restrict what
    // can be pasted or typed on a hardware keyboard.
    treasure::limitPhoneField(m_telTf->lineEdit());
    m_submit = new ui::Button(contentView());
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setTitle(QStringLiteral("提交"));
    m_submit->setTitleColor(Qt::white);
    m_submit->setFont(ui::Font::systemFont(15));
    m_submit->setBackgroundColor(Design::hex("#ed604f"));
    m_submit->setCornerRadius(5);
    m_submit->addAction([this] { click(); });
    setBottomView(m_submit);
}

void JQXBoxInfoCell::click() {
    // Hands over the texts as typed; the owner's signUp turns away empty ones. Without a block the
    // press does nothing.
    if (m_block)
        m_block(m_nameTf->text(), m_telTf->text());
}

void JQXBoxInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // The title and both labels share one font size, so one height serves all three. The name
    // label's width is used for the phone label too, which lines up the two fields.
    const qreal labelHeight = QFontMetricsF(m_title->font()).height();
    const qreal labelWidth = QFontMetricsF(m_nameLabel->font()).horizontalAdvance(m_nameLabel->text());
    m_title->setFrame(QRectF(0, 10, w, labelHeight));
    m_nameLabel->setFrame(QRectF(25, m_title->frame().bottom() + 20, labelWidth, labelHeight));
    const qreal fieldWidth = ui::Screen::width() - 60 - 34.33;
    // Half of 35 is 17.5, so the field is centred on its label although it is taller.
    m_nameTf->setFrame(
        QRectF(m_nameLabel->frame().right() + 10, m_nameLabel->frame().center().y() - 17.5, fieldWidth, 35));
    m_telLabel->setFrame(QRectF(25, m_nameLabel->frame().bottom() + 25, labelWidth, labelHeight));
    m_telTf->setFrame(
        QRectF(m_telLabel->frame().right() + 10, m_telLabel->frame().center().y() - 17.5, fieldWidth, 35));
    // Reaches from the labels' left edge to the fields' right edge. On a 375 screen the fields are
    // 280.67 wide; with a label width of 34 they run from 69 to 349.67, and the button is 324.67
    // wide.
    m_submit->setFrame(QRectF(25, m_telLabel->frame().bottom() + 20, m_nameTf->frame().right() - 25, 42));
}

// The information row

JQXBoxExtraInfoCel::JQXBoxExtraInfoCel(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_profileUrlImageView = new ui::ImageView(resourceImage(QStringLiteral("iconfont-dianhua-(11)")), contentView());
    m_profileUrlImageView->setObjectName(QStringLiteral("profileUrlImageView"));
    m_profileUrlImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_contentLabel = blueLabel(contentView(), QStringLiteral("contentLabel"), 13);
    m_contentLabel->setNumberOfLines(0);
    m_separator = line(contentView(), Design::hex("#cecece"));
    setBottomView(m_separator);
}

// The number passed last is ignored. The layout runs at once because the new text may wrap to
// another height.
void JQXBoxExtraInfoCel::getData(const QString &text, const QPixmap &icon, int) {
    m_profileUrlImageView->setImage(icon);
    m_contentLabel->setText(text);
    layoutSubviews();
}

void JQXBoxExtraInfoCel::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // The box stays that of the phone icon whatever picture it shows.
    const QSize box = resourceImage(QStringLiteral("iconfont-dianhua-(11)")).size();
    const qreal left = 10 + box.width() + 10;
    // The text gets the width right of the icon, less a margin of 10: an icon box 20 wide puts its
    // left edge at 40.
    const qreal textHeightNow = textHeight(m_contentLabel->text(), m_contentLabel->font(), w - left - 10);
    m_contentLabel->setFrame(QRectF(left, 10, w - left - 10, textHeightNow));
    m_separator->setFrame(QRectF(0, m_contentLabel->frame().bottom() + 10, w, 0.5));
    // The content view may not have its final height yet, so the icon is centred on whichever is
    // larger, that height or the one the text needs. For a text 16 high the separator ends at
    // 36.5, and a box 20 high then sits at 8.25.
    const qreal rowHeight = qMax(qreal(contentView()->height()), m_separator->frame().bottom());
    m_profileUrlImageView->setFrame(QRectF(10, (rowHeight - box.height()) / 2, box.width(), box.height()));
}

// The footer

JQXBoxInfoFooterView *JQXBoxInfoFooterView::shareInstance() {
    // One footer for all callers, remade after its parent has deleted it: the QPointer turns null
    // then, where a plain static pointer would dangle.
    static QPointer<JQXBoxInfoFooterView> footer;
    if (!footer)
        footer = new JQXBoxInfoFooterView(QRectF(0, 0, ui::Screen::width(), 100));
    return footer;
}

JQXBoxInfoFooterView::JQXBoxInfoFooterView(const QRectF &frame, QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("boxInfoFooterView"));
    setBackgroundColor(Qt::white);
    createUI();
    setFrame(frame);
}

void JQXBoxInfoFooterView::createUI() {
    const QColor grey = Design::hex("#cecece");
    const auto button = [this](const QString &name, const QString &title, const char *image) {
        auto *b = new ui::Button(this);
        b->setObjectName(name);
        b->setTitle(title);
        b->setTitleColor(kLinkBlue);
        b->setFont(ui::Font::systemFont(13));
        b->setImage(QIcon(resourceImage(QLatin1String(image))));
        // The layout takes these buttons' heights from the widgets, so each needs a size before
        // the first pass.
        b->sizeToFit();
        return b;
    };
    m_lineTop = line(this, grey);
    m_detailBtn = button(QStringLiteral("detailButton"), QStringLiteral("更多详情"), "iconfont-wenzhang-(1)");
    m_detailBtn->addAction([this] { more(); });
    m_lineMiddle = line(this, grey);
    m_telBtn = button(QStringLiteral("telButton"), QString(), "iconfont-dianhua-(11)");
    m_lineBottom = line(this, grey);
    m_addressBtn = button(QStringLiteral("addressButton"), QString(), "iconfont-daodian");
}

void JQXBoxInfoFooterView::setModel(const JQXBoxInfoModel &model) {
    m_model = model;
    // The two spaces keep the text off the icon.
    m_telBtn->setTitle(QStringLiteral("  %1").arg(model.tel));
    // Fitted again after the title changes and before the layout, which reads the button's width
    // and height.
    m_telBtn->sizeToFit();
    m_addressBtn->setTitle(QStringLiteral("  %1").arg(model.address));
    m_addressBtn->sizeToFit();
    m_detailShown = !model.link.toLower().remove(QStringLiteral("http://")).isEmpty();
    m_detailBtn->setVisible(m_detailShown);
    layoutSubviews();
}

void JQXBoxInfoFooterView::more() {
    if (m_block)
        m_block();
}

void JQXBoxInfoFooterView::layoutSubviews() {
    // Keeps the setFrame below, which resizes this view, from running the layout inside itself.
    if (m_laying)
        return;
    m_laying = true;
    const qreal w = ui::Screen::width();
    // Kept in points: the lines' half points add up where the widgets round.
    qreal y = 0;
    const qreal top = m_detailShown ? 0.5 : 0;
    m_lineTop->setFrame(QRectF(0, y, w, top));
    y += top;
    // When shown, the row ends at 51: a 0.5 line, 10, the 30 high button, 10 and another 0.5 line.
    // When hidden, y stays at 0 and the frames shrink to no height, so the phone line moves up.
    if (m_detailShown) {
        m_detailBtn->setFrame(QRectF(10, y + 10, w - 20, 30));
        y += 10 + 30 + 10;
        m_lineMiddle->setFrame(QRectF(0, y, w, 0.5));
        y += 0.5;
    } else {
        m_detailBtn->setFrame(QRectF(10, y, w - 20, 0));
        m_lineMiddle->setFrame(QRectF(0, y, w, 0));
    }
    y += 10;
    // Continuing with buttons 20 high and the detail row shown: the phone starts at 61, the line
    // at 91, the address at 101.5, and the footer is 131.5 high. Without that row it is 80.5.
    m_telBtn->setFrame(QRectF(10, y, m_telBtn->width(), m_telBtn->height()));
    y += m_telBtn->height() + 10;
    m_lineBottom->setFrame(QRectF(0, y, w, 0.5));
    y += 0.5 + 10;
    m_addressBtn->setFrame(QRectF(10, y, m_addressBtn->width(), m_addressBtn->height()));
    y += m_addressBtn->height();
    // Keeps the position its owner gave it and changes only the size; the header instead returns
    // to 0, 0.
    setFrame(QRectF(pos(), QSizeF(w, y + 10)));
    m_laying = false;
}

void JQXBoxInfoFooterView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}
