/*
 * Shows one post with its pictures, praisers and replies in a table, above a bar for writing a
 * reply. viewDidLoad builds the views and then starts two independent requests: the praisers,
 * whose answer or failure completes the header, and the first page of replies. User actions go to
 * the view model, and its tags come back to contentUpdated, whose handlers read the stored answer
 * and change labels or rows. m_touid links the reply buttons to sendComment by holding the
 * addressee, with "0" for the post itself. layoutHeader runs again whenever a part of the header
 * appears or may change its height.
 */
#include "posts/JQXCommunityDetailsViewController.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXPraiser.h"
#include "core/net/Failure.h"
#include "core/net/Httphelper.h"
#include "core/net/JQXDirectRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/JQXTextLines.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "core/ui/views/JQXPostShare.h"
#include "core/ui/views/StretchableImageView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "posts/JQXCommunityDetailCell.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXCommunityReplayCell.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendFlowerViewModel.h"

#include <QEvent>
#include <QIcon>
#include <QJsonObject>
#include <QLineEdit>

#include <cmath>

namespace {

using VM = JQXCommunityDetailViewModel;

const QString kSendFlowerNotification = QStringLiteral("NOTIFICATION_SENDFLOWER");
const QString kAuthorTypeRed = QStringLiteral("110");
constexpr qint64 kPraisersTimeoutMs = 10000;

// The leading spaces are the text's left margin, since the label itself starts at x 0.
QString countText(int total) {
    return QStringLiteral("   全部评论  %1").arg(total);
}

} // namespace

// The reply count arrives as text: "12" gives 12, while empty or non-numeric text gives 0 and a
// negative number is raised to 0.
JQXCommunityDetailsViewController::JQXCommunityDetailsViewController(const QStringList &imageArray,
                                                                     const QStringList &thumArray,
                                                                     const JQXHomeFeelAttentionModel &attentionModel,
                                                                     const JQXCommunityInfoModel &cellModel,
                                                                     QObject *parent)
    : JQXPostsPage(QStringLiteral("详情"), parent), m_imageArray(imageArray), m_thumArray(thumArray),
      m_attentionModel(attentionModel), m_cellModel(cellModel),
      m_repliesTotal(std::max(0, cellModel.replies_num.toInt())) {}

// Ends the subscriptions while the members their callbacks use still exist.
JQXCommunityDetailsViewController::~JQXCommunityDetailsViewController() {
    m_bag.dispose();
}

// --- building ------------------------------------------------------------------------------

void JQXCommunityDetailsViewController::viewDidLoad() {
    m_touid = QStringLiteral("0");
    // m_navColor is read here for the background and the back button, so it has to be set before
    // the view loads.
    const bool light = m_navColor == JQXPostPages::kLightBar;
    view()->setBackgroundColor(light ? QColor(Qt::white) : Design::hex("#f1f0f6"));
    navigationItem()->setLeftBarButtonItem(light ? Makers::backItem(this) : Makers::returnItem(this));
    m_share = new JQXPostShare(this);

    // Bound before any request starts, so that no answer goes unheard.
    m_viewModel.bind(this, m_bag, &JQXCommunityDetailsViewController::contentUpdated,
                     &JQXCommunityDetailsViewController::requestFailed);
    // The order matters: createUserInfoView hangs its header into the table made here, and the
    // praisers' answer adds its rows to that header.
    createTableView();
    createUserInfoView();
    loadPraisernickname();
    registerNotification();
    loadCommentList();
}

