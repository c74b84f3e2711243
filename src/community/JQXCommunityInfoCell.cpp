/*
 * Builds every subview of a post row once in the constructor, then refills and repositions them
 * for each post. setModel copies the post, puts its texts and pictures into the views and runs
 * layoutSubviews, which stacks the parts from top to bottom by passing a running y from one layout
 * step to the next. The steps measure what the labels already hold and read m_model for the rest,
 * so both must be filled before layout. Rows are reused, so each step also hides or resets what
 * the previous post may have left showing. Taps hand the stored post and index path to the page's
 * callbacks.
 */
#include "community/JQXCommunityInfoCell.h"

#include "community/JQXPictureUrl.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXTextLines.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QIcon>

#include <algorithm>
#include <cmath>

namespace {

// Widths come from the screen and not from the content view, so layout gives the same result
// before the row has been placed in a table.
qreal W() {
    return ui::Screen::width();
}

const char *const kLinkBlue = "#586b95";
const char *const kRed = "#ed604f";
// Compared with type for the post's author and with source_type for the author of a quoted post.
const QString kAuthorTypeRed = QStringLiteral("110");
// Spaces that push the first line of an essence post clear of the 18 wide mark drawn over the
// label's top left corner.
const QString kEssencePad = QStringLiteral("     ");

// Escaping has to come first: done the other way round, the line break tags would be escaped too
// and show up as text.
QString html(const QString &text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

ui::View *line(QWidget *parent, const char *color) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(Design::hex(color));
    return v;
}

} // namespace

JQXCommunityInfoCell::JQXCommunityInfoCell(Style, const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    contentView()->setBackgroundColor(Design::hex("#f1f0f6"));
    QWidget *content = contentView();

    m_heardView = new ui::View(content);
    m_heardView->setBackgroundColor(Qt::white);
    m_avater = new ui::ImageView(m_heardView);
    m_avater->setObjectName(QStringLiteral("avatarImageView"));
    m_avater->setCornerRadius(Design::s(2.5));
    m_personBtn = new ui::Button(m_heardView);
    m_personBtn->setObjectName(QStringLiteral("personButton"));
    // The delegate is looked up at the moment of the tap, and the tap is ignored if there is none.
    m_personBtn->addAction([this] {
        if (auto *delegate = m_delegate.get())
            delegate->gotoPersonarea(m_model);
    });
    m_nameLabel = new ui::Label(m_heardView);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(17));
    m_rpBtn = new ui::Button(m_heardView);
    m_rpBtn->setObjectName(QStringLiteral("creditBadgeButton"));
    m_rpBtn->setFont(ui::Font::boldSystemFont(10));
    m_rpBtn->setTitleColor(Qt::white);
    m_rpBtn->setCornerRadius(4);
    // The badge takes no taps itself; m_creditArea, laid out from the same corner but taller,
    // takes them.
    m_rpBtn->setUserInteractionEnabled(false);
    m_dateLabel = new ui::Label(m_heardView);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->setFont(ui::Font::systemFont(14));
    m_dateLabel->setTextColor(Design::hex("#888888"));
    m_creditArea = new ui::Button(m_heardView);
    m_creditArea->setObjectName(QStringLiteral("creditButton"));
    m_creditArea->addAction([this] {
        if (m_creditBlock)
            m_creditBlock();
    });
    m_moreBtn = new ui::Button(m_heardView);
    m_moreBtn->setObjectName(QStringLiteral("moreButton"));
    m_moreBtn->setImage(QIcon(platform::Resources::imagePath(QStringLiteral("pushed"))));
    // The inset on the left moves the icon toward the right edge, while the whole 60 wide button
    // still takes taps.
    m_moreBtn->setContentEdgeInsets(QMargins(20, 0, 0, 0));
    m_moreBtn->addAction([this] {
        // The tag is the one layoutHeader worked out for the current post. The index path changes
        // only through setIndexPath, so a page that reuses the row must set it again along with
        // the model.
        if (m_moreBlock)
            m_moreBlock(m_moreBtn->tag(), m_indexPath, m_topicsmodel, m_model);
    });

    m_commentLabel = new ui::Label(content);
    m_commentLabel->setObjectName(QStringLiteral("commentLabel"));
    m_commentLabel->setFont(ui::Font::systemFont(16));
    m_commentLabel->setNumberOfLines(0);
    m_commentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These fill the margins left and right of a forward's comment, so that the white band runs
    // across the whole row over the grey background.
    for (auto &strip : m_commentStrips)
        strip = line(content, "#ffffff");

    m_contentLabel = new ui::Label(content);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setFont(ui::Font::systemFont(16));
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A child of the content label, so it moves and hides together with the text it marks.
    m_addLabel = new ui::Label(QStringLiteral("精"), m_contentLabel);
    m_addLabel->setObjectName(QStringLiteral("essenceLabel"));
    m_addLabel->setFont(ui::Font::boldSystemFont(14));
    m_addLabel->setTextColor(Design::hex(kRed));
    m_addLabel->setTextAlignment(Qt::AlignCenter);
    m_addLabel->setBorder(1, Design::hex(kRed));
    m_addLabel->setFrame(QRectF(0, 0, 18, 18));

    m_foldButton = Makers::foldButton(content, QStringLiteral("foldButton"));
    m_foldButton->addAction([this] { foldTapped(); });

    m_imagesView = new JQXPictureGrid(QStringLiteral("pictureImageView"), content);
    m_imagesView->setObjectName(QStringLiteral("imagesView"));
    m_imagesView->setTapAction([this](int i) {
        if (m_imageBlock)
            m_imageBlock(i, m_indexPath, m_model);
    });

    m_locView = new ui::View(content);
    m_locView->setBackgroundColor(Qt::white);
    m_locationIcon = new ui::ImageView(resourceImage(QStringLiteral("locationicon")), m_locView);
    m_locationLabel = new ui::Label(m_locView);
    m_locationLabel->setObjectName(QStringLiteral("locationLabel"));
    m_locationLabel->setFont(ui::Font::systemFont(14));
    m_locationLabel->setTextColor(Design::hex("#888888"));

    buildToolRow();
}

