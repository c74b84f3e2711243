/*
 * Fills one tall view with an article's data and keeps its height equal to its content. createUI
 * makes the fixed elements, setDataModel writes the texts, adds the detail pictures and starts
 * their loads, and layoutSubviews stacks everything from top to bottom and resizes the view. When
 * a load ends, pictureEnded stores the picture's height, lays out again and reports it through the
 * block. Taps go through the same block as codes, so the page decides what they do; the share
 * button alone goes to the delegate.
 */
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "shop/data/ShopMoney.h"
#include "shop/goods/GoodsPageSupport.h"

#include <QFontMetricsF>
#include <QIcon>

namespace {

constexpr qreal kInitialHeight = 10000;
// Upper bound for measuring the title and for the description's height, so that a very long text
// cannot stretch the header without end.
constexpr qreal kMaxContentHeight = 5000;

ui::Label *makeLabel(QWidget *parent, const QString &name, qreal fontSize, const char *hex, int lines) {
    auto *label = new ui::Label(parent);
    label->setObjectName(name);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(Design::hex(hex));
    label->setNumberOfLines(lines);
    return label;
}

// Shown while a picture loads, and also the source of the height reserved for it until the real
// size is known.
QPixmap placeholder() {
    return resourceImage(QStringLiteral("home_taste_placeholder"));
}

} // namespace

JQXHTTasteDetailHeaaderView::JQXHTTasteDetailHeaaderView(const QRectF &frame, QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("tasteDetailHeaderView"));
    setFrame(frame);
    createUI();
    setBackgroundColor(Qt::white);
}

JQXHTTasteDetailHeaaderView::~JQXHTTasteDetailHeaaderView() = default;

// The header comes back without a parent: the caller has to put it into a view or delete it.
JQXHTTasteDetailHeaaderView *JQXHTTasteDetailHeaaderView::shareInstance() {
    return new JQXHTTasteDetailHeaaderView(QRectF(0, 0, ui::Screen::width(), kInitialHeight));
}