void JQXCommunityDetailsViewController::createTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("detailTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAllowsSelection(false);
    m_tableView->registerClass<JQXCommunityDetailCell>(JQXCommunityDetailCell::kIdentifier);
    m_tableView->registerClass<JQXCommunityReplayCell>(JQXCommunityReplayCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Pulling up loads the next page; there is no pulling down here.
    bindPagedList(m_tableView, m_viewModel.get(), m_bag);
    m_tableView->setRefreshHeader(nullptr);

    // The bar is a sibling of the table, not part of it, so it stays in place while the replies
    // scroll.
    m_inputBar = new ui::View(view());
    m_inputBar->setObjectName(QStringLiteral("replyBarView"));
    m_inputBar->setBackgroundColor(Qt::white);
    auto *rule = new ui::View(m_inputBar);
    rule->setObjectName(QStringLiteral("replyBarRule"));
    rule->setBackgroundColor(Design::hex("#d8d8d8"));

    m_field = new ui::TextField(m_inputBar);
    m_field->setObjectName(QStringLiteral("commentTextField"));
    m_field->setPlaceholder(kReplyPlaceholder);
    m_field->setPlaceholderColor(Design::hex("#9e9e9e"));
    m_field->setTextColor(Qt::black);
    m_field->setFont(ui::Font::systemFont(14));
    m_field->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_field->setBackgroundColor(Design::hex("#f1f0f6"));
    m_field->setCornerRadius(3);
    m_field->setBorder(0.5, Design::hex("#aaaaaa"));
    // An empty widget as the left view keeps the text 15 away from the field's edge.
    auto *inset = new QWidget;
    inset->resize(15, 10);
    m_field->setLeftView(inset);
    QPointer<JQXCommunityDetailsViewController> self(this);
    // Return only ends the editing.
    m_field->setReturnAction([self] {
        if (self)
            self->endEditing();
    });
    m_fieldEdit = m_field->lineEdit();
    // The focus events arrive at the inner line edit, not at the text field around it, so the
    // filter sits there; eventFilter turns them into showing and removing the dimming.
    m_fieldEdit->installEventFilter(this);

    auto *send = new ui::Button(m_inputBar);
    send->setObjectName(QStringLiteral("sendCommentButton"));
    send->setImage(QIcon(resourceImage(QStringLiteral("shop_comment"))));
    send->addAction([self] {
        if (self)
            self->sendComment();
    });
    // A layout pass before this point returned early for want of these views, so they get their
    // first frames here.
    viewDidLayoutSubviews();
}

// May run before the views exist, and runs again from createTableView and showDim, so it sets
// every frame afresh and keeps no state.
void JQXCommunityDetailsViewController::viewDidLayoutSubviews() {
    if (!m_tableView || !m_inputBar)
        return;
    const qreal width = view()->width();
    const qreal barHeight = Design::s(60);
    // The table gets what the bar leaves, and never a negative height when the view is still
    // smaller than the bar.
    const qreal tableHeight = std::max<qreal>(0, view()->height() - barHeight);
    m_tableView->setFrame(QRectF(0, 0, width, tableHeight));
    m_inputBar->setFrame(QRectF(0, tableHeight, width, barHeight));
    if (auto *rule = m_inputBar->findChild<ui::View *>(QStringLiteral("replyBarRule")))
        rule->setFrame(QRectF(0, 0, width, Design::s(0.5)));
    const qreal fieldHeight = Design::s(36);
    // The field starts at 10 and leaves 50 on the right, which the send button fills. At a width
    // of 375 the field is 315 wide and ends at 325, and the button spans 325 to 375.
    const QRectF field(10, (barHeight - fieldHeight) / 2, std::max<qreal>(0, width - 10 - 50), fieldHeight);
    m_field->setFrame(field);
    if (auto *send = m_inputBar->findChild<ui::Button *>(QStringLiteral("sendCommentButton")))
        send->setFrame(QRectF(field.right(), field.top(), width - field.right(), field.height()));
    // The dimming ends a little above the field, not at the table's edge. With a bar of 60 and a
    // field of 36 the field's top is at 12, so 12 - 11 leaves the dimming 1 past the table, over
    // the top of the bar.
    if (m_dimView)
        m_dimView->setFrame(QRectF(0, 0, width, std::max<qreal>(0, tableHeight + field.top() - Design::s(11))));
    layoutHeader();
}

// One match, of the post's type or its source's type, is enough for red; otherwise the caller's
// colour is used.
QColor JQXCommunityDetailsViewController::authorColor(const char *otherwise) const {
    return m_type == kAuthorTypeRed || m_sourceType == kAuthorTypeRed ? Design::hex("#ed604f") : Design::hex(otherwise);
}

void JQXCommunityDetailsViewController::createUserInfoView() {
    // Created without a parent; the table is given it at the end of this method.
    m_scrollView = new ui::View;
    m_scrollView->setObjectName(QStringLiteral("postHeaderView"));
    m_scrollView->setBackgroundColor(view()->backgroundColor());
    // A forwarded post shows the source's picture, name and date in place of the forwarder's.
    // Empty text converts to 0 and counts as not forwarded.
    const bool forward = m_cellModel.isshare.toInt() != 0;

    m_userInfoView = new ui::View(m_scrollView);
    auto *avatar = new ui::ImageView(m_userInfoView);
    avatar->setObjectName(QStringLiteral("authorImageView"));
    avatar->setCornerRadius(Design::s(5));
    avatar->setImageUrl(forward ? m_cellModel.source_headpic : m_cellModel.headpic, avatarPlaceholder());
    auto *name = new ui::Label(forward ? m_cellModel.source_nickname : m_cellModel.nickname, m_userInfoView);
    name->setObjectName(QStringLiteral("authorNameLabel"));
    name->setFont(ui::Font::systemFont(16));
    name->setTextColor(authorColor("#586b95"));
    auto *date = new ui::Label(forward ? m_cellModel.source_create_time : m_cellModel.create_time, m_userInfoView);
    date->setObjectName(QStringLiteral("dateLabel"));
    date->setFont(ui::Font::systemFont(14));
    date->setTextColor(Design::hex("#888888"));

    // Empty text gets no label at all; layoutHeader tests the pointer and leaves no gap for it.
    if (!m_cellModel.content.isEmpty()) {
        m_contentLabel = new ui::Label(m_cellModel.content, m_scrollView);
        m_contentLabel->setObjectName(QStringLiteral("postContentLabel"));
        m_contentLabel->setFont(ui::Font::systemFont(16));
        m_contentLabel->setNumberOfLines(0);
        m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_contentLabel->setTextColor(authorColor("#000000"));
    }

    const QPixmap placeholder = resourceImage(QStringLiteral("shop_communityBigIcon"));
    QPointer<JQXCommunityDetailsViewController> self(this);
    for (int i = 0; i < m_imageArray.size(); ++i) {
        auto *picture = new ui::ImageView(m_scrollView);
        picture->setObjectName(QStringLiteral("postPictureImageView"));
        picture->setProperty("tag", i);
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        // The index is captured by value and is the same as the picture's place in m_imageArray,
        // which previewThePic hands to the browser.
        picture->setTapAction([self, i] {
            if (self)
                self->previewThePic(i);
        });
        // Listed before its loading starts, so that a finished picture is found by layoutHeader. A
        // callback that comes before m_praiseView exists has no effect there; the layout at the
        // end of this method covers that picture.
        m_pictures << picture;
        // The picture's height follows its own proportions once it is there.
        picture->setImageUrl(m_imageArray.at(i), placeholder, [self](bool) {
            if (self)
                self->layoutHeader();
        });
    }

    // As with the text, a post without a place gets no view and takes no room.
    if (!m_cellModel.location.isEmpty()) {
        m_locationView = new ui::View(m_scrollView);
        auto *icon = new ui::ImageView(resourceImage(QStringLiteral("locationicon")), m_locationView);
        icon->setObjectName(QStringLiteral("locationIconView"));
        auto *place = new ui::Label(m_cellModel.location, m_locationView);
        place->setObjectName(QStringLiteral("locationLabel"));
        place->setFont(ui::Font::systemFont(14));
        place->setTextColor(Design::hex("#888888"));
    }

    m_praiseView = new JQXPraiseView(m_scrollView);
    m_praiseView->setObjectName(QStringLiteral("praiseView"));
    // sendpraiseBtnWithView checks this tag and ignores taps from a bar that carries another one.
    m_praiseView->setTag(kPraiseViewTag);
    m_praiseView->setDelegate(this);
    // Both lists go by position: the second and third entries pair the flower and praise icons
    // with their counts, the outer two carry fixed words.
    m_praiseView->setImage(
        {QStringLiteral("shop_transmit"), QStringLiteral("shop_sendFlower"), QStringLiteral("shop_praise"),
         QStringLiteral("comment")},
        {QStringLiteral("转发"), m_cellModel.flowers_num, m_cellModel.praise_num, QStringLiteral("评论")});
    // Laid out before the table takes it, so that the header is handed over with its real height.
    layoutHeader();
    m_tableView->setTableHeaderView(m_scrollView);
}

// Places the header's blocks one under the other and makes it as tall as they are:
// down to the reply count once the praisers' answer built it, to the action bar before.
void JQXCommunityDetailsViewController::layoutHeader() {
    // The praise bar is made last in createUserInfoView, so its absence means the header is still
    // being built. The optional blocks are tested one by one below.
    if (!m_scrollView || !m_praiseView)
        return;
    const qreal width = ui::Screen::width();
    // y is the bottom edge of what has been placed so far; each block starts from it and moves it
    // down.
    qreal y = 0;

    m_userInfoView->setFrame(QRectF(0, 0, width, Design::s(50)));
    const qreal side = Design::s(40);
    const QRectF avatar(10, 5, side, side);
    if (auto *v = m_userInfoView->findChild<ui::ImageView *>(QStringLiteral("authorImageView")))
        v->setFrame(avatar);
    // The name takes the upper half beside the avatar and the date the rest, 5 lower. With a side
    // of 40 the avatar spans 5 to 45, the name 5 to 25 and the date 30 to 45.
    const QRectF name(avatar.right() + 10, avatar.top(), width / 2, side / 2);
    if (auto *v = m_userInfoView->findChild<ui::Label *>(QStringLiteral("authorNameLabel")))
        v->setFrame(name);
    if (auto *v = m_userInfoView->findChild<ui::Label *>(QStringLiteral("dateLabel")))
        v->setFrame(QRectF(name.left(), name.bottom() + 5, width - name.left(), avatar.bottom() - name.bottom() - 5));
    y = Design::s(50);

    if (m_contentLabel) {
        const QFont font = ui::Font::systemFont(16);
        const qreal text = JQXTextLines::height(m_cellModel.content, font, width - 20, 0);
        // One line's height is added to the measured text and leaves room beneath it.
        m_contentLabel->setFrame(QRectF(10, y, width - 20, text + QFontMetricsF(font).height()));
        y = m_contentLabel->frame().bottom();
    }

    for (int i = 0; i < m_pictures.size(); ++i) {
        ui::ImageView *picture = m_pictures.at(i);
        if (!picture)
            continue;
        const QPixmap shown = picture->image();
        const qreal w = width - 20;
        // Scales the height to the fitted width: at a screen width of 375, w is 355 and an 800 by
        // 600 picture becomes 266.25 high. Without a picture the place is a square, which also
        // avoids dividing by zero. w is a qreal, so no fraction is lost.
        const qreal h = shown.isNull() || shown.width() == 0 ? w : w * shown.height() / shown.width();
        // The first picture sits 5 below what is above it; the others keep the wider gap between
        // one another.
        y += i == 0 ? 5 : Design::s(10);
        picture->setFrame(QRectF(10, y, w, h));
        y += h;
    }

    if (m_locationView) {
        auto *icon = m_locationView->findChild<ui::ImageView *>(QStringLiteral("locationIconView"));
        // The fallback size stands in when the icon view is not found, so that the row's height
        // and the position below can still be worked out.
        const QSize iconSize = icon ? icon->sizeHint() : QSize(12, 15);
        const qreal rowHeight = std::max<qreal>(30, iconSize.height());
        m_locationView->setFrame(QRectF(0, y + Design::s(9), width, rowHeight));
        if (icon)
            icon->setFrame(
                QRectF(Design::s(10), (rowHeight - iconSize.height()) / 2, iconSize.width(), iconSize.height()));
        if (auto *place = m_locationView->findChild<ui::Label *>(QStringLiteral("locationLabel")))
            place->setFrame(QRectF(Design::s(30), (rowHeight - 30) / 2, 150, 30));
        // Goes on from the icon's bottom edge, not the row's, so the empty part of the row adds no
        // gap. In a row of 30 an icon of 15 is centred from 7.5 to 22.5, and (30 + 15) / 2 gives
        // that 22.5.
        y = m_locationView->frame().top() + (rowHeight + iconSize.height()) / 2;
    }

    m_praiseView->setFrame(QRectF(10, y + Design::s(9), width - 20, Design::s(20)));
    y = m_praiseView->frame().bottom();

    if (m_praisersRow) {
        const QFont font = ui::Font::systemFont(13);
        // Measured at a width less Design::s(50), though the label below gets the width less
        // Design::s(35). The estimate therefore errs towards more lines, and names are not cut
        // off.
        const qreal names = JQXTextLines::height(m_labeltext->text(), font, width - Design::s(50), 0) + 14;
        // A short text gets the fixed minimum. If Design::s left its values unscaled, text of 16
        // would give 16 + 14 = 30 and a row of 36, while text of 32 would give 46 and a row of 46.
        const qreal rowHeight = names <= Design::s(30) ? Design::s(36) : names;
        m_praisersRow->setFrame(QRectF(0, y, width, rowHeight));
        const qreal icon = Design::s(15);
        if (auto *v = m_praisersRow->findChild<ui::ImageView *>(QStringLiteral("praisersIconView")))
            v->setFrame(QRectF(Design::s(10), Design::s(10), icon, icon));
        const qreal left = Design::s(10) + icon + Design::s(5);
        m_labeltext->setFrame(QRectF(left, Design::s(10), width - Design::s(5) - left, rowHeight - Design::s(10)));
        y = m_praisersRow->frame().bottom();
    }

    if (m_countLabel) {
        m_countLabel->setFrame(QRectF(0, y, width, Design::s(28)));
        // createPostContent makes the line together with the count label, so the test above covers
        // both. It lies on the label's upper edge.
        m_line->setFrame(QRectF(0, y - 0.5, width, 0.5));
        y = m_countLabel->frame().bottom();
    }
    // The height is rounded up, 412.3 to 413, so that the last block does not lose a fraction of
    // its height.
    m_scrollView->resize(int(width), int(std::ceil(y)));
}

// The praisers' names come straight from the HTTP client: no forced logout here.
rx::Observable<QJsonValue> JQXCommunityDetailsViewController::askPraisers() const {
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/html")};
    return JQXDirectRequest::send(
        false, JQXCommunitClient::urlFor("praise/praisenicknames"),
        {{QStringLiteral("id"), m_cellModel.aid}, {QStringLiteral("source"), QStringLiteral("IOS")}},
        kPraisersTimeoutMs, types);
}

void JQXCommunityDetailsViewController::loadPraisernickname() {
    // Both outcomes below hide this again; a path that did not would leave the indicator standing
    // until another answer came.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    QPointer<JQXCommunityDetailsViewController> self(this);
    m_bag << askPraisers().subscribe(
        [self](const QJsonValue &answer) {
            if (!self)
                return;
            JQXLoading::hideHUDAnimated(true, self->view());
            const QJsonValue result = answer.toObject().value(QStringLiteral("resultCode"));
            // Names only from an object; a refusal's empty text names nobody.
            self->createPostContent(result.isObject() ? JQXPraiser::getPraisermodelWithdictionary(result).nikenames
                                                      : QString());
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            JQXLoading::hideHUDAnimated(true, self->view());
            // A failure builds the rest of the header as well, with no names, because the reply
            // count must appear whether or not the praisers could be read.
            self->createPostContent(QString());
        });
}

void JQXCommunityDetailsViewController::createPostContent(const QString &nikenames) {
    // The count label marks the work as done, so a second call would add no second set of rows.
    if (m_countLabel || !m_scrollView)
        return;
    // The row depends on the post's praise text being there, not on its value: "0" still gets one.
    // Without it m_labeltext stays null, which showPraise checks.
    if (!m_cellModel.praise_num.isEmpty()) {
        auto *row = new StretchableImageView(m_scrollView);
        row->setObjectName(QStringLiteral("praisersRowView"));
        row->setImage(resourceImage(QStringLiteral("praise-5")));
        auto *icon = new ui::ImageView(resourceImage(QStringLiteral("shop_praise")), row);
        icon->setObjectName(QStringLiteral("praisersIconView"));
        icon->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        m_labeltext = new ui::Label(nikenames, row);
        m_labeltext->setObjectName(QStringLiteral("praisersLabel"));
        m_labeltext->setFont(ui::Font::systemFont(13));
        m_labeltext->setTextColor(Design::hex("#586b9a"));
        m_labeltext->setNumberOfLines(0);
        m_labeltext->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_labeltext->setAdjustsFontSizeToFitWidth(true);
        // Set together with m_labeltext, since layoutHeader reads the label whenever the row
        // exists.
        m_praisersRow = row;
        // The answer usually finds the header on screen already, and a Qt child added to a visible
        // parent stays hidden until it is shown.
        row->show();
    }
    // Uses m_repliesTotal, not the post's own number, because the replies may have arrived first
    // and updateCount may have changed it.
    m_countLabel = new ui::Label(countText(m_repliesTotal), m_scrollView);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setBackgroundColor(Design::hex("#f1f0f6"));
    m_countLabel->setFont(ui::Font::systemFont(13));
    m_countLabel->setTextColor(Qt::black);
    m_countLabel->show();
    m_line = new ui::View(m_scrollView);
    m_line->setBackgroundColor(Design::hex("#d8d8d8"));
    m_line->show();
    layoutHeader();
}

void JQXCommunityDetailsViewController::loadCommentList() {
    // Page number 1 makes the view model refresh. The id and token given here are kept there and
    // serve the later pages too.
    m_viewModel->requestCommentList({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                     {QStringLiteral("id"), m_cellModel.aid},
                                     {QStringLiteral("pageSize"), QStringLiteral("10")},
                                     {QStringLiteral("pageNumber"), 1}});
}

// Only the gift to this post changes the count shown here.
void JQXCommunityDetailsViewController::registerNotification() {
    QPointer<JQXCommunityDetailsViewController> self(this);
    m_bag << platform::NotificationCenter::defaultCenter().addObserver(
        kSendFlowerNotification, [self](const platform::Notification &n) {
            if (!self || !self->m_praiseView ||
                n.userInfo.value(QStringLiteral("topicId")).toString() != self->m_cellModel.aid)
                return;
            // Just the label changes; m_cellModel keeps the count the post came with.
            self->m_praiseView->flowerLabel()->setText(n.object.toString());
        });
}

// --- answers -------------------------------------------------------------------------------

void JQXCommunityDetailsViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    // A page of replies comes with an invalid tag, whose text is empty and matches none of the
    // names, so it reaches the last branch. A tag without a branch here does no more than hide the
    // loading indicator.
    const QString name = tag.toString();
    if (name == VM::kComment)
        commented();
    else if (name == VM::kPraise)
        praised();
    else if (name == VM::kPraiseUnsettled)
        praiseUnsettled();
    else if (name == VM::kPraiseList)
        replyPraised();
    else if (name == VM::kDeleteComment)
        replyDeleted();
    else if (!tag.isValid())
        updateCount();
}