JQXCommunityInfoCell::~JQXCommunityInfoCell() = default;

void JQXCommunityInfoCell::buildToolRow() {
    QWidget *content = contentView();
    m_toolsView = new ui::View(content);
    m_toolsView->setBackgroundColor(Qt::white);
    const struct {
        int tag;
        const char *image;
        const char *name;
    } tools[] = {{kShareTag, "shop_transmit", "transmitButton"},
                 {kPraiseTag, "shop_praise", "supportButton"},
                 {kFlowerTag, "shop_sendFlower", "flowerButton"},
                 {kDetailTag, "comment", "commentButton"}};
    for (const auto &t : tools) {
        auto *b = new ui::Button(m_toolsView);
        b->setObjectName(QLatin1String(t.name));
        b->setTag(t.tag);
        b->setImage(QIcon(platform::Resources::imagePath(QLatin1String(t.image))));
        b->setImageSize(QSize(16, 16));
        b->setFont(ui::Font::systemFont(14));
        b->setTitleColor(Design::hex(kLinkBlue));
        // One handler shape serves all four buttons; the tag tells the page which one was tapped.
        b->addAction([this, b] {
            if (m_toolBlock)
                m_toolBlock(b->tag(), m_indexPath, m_model);
        });
        m_tools << b;
    }
    m_toolTopLine = line(content, "#d8d8d8");
    m_lineView = line(content, "#d8d8d8");
    m_rowGap = line(content, "#f1f0f6");
    m_bottomLine = line(content, "#d8d8d8");
}

void JQXCommunityInfoCell::setDelegate(JQXCommunityInfoCellDelegate *delegate) {
    m_delegate.set(delegate);
}

// Management rights are tested first, so a manager looking at their own post gets kManagerTag and
// not kOwnPostTag. The check for an empty viewer id keeps a viewer without an account from
// matching a post whose accountId is empty as well.
int JQXCommunityInfoCell::moreTagFor(const JQXCommunityInfoModel &post, const std::optional<JQXToppicsModel> &topics,
                                     const QString &viewerAccountId) {
    if (topics && topics->managesCommunity(post.community_id))
        return kManagerTag;
    if (!viewerAccountId.isEmpty() && post.accountId == viewerAccountId)
        return kOwnPostTag;
    return kOtherPostTag;
}

// The level arrives as text and is compared as a number: "2" gives #ff9402, and a level other than
// 1, 2 or 3 gets the dark grey.
QColor JQXCommunityInfoCell::creditColor(const QString &credit) {
    switch (json::int64(QJsonValue(credit))) {
    case 1:
        return Design::hex("#09ba07");
    case 2:
        return Design::hex("#ff9402");
    case 3:
        return Design::hex(kRed);
    default:
        return Design::hex("#515151");
    }
}

