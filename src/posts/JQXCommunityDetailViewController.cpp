/*
 * Forwards a post into one chosen community. The source post must be set before the view loads,
 * because the quoted strip and the request for the possible targets read it then. The answer fills
 * the regions, and the region index picks what the right list shows, while the marked community is
 * held apart from both and decides where the post goes. A send runs through the lost-post helper
 * and ends in one of three ways: the page closes with a tip, stays after a refusal, or stays with
 * the network tip when the result is unknown.
 */
#include "posts/JQXCommunityDetailViewController.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXSendCommunity.h"
#include "community/JQXShareCell.h"
#include "core/net/Failure.h"
#include "core/net/Httphelper.h"
#include "core/net/JQXDirectRequest.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/Ownership.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"
#include "posts/JQXTextLimit.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Registration in viewDidLoad() and dequeuing in cellForRow() must use the same identifier, since
// the dequeued cell is cast to RegionCell unchecked.
const QString kRegionIdentifier = QStringLiteral("JQXRegionCell");
// Shown when ids are missing, when a refusal carries no message, and when a lost forward is not
// found among the writer's posts.
const QString kForwardFailed = QStringLiteral("转发失败!");
const QString kForwarded = QStringLiteral("转发成功!");

// One region of the list on the left; the one on show in white with green text.
class RegionCell : public ui::TableViewCell {
public:
    RegionCell(Style style, const QString &identifier) : ui::TableViewCell(style, identifier) {
        // The chosen region is marked by the colours set in show(), so the list's own selection
        // look is switched off.
        setSelectionStyle(SelectionStyle::None);
        m_name = new ui::Label(contentView());
        m_name->setObjectName(QStringLiteral("regionNameLabel"));
        m_name->setFont(ui::Font::systemFont(17));
        m_name->setTextAlignment(Qt::AlignCenter);
        m_name->setAdjustsFontSizeToFitWidth(true);
    }
    // Sets both colours for either state, because a reused cell still carries those of the row it
    // showed before.
    void show(const QString &name, bool current) {
        m_name->setText(name);
        contentView()->setBackgroundColor(current ? QColor(Qt::white) : Design::hex("#e9e9e9"));
        m_name->setTextColor(current ? Design::hex("#09ba07") : QColor(Qt::black));
    }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        m_name->setFrame(QRectF(0, 0, contentView()->width(), contentView()->height()));
    }

private:
    ui::Label *m_name = nullptr;
};

} // namespace

// m_forward is built from m_service, so the service has to be declared before it in the class.
JQXCommunityDetailViewController::JQXCommunityDetailViewController(QObject *parent)
    : JQXPostsPage(QStringLiteral("转发"), parent), m_forward(own_posts::forwardWays(m_service)) {}

JQXCommunityDetailViewController::~JQXCommunityDetailViewController() {
    // Runs before any member is destroyed, so the subscriptions end while the state their
    // callbacks use still exists.
    m_bag.dispose();
}

JQXHomeFeelViewModel *JQXCommunityDetailViewController::viewModel() const {
    return m_viewModel;
}