void JQXCommunityDetailsViewController::requestFailed(const rx::Error &error) {
    // The reply field is left alone, so a text whose sending failed is still there to be sent
    // again.
    JQXLoading::hideHUDAnimated(true, view());
    tip(Failure::tipFor(error));
}

// "全部评论" tells the post's replies in all: the count the post came with until the
// list has been read to its end or replaced by a reply's answer.
void JQXCommunityDetailsViewController::updateCount() {
    const int loaded = int(m_viewModel->dataArray().size());
    // A partly read list can raise the total but not lower it. A post that came with 35 replies
    // still shows 35 after a first page of 10; once the list has been read to its end with 33
    // replies, it shows 33.
    m_repliesTotal = m_viewModel->isNoMoreData() ? loaded : std::max(m_repliesTotal, loaded);
    if (m_countLabel)
        m_countLabel->setText(countText(m_repliesTotal));
}

void JQXCommunityDetailsViewController::commented() {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXAnswerStatus &answer = m_viewModel->commentAnswer();
    if (!answer.accepted) {
        // The list and the text stay, for another try.
        tip(answer.unreadable || answer.message.isEmpty() ? Failure::kNetworkTip : answer.message);
        return;
    }
    tip(m_touid == QLatin1String("0") ? QStringLiteral("评论成功!") : QStringLiteral("回复成功!"));
    // An accepted reply has replaced the whole list and marked it complete, so the total becomes
    // the list's size here.
    updateCount();
    // Cleared on acceptance alone; until then the typed text is the user's copy for another try.
    m_field->setText(QString());
    endEditing();
    m_tableView->reloadData();
}