// Without topics, as in the one-argument overload, the manager tag can't be chosen for this row.
void JQXCommunityInfoCell::setModel(const JQXCommunityInfoModel &post, const std::optional<JQXToppicsModel> &topics) {
    m_model = post;
    m_topicsmodel = topics;
    m_nameLabel->setText(post.nickname);
    m_dateLabel->setText(post.create_time);
    m_avater->setImageUrl(JQXPictureUrl::urlFor(post.headpic), avatarPlaceholder());
    if (post.isForward()) {
        const QString color = post.source_type == kAuthorTypeRed ? QLatin1String(kRed) : QLatin1String(kLinkBlue);
        // Nickname and content are escaped because the label reads this string as markup. All
        // three values go into one arg call, which replaces the markers in a single pass; with
        // chained calls, a "%3" typed into a nickname would be taken for a marker.
        m_contentLabel->setAttributedText(QStringLiteral("<span style=\"color:%1\">@%2：</span>%3")
                                              .arg(color, html(post.source_nickname), html(post.content)));
    } else {
        m_contentLabel->setText(post.isEssence() ? kEssencePad + post.content : post.content);
    }
    // The fold state comes from the post, since a reused button still carries the state of the
    // row's last one.
    m_foldButton->setSelected(post.isOpen);
    m_commentLabel->setText(post.share_content);
    m_rpBtn->setTitle(post.credit_label_name);
    m_rpBtn->setBackgroundColor(creditColor(post.credit));
    m_rpBtn->setBorder(0.5, Qt::black);
    // An author without a credit title (a new user) has no badge, rather than an empty one.
    const bool badge = !post.credit_label_name.trimmed().isEmpty();
    m_rpBtn->setVisible(badge);
    // Hidden together with the badge, or an invisible area next to the name would go on taking
    // taps.
    m_creditArea->setVisible(badge);
    m_imagesView->setUrls(JQXPictureUrl::smallUrls(post.pics));
    // Run directly, so the frames and contentLines() already fit the new post when setModel
    // returns.
    layoutSubviews();
}

// For a forward the label holds markup, so the readable text is put together from the model again.
// For an own post the label's text is used, which includes the essence padding and so measures as
// wide as it is drawn.
QString JQXCommunityInfoCell::plainText() const {
    if (m_model.isForward())
        return QStringLiteral("@%1：%2").arg(m_model.source_nickname, m_model.content);
    return m_contentLabel->text();
}

// Answers null for an unknown tag. layoutTools uses the results unchecked, so the four tags it
// asks for must stay in buildToolRow's table.
ui::Button *JQXCommunityInfoCell::toolButton(int tag) const {
    for (auto *b : m_tools) {
        if (b->tag() == tag)
            return b;
    }
    return nullptr;
}

void JQXCommunityInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Hidden up front because only placeText shows it again, and only for a text long enough to
    // fold.
    m_foldButton->hide();
    qreal y = layoutHeader();
    y = m_model.isForward() ? layoutForward(y) : layoutOwnText(y);
    // The grid answers the height it used, which is added to y; the other steps answer the next y
    // itself.
    y += m_imagesView->layoutAt(y);
    y = layoutLocation(y);
    layoutTools(y);
}