void JQXCommunityDetailViewController::setViewModel(JQXHomeFeelViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

QList<JQXCityCommuntyModel> JQXCommunityDetailViewController::dataSource() const {
    // Until the targets arrive m_region is 0 and the list of regions is empty, so the range check
    // fails and the right list has no rows. The same holds for an answer without regions.
    return m_region >= 0 && m_region < m_citycommunity.size() ? m_citycommunity.at(m_region).communityList
                                                              : QList<JQXCityCommuntyModel>();
}

// A forward of a forward sends the post it quotes.
QString JQXCommunityDetailViewController::topicId() const {
    // With isshare "1", aid "7" and source_topic_id "3" the id sent is "3"; with any other isshare
    // it is "7".
    return m_sourcemodel.isshare == QLatin1String("1") ? m_sourcemodel.source_topic_id : m_sourcemodel.aid;
}

void JQXCommunityDetailViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    // Also puts the confirm button into the navigation bar; there is no other place that creates
    // it.
    setSending(false);
    createCommentArea();

    m_cityTableView = new ui::TableView(view());
    m_cityTableView->setObjectName(QStringLiteral("cityTableView"));
    m_cityTableView->registerClass<RegionCell>(kRegionIdentifier);
    m_communityTableView = new ui::TableView(view());
    m_communityTableView->setObjectName(QStringLiteral("communityTableView"));
    m_communityTableView->registerClass<JQXShareCell>(JQXShareCell::kIdentifier);
    // A community is chosen by the button inside its row, which reports through
    // clickAttentionBlock, not by tapping the row.
    m_communityTableView->setAllowsSelection(false);
    // This page serves both lists, so the callbacks below tell them apart by comparing with
    // m_cityTableView.
    for (ui::TableView *list : {m_cityTableView.data(), m_communityTableView.data()}) {
        list->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        list->setShowsVerticalScrollIndicator(false);
        list->setDataSource(this);
        list->setDelegate(this);
    }
    // viewDidLayoutSubviews() returns early while the comment area or the region list is absent,
    // so a pass made before this point has placed nothing.
    viewDidLayoutSubviews();
    loadTargets();
}

// Only builds the views; viewDidLayoutSubviews() gives them their frames. It finds the strip and
// its parts by object name, so a name changed here must be changed there too, or that part
// silently stays without a frame.
void JQXCommunityDetailViewController::createCommentArea() {
    m_commentArea = new ui::View(view());
    m_commentArea->setObjectName(QStringLiteral("commentAreaView"));
    m_commentArea->setProperty("tag", 1111);

    m_contentTextView = new ui::TextView(m_commentArea);
    m_contentTextView->setObjectName(QStringLiteral("commentTextView"));
    m_contentTextView->setBackgroundColor(Qt::transparent);
    m_contentTextView->setFont(ui::Font::systemFont(16));
    Makers::setPlaceholder(m_contentTextView, kPlaceholder, Design::hex("#888888"));
    m_contentTextView->setTextColor(Design::hex("#353535"));
    // Callbacks hold the page through a QPointer, which turns null when the page is deleted,
    // instead of through a bare this.
    QPointer<JQXCommunityDetailViewController> self(this);
    // The alert text spells out the limit of 30 itself, so it has to be changed together with
    // kCommentLimit.
    JQXTextLimit::attach(m_contentTextView, kCommentLimit, [self] {
        if (self)
            Feedback::alert(self, QStringLiteral("温馨提示"), QStringLiteral("帖子内容最多只能输入30字"));
    });

    auto *strip = new ui::View(m_commentArea);
    strip->setObjectName(QStringLiteral("quotedPostView"));
    QColor grey = Design::hex("#f1f0f6");
    grey.setAlphaF(0.7);
    strip->setBackgroundColor(grey);
    // The same test as in topicId(), so the picture and nickname shown belong to the post whose id
    // is sent.
    const bool forward = m_sourcemodel.isshare == QLatin1String("1");
    auto *picture = new ui::ImageView(strip);
    picture->setObjectName(QStringLiteral("quotedAuthorImageView"));
    picture->setCornerRadius(5);
    picture->setImageUrl(forward ? m_sourcemodel.source_headpic : m_sourcemodel.headpic, avatarPlaceholder());
    QString author = forward ? m_sourcemodel.source_nickname : m_sourcemodel.nickname;
    if (author.isEmpty())
        author = m_sourcemodel.source_uid;
    auto *name = new ui::Label(author, strip);
    name->setObjectName(QStringLiteral("quotedAuthorLabel"));
    name->setFont(ui::Font::systemFont(16));
    auto *text = new ui::Label(m_sourcemodel.content, strip);
    text->setObjectName(QStringLiteral("quotedTextLabel"));
    text->setFont(ui::Font::systemFont(14));
}