void JQXCommunityDetailsViewController::praised() {
    const JQXPraiseModel &answer = m_viewModel->praiseModel();
    // The answer may be a readable one that declines the praise; its message is shown and the
    // count stays.
    if (!answer.isSuccess()) {
        tip(answer.message);
        return;
    }
    showPraise(answer);
}

// A praise whose answer was lost may have counted all the same: the post's praisers,
// read again, give the count and names to show, and whether the caller is among them.
void JQXCommunityDetailsViewController::praiseUnsettled() {
    QPointer<JQXCommunityDetailsViewController> self(this);
    m_bag << askPraisers().subscribe(
        [self](const QJsonValue &answer) {
            if (!self)
                return;
            const JQXPraiseModel now = JQXPraiseModel::fromJson(answer);
            // A success without a count gives showPraise nothing to put in the label, so it is
            // treated like a failed reading.
            if (!now.isSuccess() || now.num.isEmpty()) {
                self->tip(Failure::kNetworkTip);
                return;
            }
            // Shown whether or not the caller is among the names, because the numbers are current
            // either way.
            self->showPraise(now);
            const QString me = JQXUserInfoManagerShared::sharedInstance().readNickName();
            // The names are split at commas and compared whole, so "Ann" is not found in
            // "Anna,Ben". With no nickname known, nothing can be concluded and no tip appears.
            if (!me.isEmpty() && !now.nikenames.split(QLatin1Char(',')).contains(me))
                self->tip(Failure::kNetworkTip);
        },
        [self](const rx::Error &) {
            if (self)
                self->tip(Failure::kNetworkTip);
        });
}