// Only makes and styles the elements; texts come in setDataModel and frames in layoutSubviews. The
// detail heading is left out on purpose of the layout, which takes its existence as the sign that
// data has arrived.
void JQXHTTasteDetailHeaaderView::createUI() {
    m_iconImageView = new ui::ImageView(this);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_titleLabel = makeLabel(this, QStringLiteral("titleLabel"), 15, "#333333", 0);
    m_soldoutImageView = new ui::ImageView(resourceImage(QStringLiteral("commodity_soldout")), this);
    m_soldoutImageView->setObjectName(QStringLiteral("soldoutImageView"));
    m_soldoutImageView->hide();
    m_contenLabel = makeLabel(this, QStringLiteral("contenLabel"), 13, "#666666", 0);
    m_line = new ui::View(this);
    m_line->setBackgroundColor(Design::hex("#cecece"));
    m_line->hide();
    m_share = new ui::Button(this);
    m_share->setObjectName(QStringLiteral("shareButton"));
    m_share->setImage(QIcon(resourceImage(QStringLiteral("share"))));
    QPointer<JQXHTTasteDetailHeaaderView> self(this);
    m_share->addAction([self] {
        if (self)
            self->shareBtnclick();
    });
    m_areaLabel = makeLabel(this, QStringLiteral("areaLabel"), 16, "#586b95", 0);
    m_areaLabel->setTextAlignment(Qt::AlignCenter);
    m_postLabel = makeLabel(this, QStringLiteral("postLabel"), 16, "#586b95", 1);

    // The price row and the buy button stand under the postage row: the page's bottom
    // bar stays disabled, so "立即抢购" is where buying starts.
    m_nowPriceLabel = makeLabel(this, QStringLiteral("nowPriceLabel"), 15, "#ed604f", 1);
    m_noteLabel = makeLabel(this, QStringLiteral("noteLabel"), 12, "#999999", 0);
    m_nowNumLabel = makeLabel(this, QStringLiteral("nowNumLabel"), 12, "#666666", 1);
    m_nowNumLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalNUmLabel = makeLabel(this, QStringLiteral("totalNUmLabel"), 12, "#666666", 1);
    m_progressView = new ui::ProgressView(this);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setCornerRadius(3);
    m_progressView->setProgressTintColor(Design::hex("#ed604f"));
    m_progressView->setTrackTintColor(Design::hex("#cecece"));
    m_buyBtn = new ui::Button(QStringLiteral("立即抢购"), this);
    m_buyBtn->setObjectName(QStringLiteral("buyButton"));
    m_buyBtn->setTitleColor(Qt::white);
    m_buyBtn->setBackgroundColor(Design::hex("#ed604f"));
    m_buyBtn->setCornerRadius(5);
    m_buyBtn->addAction([self] {
        if (self)
            self->pay();
    });
    m_share->hide();

    // Goods sold in groups offer their group under the price: the road to a group buy.
    m_groupPriceLabel = makeLabel(this, QStringLiteral("groupPriceLabel"), 13, "#ed604f", 1);
    m_groupBuyBtn = new ui::Button(QStringLiteral("去拼团"), this);
    m_groupBuyBtn->setObjectName(QStringLiteral("groupBuyButton"));
    m_groupBuyBtn->setTitleColor(Design::hex("#ed604f"));
    m_groupBuyBtn->setBackgroundColor(Qt::white);
    m_groupBuyBtn->setBorder(1, Design::hex("#ed604f"));
    m_groupBuyBtn->setCornerRadius(5);
    m_groupBuyBtn->addAction([self] {
        if (self)
            self->report(kGroupBuyCode);
    });
    // Hidden until setDataModel finds a group size above 1; layoutPriceRow keeps no room for the
    // group row while its button is hidden.
    m_groupPriceLabel->hide();
    m_groupBuyBtn->hide();

    m_bottomView = new ui::View(this);
    m_bottomView->setObjectName(QStringLiteral("bandView"));
    m_bottomView->setBackgroundColor(Design::hex("#f1f0f6"));
}