void JQXCommunityDetailViewController::viewDidLayoutSubviews() {
    // Layout can be asked for before viewDidLoad() has built the views. The region list is created
    // after the comment area and its children, so once it exists those are there as well.
    if (!m_commentArea || !m_cityTableView)
        return;
    const qreal width = view()->width();
    const QRectF area(5, 5, width - 10, 120);
    m_commentArea->setFrame(area);
    m_contentTextView->setFrame(QRectF(0, 0, area.width(), 60));
    // Relative to the comment area, directly under the 60 high text field.
    const QRectF strip(5, 60, area.width() - 10, Design::s(50));
    if (auto *v = m_commentArea->findChild<ui::View *>(QStringLiteral("quotedPostView"))) {
        v->setFrame(strip);
        const qreal inset = Design::s(5);
        const qreal side = strip.height() - 2 * inset;
        const QRectF picture(inset, inset, side, side);
        if (auto *p = v->findChild<ui::ImageView *>(QStringLiteral("quotedAuthorImageView")))
            p->setFrame(picture);
        // The name and one line of the text share the strip, each a whole line high.
        auto *nameLabel = v->findChild<ui::Label *>(QStringLiteral("quotedAuthorLabel"));
        auto *textLabel = v->findChild<ui::Label *>(QStringLiteral("quotedTextLabel"));
        // Caps the name at one line of its font, so the rest of the strip is left for the text. If
        // Design::s left numbers unchanged and the name's line were 20 high, the strip would be 50
        // high, the picture 40 by 40 at (5, 5), the name would run from 5 to 25, and the text
        // would get the remaining 25.
        const qreal nameHeight =
            nameLabel ? std::min(Design::s(25), QFontMetricsF(nameLabel->font()).height()) : Design::s(25);
        const QRectF name(picture.right() + inset, picture.top(), strip.width() - picture.right() - inset, nameHeight);
        if (nameLabel)
            nameLabel->setFrame(name);
        // The maximum keeps a full line for the text even where less than that remains below the
        // name; the label then reaches past the strip's lower edge.
        if (textLabel)
            textLabel->setFrame(
                QRectF(name.left(), name.bottom(), name.width(),
                       std::max(strip.height() - name.bottom(), QFontMetricsF(textLabel->font()).height())));
    }
    // QRectF::bottom() is top plus height, so this is exactly 125 and the lists begin right below
    // the area.
    const qreal top = area.bottom();
    // The regions take 7/32 of the width: at 320 that is 70, which leaves 250 for the communities.
    const qreal regionsWidth = width * 7 / 32;
    // A view lower than 125 would otherwise give the lists a negative height.
    const qreal height = std::max<qreal>(0, view()->height() - top);
    m_cityTableView->setFrame(QRectF(0, top, regionsWidth, height));
    m_communityTableView->setFrame(QRectF(regionsWidth, top, width - regionsWidth, height));
}

// Asks for the communities this post may go to, using the id from topicId(), so a forward asks on
// behalf of the post it quotes. A failed request changes nothing: both lists stay empty, and
// confirming then only asks for a community to be chosen.
void JQXCommunityDetailViewController::loadTargets() {
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/html")};
    QPointer<JQXCommunityDetailViewController> self(this);
    // Held in m_bag, so the subscription ends with the page.
    m_bag << JQXDirectRequest::send(false, JQXCommunitClient::urlFor("topic/sharetopic"),
                                    {{QStringLiteral("source"), QStringLiteral("IOS")},
                                     {QStringLiteral("topicId"), topicId()},
                                     {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}},
                                    kTargetsTimeoutMs, types)
                 .subscribe(
                     [self](const QJsonValue &answer) {
                         if (self)
                             self->targetsAnswered(answer);
                     },
                     [](const rx::Error &) {});
}

void JQXCommunityDetailViewController::targetsAnswered(const QJsonValue &answer) {
    // Qt's JSON conversions give empty values for a wrong type, so a malformed answer ends up as
    // no regions and no message instead of an error.
    const QJsonObject envelope = answer.toObject();
    const QJsonArray regions =
        envelope.value(QStringLiteral("resultCode")).toObject().value(QStringLiteral("areacommunities")).toArray();
    // Appends to the list, which is empty at this point because the targets are requested once,
    // from viewDidLoad().
    for (const QJsonValue &region : regions)
        m_citycommunity << JQXCityModel::getCityModelWithdictionary(region.toObject());
    const QString message = envelope.value(QStringLiteral("message")).toString();
    // The service's message is shown only when there is nothing to list, the code is not 10000 and
    // there are words to show. An answer with regions stays quiet whatever its code.
    if (regions.isEmpty() && envelope.value(QStringLiteral("code")).toInt() != 10000 && !message.isEmpty())
        Feedback::tip(message, view());
    m_region = 0;
    m_cityTableView->reloadData();
    m_communityTableView->reloadData();
}