qreal JQXCommunityInfoCell::layoutHeader() {
    const qreal headerH = Design::s(59);
    m_heardView->setFrame(QRectF(0, 0, W(), headerH));
    const QRectF avatar(Design::s(10), Design::s(12), Design::s(35), Design::s(35));
    m_avater->setFrame(avatar);
    m_personBtn->setFrame(avatar);
    m_personBtn->raise();

    const bool red = m_model.type == kAuthorTypeRed;
    m_nameLabel->setTextColor(Design::hex(red ? kRed : kLinkBlue));
    // The name as wide as its text, short of the badge after it and the more button.
    const qreal nameX = avatar.right() + Design::s(10);
    // What is left for the name after the more button, the badge and the gaps. With a scale of 1
    // and a screen 375 wide, nameX is 55 and the room is 375 - 10 - 60 - 10 - 49 - 10 - 55 = 181.
    // On a very narrow screen this could drop below zero, which the clamp's upper bound has to
    // rule out.
    const qreal room = W() - Design::s(10) - 60 - Design::s(10) - Design::s(49) - Design::s(10) - nameX;
    const qreal nameW = std::clamp<qreal>(m_nameLabel->sizeThatFits(QSizeF()).width(), 0, std::max<qreal>(0, room));
    m_nameLabel->setFrame(QRectF(nameX, Design::s(12), nameW, Design::s(18)));
    Makers::fitLineHeight(m_nameLabel);
    const qreal badgeX = m_nameLabel->frame().right() + Design::s(10);
    m_rpBtn->setFrame(QRectF(badgeX, Design::s(12), Design::s(49), Design::s(18)));
    const QSizeF date = m_dateLabel->sizeThatFits(QSizeF());
    // Set from the bottom up, so the date's lower edge lines up with the picture's whatever the
    // font's height.
    m_dateLabel->setFrame(
        QRectF(avatar.right() + Design::s(10), avatar.bottom() - date.height(), date.width(), date.height()));
    m_moreBtn->setFrame(QRectF(W() - Design::s(10) - 60, 0, 60, headerH));
    // After a long name the credit's tap area would reach under the more button, where
    // a tap meant for one could land on the other: it ends where the more button starts.
    const qreal creditW = std::min<qreal>(Design::s(100), m_moreBtn->frame().left() - badgeX);
    // With the same figures, a name of full width puts badgeX at 246 and the more button at 305,
    // so the area is 59 wide instead of 100.
    m_creditArea->setFrame(QRectF(badgeX, Design::s(12), std::max<qreal>(0, creditW), Design::s(40)));
    // Worked out on each layout from the account id read at that time, so after a change of
    // account the tag is right from the next layout on.
    m_moreBtn->setTag(moreTagFor(m_model, m_topicsmodel, JQXUserInfoManagerShared::sharedInstance().readAccountId()));
    m_creditArea->raise();
    // Raised last, so the more button ends up above the credit area.
    m_moreBtn->raise();
    return headerH;
}

// The offsets here repeat the header's 59, so a change of height in layoutHeader must be made here
// too. Without a comment the quote starts at 64, five below the header.
qreal JQXCommunityInfoCell::layoutForward(qreal y) {
    contentView()->setBackgroundColor(Design::hex("#f1f0f6"));
    m_addLabel->hide();
    const QString comment = m_commentLabel->text();
    if (comment.isEmpty()) {
        m_commentLabel->hide();
        for (auto *strip : m_commentStrips)
            strip->hide();
        y = Design::s(64);
    } else {
        // With a scale of 1 and a comment 40 high, the band runs from 59 to 105 and the quote
        // starts at 109, which leaves four of the grey background between them.
        const qreal c = std::ceil(JQXTextLines::height(comment, m_commentLabel->font(), W() - Design::s(20), 0));
        const QRectF band(Design::s(10), Design::s(59), W() - Design::s(20), c + Design::s(6));
        m_commentLabel->setFrame(band);
        m_commentLabel->setBackgroundColor(Qt::white);
        m_commentLabel->show();
        m_commentStrips[0]->setFrame(QRectF(0, band.top(), Design::s(10), band.height()));
        m_commentStrips[1]->setFrame(QRectF(W() - Design::s(10), band.top(), Design::s(10), band.height()));
        for (auto *strip : m_commentStrips)
            strip->show();
        y = Design::s(59) + c + Design::s(10);
    }
    return placeText(y, plainText());
}

qreal JQXCommunityInfoCell::layoutOwnText(qreal y) {
    contentView()->setBackgroundColor(Qt::white);
    m_commentLabel->hide();
    for (auto *strip : m_commentStrips)
        strip->hide();
    const QString text = plainText();
    m_addLabel->setVisible(m_model.isEssence());
    // An essence post with no content doesn't end up here: its label holds the padding spaces, so
    // the mark still has a line to sit on.
    if (text.isEmpty()) {
        // Reset so that contentLines() doesn't go on reporting the lines of the row's previous
        // post.
        m_contentLines = 0;
        m_contentLabel->hide();
        return y;
    }
    m_contentLabel->setTextColor(Design::hex(m_model.type == kAuthorTypeRed ? kRed : "#000000"));
    return placeText(y, text);
}