// Texts, the measured description height and the visibilities come first because the layout reads
// them; the picture loads come last because their ends trigger new layouts.
void JQXHTTasteDetailHeaaderView::setDataModel(const JQXTasteDetailModel &dataModel) {
    m_dataModel = dataModel;
    m_postLabel->setText(QStringLiteral("快递：0.00"));
    m_areaLabel->setText(QStringLiteral("四川凉山"));
    m_model = dataModel.product;
    m_iconImageView->setImageUrl(goods_page::imageAddress(m_model.pic), placeholder());
    m_titleLabel->setText(m_model.title);
    m_contenLabel->setText(m_model.content);
    // One size above the label's own font, so the description never lacks room.
    QFont measure = ui::Font::systemFont(14);
    // Measured at the header's width less the 10-point margins, which is the label's width in
    // layoutSubviews as long as the header is as wide as the screen.
    const QRectF needed = QFontMetricsF(measure).boundingRect(QRectF(0, 0, width() - 20, kMaxContentHeight),
                                                              Qt::TextWordWrap, m_model.content);
    // Rounded up so the last line is not cut: 61.2 gives 62.
    m_contentHeight = std::min(kMaxContentHeight, std::ceil(needed.height()));

    // Reading into cents and formatting again evens out the service's texts: "9.9" shows as
    // "￥9.90", and a text without a number as "￥0.00".
    const qint64 pref = ShopMoney::cents(m_model.pref_price);
    m_nowPriceLabel->setText(ShopMoney::fullWidthYen(pref));
    m_noteLabel->setAttributedText(
        goods_page::struckThrough(ShopMoney::fullWidthYen(ShopMoney::cents(m_model.price)), Design::hex("#999999")));
    m_nowNumLabel->setText(QStringLiteral("已售 %1%").arg(m_model.sale_percent));
    // The bar wants a fraction: "45" gives 0.45. A text that is no plain number, "45%" included,
    // reads as 0 and leaves the bar empty.
    m_progressView->setProgress(m_model.sale_percent.trimmed().toFloat() / 100.0f);
    m_totalNUmLabel->setText(QStringLiteral("限购量：%1").arg(m_model.num));
    // A group of one is no group: "2" shows the offer, while "1", an empty text or a word, which
    // reads as 0, hides it.
    const bool grouped = m_model.group_num.trimmed().toInt() > 1;
    m_groupPriceLabel->setText(
        QStringLiteral("%1人团 %2")
            .arg(m_model.group_num.trimmed(), ShopMoney::fullWidthYen(ShopMoney::cents(m_model.group_price))));
    m_groupPriceLabel->setVisible(grouped);
    // Has to be settled before layoutSubviews below, which decides by this button whether the
    // price block has two rows or three.
    m_groupBuyBtn->setVisible(grouped);

    m_soldoutImageView->setVisible(m_model.isSoldOut());

    // Made once and reused by later calls; from here on layoutSubviews also places the detail
    // section.
    if (!m_heading) {
        m_heading = makeLabel(this, QStringLiteral("detailHeadingLabel"), 15, "#333333", 1);
        m_heading->setText(QStringLiteral("商品详情"));
        m_hairline = new ui::View(this);
        m_hairline->setBackgroundColor(Design::hex("#cecece"));
        // Made after the header went on screen: shown by hand, as the pictures below.
        m_heading->show();
        m_hairline->show();
    }
    const QSize blank = placeholder().size();
    // Details are appended, so the new ones begin after those already there: with two present,
    // picture 0 of this answer is m_details[2].
    const int first = int(m_details.size());
    for (int i = 0; i < dataModel.PicList.size(); ++i) {
        Detail detail;
        detail.caption = makeLabel(this, QStringLiteral("captionLabel"), 13, "#666666", 1);
        detail.caption->setText(dataModel.PicList.at(i).descriptionText);
        detail.picture = new ui::ImageView(placeholder(), this);
        detail.picture->setObjectName(QStringLiteral("detailPictureImageView"));
        // The tag is the code that tap reports: picture 0 gets 3 and picture 2 gets 5, clear of
        // the two buying codes.
        detail.picture->setProperty("tag", kPictureCodeBase + i);
        QPointer<JQXHTTasteDetailHeaaderView> self(this);
        QPointer<ui::ImageView> picture(detail.picture);
        detail.picture->setTapAction([self, picture] {
            if (self && picture)
                self->tap(picture);
        });
        detail.height = pictureHeight(blank);
        detail.caption->show();
        detail.picture->show();
        m_details.append(detail);
    }
    // The list is complete and laid out before a load starts, so even a load that ends at once
    // finds its entry. This is why the loads have a loop of their own.
    layoutSubviews();
    for (int i = 0; i < dataModel.PicList.size(); ++i) {
        const int index = first + i;
        QPointer<JQXHTTasteDetailHeaaderView> self(this);
        // The action keeps the index and not a reference into m_details, since the list may move
        // its elements when it grows.
        m_details[index].picture->setImageUrl(goods_page::imageAddress(dataModel.PicList.at(i).pic), placeholder(),
                                              [self, index](bool) {
                                                  if (self)
                                                      self->pictureEnded(index);
                                              });
    }
}

// The height at which a picture fills the width between the margins without distortion. On a
// screen 320 wide, 600 by 300 gives ratio 2 and height 150; an empty size gives ratio 1 and height
// 300.
qreal JQXHTTasteDetailHeaaderView::pictureHeight(const QSize &image) {
    // Single precision, as the phone computes it; a flat or empty picture counts as square.
    const float h = image.height() == 0 ? 1.0f : float(image.height());
    float ratio = float(image.width()) / h;
    if (ratio == 0.0f)
        ratio = 1.0f;
    return (ui::Screen::width() - 20) / qreal(ratio);
}