void JQXCommunityDetailsViewController::showPraise(const JQXPraiseModel &answer) {
    m_praiseView->praiseLabel()->setText(answer.num);
    // The names row is missing when the post came without a praise count or its praisers have not
    // been answered yet; then just the number changes.
    if (m_labeltext) {
        m_labeltext->setText(answer.nikenames);
        // The row is measured again for the new names, so that none is cut off.
        layoutHeader();
    }
    m_tableView->reloadData();
    // Passes the new count with m_infoIndexPath to whoever set the callback; with none set, this
    // step is skipped.
    if (m_praiseClick)
        m_praiseClick(answer.num, m_infoIndexPath);
}

void JQXCommunityDetailsViewController::replyPraised() {
    const JQXPraiseModel &answer = m_viewModel->praiseListModel();
    if (!answer.isSuccess()) {
        tip(answer.message);
        return;
    }
    // The reply may have moved or gone since: found by its id, else nothing changes.
    const int row = m_viewModel->indexOfReply(m_viewModel->praisedReplyId());
    if (row < 0)
        return;
    // The count is written into the loaded list and that one row is drawn again, so the list need
    // not be read anew and the scroll position is not disturbed by a full reload.
    m_viewModel->dataArray()[row].praise_num = answer.num;
    m_tableView->reloadRows({ui::IndexPath(0, row)});
}