qreal JQXCommunityInfoCell::placeText(qreal y, const QString &text) {
    const qreal width = W() - Design::s(20);
    // A forward's quote is rich text, whose lines are measured as the label draws them.
    const bool rich = m_model.isForward();
    m_contentLines = rich ? m_contentLabel->lineCount(width) : JQXTextLines::count(text, m_contentLabel->font(), width);
    // A text of exactly three lines doesn't fold and gets no button. One of five lines does:
    // closed it shows three, open it shows all (0 means no limit), and the button stays in both
    // states so it can be closed again.
    const bool folds = m_contentLines > kFoldLines;
    const int shown = folds && !m_model.isOpen ? kFoldLines : 0;
    // Set before the height is taken, since for a quote the label itself is asked for its size.
    m_contentLabel->setNumberOfLines(shown);
    const qreal h = std::ceil(rich ? m_contentLabel->sizeThatFits(QSizeF(width, 0)).height()
                                   : JQXTextLines::height(text, m_contentLabel->font(), width, shown));
    m_contentLabel->setFrame(QRectF(Design::s(10), y, width, h));
    m_contentLabel->show();
    if (!folds)
        return y + h + Design::s(10);
    m_foldButton->setFrame(QRectF(0, y + h + Design::s(5), 50, Design::s(20)));
    m_foldButton->show();
    // The button's gap of 5 and its height of 20, plus another 5 below it.
    return y + h + Design::s(30);
}

qreal JQXCommunityInfoCell::layoutLocation(qreal y) {
    if (m_model.location.isEmpty()) {
        // Cleared as well as hidden, so locationLabel() doesn't keep the place of an earlier post.
        m_locationLabel->setText(QString());
        m_locView->hide();
        return y;
    }
    const qreal h = Design::s(30);
    m_locView->setFrame(QRectF(0, y, W(), h));
    const QSize icon = m_locationIcon->sizeHint();
    m_locationIcon->setFrame(QRectF(Design::s(10), (h - icon.height()) / 2, icon.width(), icon.height()));
    m_locationLabel->setText(m_model.location);
    m_locationLabel->setFrame(QRectF(Design::s(30), (h - 30) / 2, 150, 30));
    m_locView->show();
    return y + h;
}

// The counts are printed as the text the post carries. The leading spaces in the titles hold them
// off the icons.
void JQXCommunityInfoCell::layoutTools(qreal y) {
    const qreal h = Design::s(40);
    m_toolsView->setFrame(QRectF(0, y, W(), h));
    toolButton(kShareTag)->setTitle(QStringLiteral("  转发"));
    toolButton(kDetailTag)->setTitle(QStringLiteral("   %1").arg(m_model.replies_num));
    toolButton(kFlowerTag)->setTitle(QStringLiteral("   %1").arg(m_model.flowers_num));
    toolButton(kPraiseTag)->setTitle(QStringLiteral("   %1").arg(m_model.praise_num));
    const qreal buttonW = 65;
    toolButton(kShareTag)->setFrame(QRectF(10, 0, buttonW, h));
    // The right-hand buttons are placed backward from the screen's edge: at a width of 375 the
    // comment button starts at 304, the flower at 239 and the praise at 174, while share stays
    // alone at the left.
    const qreal commentX = W() - 6 - buttonW;
    toolButton(kDetailTag)->setFrame(QRectF(commentX, 0, buttonW, h));
    toolButton(kFlowerTag)->setFrame(QRectF(commentX - buttonW, 0, buttonW, h));
    toolButton(kPraiseTag)->setFrame(QRectF(commentX - 2 * buttonW, 0, buttonW, h));

    m_toolTopLine->setFrame(QRectF(0, y, W(), 0.5));
    m_lineView->setFrame(QRectF(0, y + h, W(), 0.5));
    m_rowGap->setFrame(QRectF(0, y + h + 0.5, W(), Design::s(10)));
    // The lowest strip, which sets the row's height: with a scale of 1 and the tools at 200, it
    // ends at 200 + 40 + 0.5 + 10 + 0.5 = 251.
    m_bottomLine->setFrame(QRectF(0, y + h + 0.5 + Design::s(10), W(), 0.5));
    m_toolTopLine->raise();
}

void JQXCommunityInfoCell::foldTapped() {
    // With no callback the button keeps its state, because nobody would give the row its new
    // height.
    if (!m_openBlock)
        return;
    m_foldButton->setSelected(!m_foldButton->isSelected());
    // This changes only the row's own copy of the post. The page must keep the value it is handed,
    // or the next setModel with its old post folds the text back.
    m_model.isOpen = m_foldButton->isSelected();
    m_openBlock(m_model.isOpen, m_indexPath, m_model);
}