// The load's success flag is not used: the height follows the image that the view holds now, or
// the placeholder's size when it holds none.
void JQXHTTasteDetailHeaaderView::pictureEnded(int index) {
    if (index < 0 || index >= m_details.size() || !m_details[index].picture)
        return;
    const QPixmap shown = m_details[index].picture->image();
    m_details[index].height = pictureHeight(shown.isNull() ? placeholder().size() : shown.size());
    // Laid out first, so the page reads the new height when it hears of it.
    layoutSubviews();
    report(kHeightChangedCode);
}

QList<ui::ImageView *> JQXHTTasteDetailHeaaderView::pictureViews() const {
    QList<ui::ImageView *> views;
    for (const Detail &d : m_details)
        views << d.picture.data();
    return views;
}

// Works strictly downwards, most frames starting from the one above, so the order of the steps
// matters. The description's height is the one stored by setDataModel and is 0 before that call.
void JQXHTTasteDetailHeaaderView::layoutSubviews() {
    const qreal w = ui::Screen::width();
    m_iconImageView->setFrame(QRectF(0, 0, w, w));
    const qreal inner = w - 20;
    const qreal titleHeight = m_titleLabel->sizeThatFits(QSizeF(inner, kMaxContentHeight)).height();
    m_titleLabel->setFrame(QRectF(10, w + 20, inner, titleHeight));
    const QSize stamp = m_soldoutImageView->image().size();
    // The stamp's lower edge lies 22.5 below the title's top, so it reaches up over the picture.
    // On a screen 320 wide the title starts at 340, and a stamp 60 high runs from 302.5 to 362.5.
    m_soldoutImageView->setFrame(
        QRectF(10, m_titleLabel->frame().top() + 22.5 - stamp.height(), stamp.width(), stamp.height()));
    m_contenLabel->setFrame(QRectF(10, m_titleLabel->frame().bottom(), inner, m_contentHeight));
    m_line->setFrame(QRectF(10, m_contenLabel->frame().bottom() - 5 - 0.5, inner, 0.5));
    m_postLabel->setFrame(QRectF(10, m_contenLabel->frame().bottom(), w / 2.0 - 10, Design::s(20)));
    // The label shrinks to its text so that its right edge can stand on the 10-point margin.
    const qreal areaWidth = m_areaLabel->sizeThatFits(QSizeF(w, Design::s(20))).width();
    m_areaLabel->setFrame(QRectF(w - 10 - areaWidth, m_postLabel->frame().top(), areaWidth, Design::s(20)));
    const qreal priceBottom = layoutPriceRow(m_postLabel->frame().bottom() + Design::s(10));
    m_bottomView->setFrame(QRectF(0, priceBottom + Design::s(10), w, Design::s(20)));

    // Without data the header ends here, with the grey band.
    qreal bottom = m_bottomView->frame().bottom();
    if (m_heading) {
        const QSizeF heading = m_heading->sizeThatFits(QSizeF(w, 100));
        m_heading->setFrame(QRectF((w - heading.width()) / 2.0, bottom + 10, heading.width(), heading.height()));
        m_hairline->setFrame(QRectF(10, m_heading->frame().bottom() + 10, inner, Design::s(0.5)));
        // The hairline's own frame rounds to whole points: keep the exact end.
        bottom = m_heading->frame().bottom() + 10 + Design::s(0.5);
        // Each pair adds three gaps and heights: from a bottom of 1000, a caption 16 high takes
        // 1010 to 1026 and a picture 150 high takes 1036 to 1186.
        for (const Detail &d : m_details) {
            const qreal line = d.caption->sizeThatFits(QSizeF(inner, 100)).height();
            d.caption->setFrame(QRectF(10, bottom + 10, inner, line));
            d.picture->setFrame(QRectF(10, d.caption->frame().bottom() + 10, inner, d.height));
            bottom = d.caption->frame().bottom() + 10 + d.height;
        }
    }
    // Rounded up so the last picture keeps its lower edge. This changes only the header's own
    // size; the table learns of it when the page sets the header again.
    resize(qRound(w), qCeil(bottom));
}