void JQXCommunityDetailsViewController::replyDeleted() {
    const JQXDeleteCommentSuccessModel &answer = m_viewModel->deleteCommentSuccessModel();
    if (!answer.isSuccess()) {
        tip(answer.message);
        return;
    }
    tip(QStringLiteral("删除成功"));
    // The answer names the reply by id, since rows may have shifted after the request went out.
    // When the reply is no longer listed, the tip has been shown and the count stays.
    const int row = m_viewModel->indexOfReply(m_viewModel->deletedReplyId());
    if (row < 0)
        return;
    // Taken out of the data before the table is told, because numberOfRows counts this list and
    // must already give the new number.
    m_viewModel->dataArray().removeAt(row);
    m_tableView->deleteRows({ui::IndexPath(0, row)});
    // Has to come before updateCount, which keeps the larger of total and loaded while pages
    // remain. With a total of 35 and 10 loaded, it becomes 34 and max(34, 9) keeps 34; without
    // this step the label would stay at 35.
    m_repliesTotal = std::max(0, m_repliesTotal - 1);
    updateCount();
}

// --- actions -------------------------------------------------------------------------------

bool JQXCommunityDetailsViewController::checkLogin() {
    if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        return true;
    presentLoginGate(this);
    return false;
}

void JQXCommunityDetailsViewController::sendpraiseBtnWithView(JQXPraiseView *bar, int index) {
    // The login is asked for ahead of the choice of button, so sharing needs it as much as
    // praising does.
    if (!checkLogin() || !bar || bar->tag() != kPraiseViewTag)
        return;
    switch (index) {
    case JQXPraiseView::kForward:
        startShare();
        break;
    case JQXPraiseView::kFlower:
        flowerDetail();
        break;
    case JQXPraiseView::kPraise:
        // Type "1" praises the post itself; cellForRow sends "2" with a reply's id through
        // requestListPraise.
        m_viewModel->requestPraise({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                    {QStringLiteral("id"), m_cellModel.aid},
                                    {QStringLiteral("type"), QStringLiteral("1")}});
        break;
    case JQXPraiseView::kReply:
        replay();
        break;
    default:
        break;
    }
}