void JQXCommunityDetailViewController::chooseRegion(int row) {
    // The method is public, so the row may come from elsewhere than a tap; one outside the list
    // leaves the page as it is.
    if (row < 0 || row >= m_citycommunity.size())
        return;
    m_region = row;
    // Both lists change: the left one moves its highlight, the right one shows the new region's
    // communities. m_target is left alone, so a mark made in another region still decides where
    // the post goes.
    m_cityTableView->reloadData();
    m_communityTableView->reloadData();
}

// One community at a time is marked, kept by its id across regions; a second tap on it
// unmarks it.
void JQXCommunityDetailViewController::chooseCommunity(const JQXCityCommuntyModel &community) {
    // Checked before the mark is touched, so without a login the gate appears and the earlier
    // choice stays.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        presentLoginGate(this);
        return;
    }
    // With "5" marked, a tap on "5" clears the mark and a tap on "8" moves it there.
    if (m_target && m_target->aid == community.aid)
        m_target.reset();
    else
        m_target = community;
    // The marks are worked out from m_target in cellForRow(), so a reload is what moves them on
    // screen.
    m_communityTableView->reloadData();
}

// Keeps the flag and the button in step by building a fresh bar item on each call, disabled while
// a forward is under way. Change m_sending only through here, or the button may show the wrong
// state.
void JQXCommunityDetailViewController::setSending(bool sending) {
    m_sending = sending;
    QPointer<JQXCommunityDetailViewController> self(this);
    auto confirm = ui::BarButtonItem::withTitle(
        QStringLiteral("确定"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("confirmButton"));
    confirm.tintColor = Design::hex("#353535");
    confirm.enabled = !sending;
    navigationItem()->setRightBarButtonItem(confirm);
}

void JQXCommunityDetailViewController::rightButtonClick() {
    // The disabled button already stops taps, but this method is public and can be called
    // directly.
    if (m_sending)
        return;
    if (!m_target) {
        Feedback::tip(QStringLiteral("请选择转发社区"), view());
        return;
    }
    // Without the ids the service needs nothing can be forwarded.
    if (topicId().isEmpty() || m_sourcemodel.community_id.isEmpty() || m_target->aid.isEmpty()) {
        Feedback::tip(kForwardFailed, view());
        return;
    }
    // Set before the helper is called, so that whichever callback follows finds the page sending
    // and releases it through setSending(false).
    setSending(true);
    // Taken once. The same map is sent and later handed to lost() for the search, so editing the
    // text meanwhile cannot make the two differ.
    const QVariantMap forward{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                              {QStringLiteral("topicId"), topicId()},
                              {QStringLiteral("from_community_id"), m_sourcemodel.community_id},
                              {QStringLiteral("to_community_ids"), m_target->aid},
                              {QStringLiteral("content"), m_contentTextView->text()}};
    QPointer<JQXCommunityDetailViewController> self(this);
    // The helper picks one of three paths. The first really sends; the second means that an
    // earlier forward whose answer was lost has been found, so nothing is sent again; the third
    // means that the look-up failed and the result is still unknown.
    m_forward.send(
        forward,
        [self, forward] {
            if (self)
                self->sendForward(forward);
        },
        [self](const QList<JQXCommunityInfoModel> &) {
            if (self)
                self->sent(kForwarded);
        },
        [self](const rx::Error &) {
            if (self)
                self->unsettled();
        });
}

// Does the actual sending; reached only through m_forward.send(), which may look for an earlier
// lost forward first.
void JQXCommunityDetailViewController::sendForward(const QVariantMap &forward) {
    QPointer<JQXCommunityDetailViewController> self(this);
    m_bag << JQXDirectRequest::send(true, JQXCommunitClient::urlFor("topic/saveshare"), forward,
                                    net::RequestSpec().timeoutMs, Httphelper::acceptedContentTypes())
                 .subscribe(
                     [self](const QJsonValue &answer) {
                         if (!self)
                             return;
                         // Called before the code is read, because a refusal is an answer too: the
                         // forward is then no longer a lost one that has to be searched for.
                         self->m_forward.answered();
                         const JQXSendCommunity result = JQXSendCommunity::fromJson(answer);
                         if (result.code == 10000) {
                             self->sent(kForwarded);
                             return;
                         }
                         // Refused: the service's words, and the page stays for another try.
                         self->setSending(false);
                         Feedback::tip(result.message.isEmpty() ? kForwardFailed : result.message, self->view());
                     },
                     [self, forward](const rx::Error &error) {
                         if (!self)
                             return;
                         // No answer does not prove that the forward failed, so the helper
                         // searches the writer's own posts. Found closes the page as a success,
                         // not there closes it as a failure, and an unreadable list leaves it open
                         // through unsettled().
                         self->m_forward.lost(
                             forward, error,
                             [self](const QList<JQXCommunityInfoModel> &) {
                                 if (self)
                                     self->sent(kForwarded);
                             },
                             [self](const rx::Error &) {
                                 if (self)
                                     self->sent(kForwardFailed);
                             },
                             [self](const rx::Error &) {
                                 if (self)
                                     self->unsettled();
                             });
                     });
}

// Whether the forward arrived is not known: the page stays, and "确定" looks again first.
void JQXCommunityDetailViewController::unsettled() {
    // Releases the button, without which the second try could not be started.
    setSending(false);
    Feedback::tip(Failure::kNetworkTip, view());
}

// The common end of a settled forward, done or failed: the tip appears at once and the page is
// told to close after 2000 ms. A refusal does not come here, as the page has to stay for it.
void JQXCommunityDetailViewController::sent(const QString &tipText) {
    setSending(false);
    Feedback::tip(tipText, view());
    popLater(kCloseDelayMs);
}

// --- lists ---------------------------------------------------------------------------------

int JQXCommunityDetailViewController::numberOfRows(ui::TableView *tableView, int) {
    return int(tableView == m_cityTableView ? m_citycommunity.size() : dataSource().size());
}

ui::TableViewCell *JQXCommunityDetailViewController::cellForRow(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath) {
    if (tableView == m_cityTableView) {
        // The cast holds because viewDidLoad() registers RegionCell under this identifier.
        auto *cell = static_cast<RegionCell *>(tableView->dequeueReusableCell(kRegionIdentifier));
        // value() gives a default model for a row outside the list, where at() would assert.
        cell->show(m_citycommunity.value(indexPath.row).region_name, indexPath.row == m_region);
        return cell;
    }
    const JQXCityCommuntyModel community = dataSource().value(indexPath.row);
    auto *cell = static_cast<JQXShareCell *>(tableView->dequeueReusableCell(JQXShareCell::kIdentifier));
    cell->setCellData(community);
    // Compared by id and set to "1" or "0" each time, so a reused cell loses an old mark and a
    // community keeps its mark when its region is shown again.
    cell->setMark(m_target && m_target->aid == community.aid ? QStringLiteral("1") : QStringLiteral("0"));
    QPointer<JQXCommunityDetailViewController> self(this);
    // Set again on each fill; the tapped community comes in as the block's argument, so the row's
    // index is not needed.
    cell->clickAttentionBlock([self](const JQXCityCommuntyModel &chosen, ui::Button *) {
        if (self)
            self->chooseCommunity(chosen);
    });
    return cell;
}

qreal JQXCommunityDetailViewController::heightForRow(ui::TableView *tableView, const ui::IndexPath &) {
    return tableView == m_cityTableView ? Design::s(40) : Design::s(60);
}

void JQXCommunityDetailViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // Taps on the right list are ignored here too; its choice arrives through chooseCommunity().
    if (tableView == m_cityTableView)
        chooseRegion(indexPath.row);
}