qreal JQXHTTasteDetailHeaaderView::layoutPriceRow(qreal top) {
    const qreal w = ui::Screen::width();
    constexpr qreal kBuyWidth = 90;
    constexpr qreal kBuyHeight = 30;
    constexpr qreal kBarWidth = 100;
    m_buyBtn->setFrame(QRectF(w - 10 - kBuyWidth, top, kBuyWidth, kBuyHeight));
    const QSizeF price = m_nowPriceLabel->sizeThatFits(QSizeF(w, kBuyHeight));
    m_nowPriceLabel->setFrame(QRectF(10, top + (kBuyHeight - price.height()) / 2.0, price.width(), price.height()));
    const qreal noteLeft = m_nowPriceLabel->frame().right() + 8;
    // The old price may use what is left before the buy button. At 320 wide and a left edge of 98
    // that is 112, ending 10 short of the button at 220; the maximum keeps a long price from
    // making the width negative.
    const QSizeF note =
        m_noteLabel->sizeThatFits(QSizeF(std::max<qreal>(0, w - kBuyWidth - 20 - noteLeft), kBuyHeight));
    m_noteLabel->setFrame(QRectF(noteLeft, top + (kBuyHeight - note.height()) / 2.0, note.width(), note.height()));

    const qreal second = top + kBuyHeight + 8;
    const qreal line = m_nowNumLabel->sizeThatFits(QSizeF(w, 40)).height();
    m_progressView->setFrame(QRectF(10, second + (line - 6) / 2.0, kBarWidth, 6));
    const qreal soldWidth = m_nowNumLabel->sizeThatFits(QSizeF(w, line)).width();
    m_nowNumLabel->setFrame(QRectF(10 + kBarWidth + 8, second, soldWidth, line));
    const qreal totalLeft = m_nowNumLabel->frame().right() + 15;
    m_totalNUmLabel->setFrame(QRectF(totalLeft, second, std::max<qreal>(0, w - 10 - totalLeft), line));
    // isHidden tells what setVisible asked for; isVisible would also be false while the header
    // itself is not on screen, and the group row would lose its place.
    if (!m_groupBuyBtn || m_groupBuyBtn->isHidden())
        return second + line;
    // The group row, its button under "立即抢购".
    const qreal third = second + line + 8;
    m_groupBuyBtn->setFrame(QRectF(w - 10 - kBuyWidth, third, kBuyWidth, kBuyHeight));
    const QSizeF group = m_groupPriceLabel->sizeThatFits(QSizeF(w - kBuyWidth - 30, kBuyHeight));
    m_groupPriceLabel->setFrame(
        QRectF(10, third + (kBuyHeight - group.height()) / 2.0, w - kBuyWidth - 30, group.height()));
    return third + kBuyHeight;
}

// Without a block the code is dropped.
void JQXHTTasteDetailHeaaderView::report(int code) {
    if (m_block) {
        auto block = m_block; // the page may replace it meanwhile
        block(m_model, code);
    }
}

void JQXHTTasteDetailHeaaderView::tap(ui::ImageView *picture) {
    if (picture)
        report(picture->property("tag").toInt());
}

void JQXHTTasteDetailHeaaderView::pay() {
    report(kBuyCode);
}

void JQXHTTasteDetailHeaaderView::shareBtnclick() {
    // The delegate is held as a plain QObject, so the interface is looked up at the tap. A
    // delegate that has gone or does not implement it makes the tap do nothing.
    if (auto *delegate = dynamic_cast<JQXHTTasteDetailHeaaderViewDelegate *>(m_delegate.data()))
        delegate->shoutFriendsplay(this);
}