void JQXCommunityDetailsViewController::startShare() {
    QPointer<JQXCommunityDetailsViewController> self(this);
    m_share->startShare(m_cellModel.outurl, [self] {
        // The callback can come after this page has been destroyed or taken off its navigation
        // controller; then there is nowhere to push to.
        if (!self || !self->navigationController())
            return;
        auto *forward = new JQXCommunityDetailViewController;
        forward->setSourcemodel(self->m_cellModel);
        forward->setViewModel(new JQXHomeFeelViewModel);
        self->navigationController()->pushViewController(forward, true);
    });
}

void JQXCommunityDetailsViewController::flowerDetail() {
    if (!navigationController())
        return;
    auto *page = new JQXSendFlowerViewController;
    page->setViewModel(new JQXSendFlowerViewModel);
    page->setTopicid(m_cellModel.aid);
    // Hands on the bar colour, so that the next page follows the same look as this one.
    page->setNavColor(m_navColor);
    navigationController()->pushViewController(page, true);
}

void JQXCommunityDetailsViewController::replay() {
    if (!checkLogin())
        return;
    // Undoes what answer() set. Without the reset, a text meant for the post would still go to the
    // person last answered.
    m_replayName.clear();
    m_field->setPlaceholder(kReplyPlaceholder);
    m_touid = QStringLiteral("0");
    m_field->becomeFirstResponder();
}

void JQXCommunityDetailsViewController::answer(const QString &uid, const QString &nickname) {
    if (!checkLogin())
        return;
    // The addressee and the placeholder change together, so the field shows who will get the text.
    // Ending the editing resets neither; they hold until replay() or another answer() changes
    // them.
    m_touid = uid;
    m_replayName = nickname;
    m_field->setPlaceholder(QStringLiteral("回复%1").arg(nickname));
    m_field->becomeFirstResponder();
}

void JQXCommunityDetailsViewController::clickReplaySender(const JQXCommentModel &reply) {
    answer(reply.uid, reply.nickname);
}

// The text goes out exactly as typed.
void JQXCommunityDetailsViewController::sendComment() {
    if (!checkLogin())
        return;
    const QString text = m_field->text();
    // Just empty text is turned away; a text of blanks counts as content and is sent.
    if (text.isEmpty()) {
        Feedback::alert(this, QStringLiteral("温馨提示"), QStringLiteral("评论内容不能为空"));
        endEditing();
        return;
    }
    // Hidden again by contentUpdated or requestFailed, whichever the view model's answer leads to.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestComment({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                 {QStringLiteral("touid"), m_touid},
                                 {QStringLiteral("topicid"), m_cellModel.aid},
                                 {QStringLiteral("content"), text}});
    // Closes the keyboard and the dimming but keeps the text, which commented() clears once the
    // reply is accepted.
    endEditing();
}

void JQXCommunityDetailsViewController::deleteComment(const QString &replyId) {
    // Nothing is removed from the list yet; replyDeleted does that when the service has confirmed
    // it.
    m_viewModel->requestDeleteComment(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("id"), replyId}});
}

void JQXCommunityDetailsViewController::previewThePic(int index) {
    auto *browser = new JQXPhotoBrowser;
    browser->photoBrowserWithIndex(index, this, m_imageArray);
    // A browser that has no parent after the call was not taken over by anyone, so it is freed
    // here.
    if (!browser->parent())
        delete browser;
}

// --- the reply field -----------------------------------------------------------------------

bool JQXCommunityDetailsViewController::eventFilter(QObject *watched, QEvent *event) {
    // The event is watched, not consumed: it goes on to the base class, so the field still gains
    // and loses its focus as usual.
    if (m_fieldEdit && watched == m_fieldEdit) {
        if (event->type() == QEvent::FocusIn)
            showDim();
        else if (event->type() == QEvent::FocusOut)
            removeDim();
    }
    return JQXPostsPage::eventFilter(watched, event);
}

// Dims the page above the reply bar while one writes; a tap on it ends the writing.
void JQXCommunityDetailsViewController::showDim() {
    // The field can gain focus again while the dimming is up; a second layer would darken the page
    // further and leave the first one without a pointer.
    if (m_dimView)
        return;
    m_dimView = new ui::View(view());
    m_dimView->setObjectName(QStringLiteral("dimView"));
    m_dimView->setProperty("tag", kDimViewTag);
    m_dimView->setBackgroundColor(QColor(0, 0, 0, 128));
    QPointer<JQXCommunityDetailsViewController> self(this);
    m_dimView->setTapAction([self] {
        if (self)
            self->endEditing();
    });
    // The layout sets the dimming's frame too, once m_dimView is set, so it runs before the view
    // is shown.
    viewDidLayoutSubviews();
    m_dimView->show();
    m_dimView->raise();
}

void JQXCommunityDetailsViewController::removeDim() {
    // A tap on the dimming gets here from its own tap action, so it must not be destroyed on the
    // spot; deleteLater waits for the event loop. The pointer is cleared at once, which lets
    // showDim build a new one straight away.
    if (m_dimView)
        m_dimView->deleteLater();
    m_dimView = nullptr;
}

void JQXCommunityDetailsViewController::endEditing() {
    if (m_field)
        m_field->resignFirstResponder();
    // Losing the focus already removes the dimming through eventFilter; this call covers a field
    // that had no focus to lose, and is harmless when the dimming is gone.
    removeDim();
}

void JQXCommunityDetailsViewController::tip(const QString &text) {
    Feedback::tip(text, view());
}

// --- table ---------------------------------------------------------------------------------

int JQXCommunityDetailsViewController::numberOfRows(ui::TableView *, int) {
    return int(m_viewModel->dataArray().size());
}

ui::TableViewCell *JQXCommunityDetailsViewController::cellForRow(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath) {
    // value() gives a default reply for a row beyond the list, where at() would not allow it.
    const JQXCommentModel reply = m_viewModel->dataArray().value(indexPath.row);
    QPointer<JQXCommunityDetailsViewController> self(this);
    // Shared by both kinds of cell. It uses the model the cell passes in, so the praised id is the
    // one the cell shows.
    auto praise = [self](ui::Label *, const ui::IndexPath &, const JQXCommentModel &model) {
        if (!self || !self->checkLogin())
            return;
        self->m_viewModel->requestListPraise(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("id"), model.aid},
             {QStringLiteral("type"), QStringLiteral("2")}});
    };
    // Replies to the post and replies to a person use different cells; heightForRow makes the same
    // choice and has to change along with this one.
    if (reply.answersPost()) {
        auto *cell =
            static_cast<JQXCommunityDetailCell *>(tableView->dequeueReusableCell(JQXCommunityDetailCell::kIdentifier));
        cell->setModel(reply);
        cell->setIndexPath(indexPath);
        cell->setClickBtnBlock(praise);
        // The reply is captured by value, so the button keeps its addressee even if the list is
        // replaced meanwhile.
        cell->setReplayBlock([self, reply](ui::Button *) {
            if (self)
                self->answer(reply.uid, reply.nickname);
        });
        return cell;
    }
    auto *cell =
        static_cast<JQXCommunityReplayCell *>(tableView->dequeueReusableCell(JQXCommunityReplayCell::kIdentifier));
    cell->setModel(reply);
    cell->setIndexPath(indexPath);
    cell->setClickBtnBlock(praise);
    // This one addresses the person the reply was written to, while the block below addresses the
    // one who wrote it.
    cell->setClickCommentBlock([self](const JQXCommentModel &model, QWidget *) {
        if (self)
            self->answer(model.to_uid, model.to_nickname);
    });
    cell->setClickReplayBlock([self](const JQXCommentModel &model, QWidget *) {
        if (self)
            self->clickReplaySender(model);
    });
    return cell;
}

// Has to decide by answersPost() just as cellForRow does, or a row would get the height of the
// other cell.
qreal JQXCommunityDetailsViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    const JQXCommentModel reply = m_viewModel->dataArray().value(indexPath.row);
    return reply.answersPost() ? JQXCommunityDetailCell::heightWithModel(reply)
                               : JQXCommunityReplayCell::heightWithModel(reply);
}

void JQXCommunityDetailsViewController::commitDelete(ui::TableView *, const ui::IndexPath &indexPath) {
    if (!checkLogin())
        return;
    const auto &replies = m_viewModel->dataArray();
    // The row is checked against the list as it is now and turned into an id at once, because the
    // list may change before the answer arrives.
    if (indexPath.row >= 0 && indexPath.row < replies.size())
        deleteComment(replies.at(indexPath.row).aid);
}
