/*
 * Shows followed communities above popular ones in a two-section table, under a picture strip that
 * turns by itself. Appearing asks the view model for the lists and fetches the pictures by a
 * direct request; list answers arrive in contentChanged or showError, pictures in
 * carouselAnswered. The table reads the view model's lists directly, so a changed list shows after
 * a reload. A successful follow or leave takes the row out of one list at once and then reads the
 * other again. Dragging the strip or the table stops one shared timer. The view model must be set
 * before the page appears.
 */
#include "community/JQXHomeFeelingViewController.h"

#include "community/JQXAttentionCell.h"
#include "community/JQXCarouselDetailViewController.h"
#include "community/JQXCommunitClient.h"
#include "community/JQXCommunityCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXCommunityListViewController.h"
#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXPictureUrl.h"
#include "core/CommonUtls/UIViewAdditions.h"
#include "core/net/Failure.h"
#include "core/net/JQXDirectRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagingTapWatcher.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"

#include <utility>

namespace {

// Kept outside the controller, so a page built anew finds the section folded or unfolded as it was
// left.
bool s_attentionExpanded = false;
constexpr qreal kTableBottomGap = 115;

ui::Label *label(QWidget *parent, const QString &text, qreal size, const char *color) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(Design::hex(color));
    return l;
}

ui::View *hairline(QWidget *parent, const QRectF &frame) {
    auto *line = new ui::View(parent);
    line->setBackgroundColor(Design::hex("#d8d8d8"));
    line->setFrame(frame);
    return line;
}

} // namespace

JQXHomeFeelingViewController::JQXHomeFeelingViewController(QObject *parent) : ui::ViewController(parent) {}

// Subscriptions end first, so no answer reaches a page being taken down. The table was given this
// controller as data source and delegate, so it is detached as well.
JQXHomeFeelingViewController::~JQXHomeFeelingViewController() {
    m_bag.dispose();
    Makers::detachTable(m_tableView);
}

void JQXHomeFeelingViewController::setViewModel(JQXHomeFeelViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

JQXHomeFeelViewModel *JQXHomeFeelingViewController::viewModel() const {
    return m_viewModel.get();
}

bool JQXHomeFeelingViewController::attentionExpanded() {
    return s_attentionExpanded;
}

void JQXHomeFeelingViewController::setAttentionExpanded(bool expanded) {
    s_attentionExpanded = expanded;
}

// The binding comes before the first request, which viewWillAppear sends. The timer may start
// without pictures: startPalyimage does nothing until a strip exists.
void JQXHomeFeelingViewController::viewDidLoad() {
    m_viewModel.bind(this, m_bag, &JQXHomeFeelingViewController::contentChanged,
                     &JQXHomeFeelingViewController::showError);
    createTableView();
    addTimer();
}

void JQXHomeFeelingViewController::createTableView() {
    m_tableView = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("homeFeelTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setFrame(QRectF(0, 0, ui::Screen::width(), ui::Screen::height() - kTableBottomGap));
    // The refresh block is kept by the header, so it holds the page weakly and does nothing once
    // the page is gone.
    QPointer<JQXHomeFeelingViewController> weak(this);
    m_tableView->setRefreshHeader(Makers::refreshHeader([weak] {
        if (weak)
            weak->refreshHttp();
    }));
    // The other half of scrollViewDidScroll: that one pauses the strip when a drag of the table
    // starts, this signal lets it run again.
    connect(m_tableView, &ui::TableView::didEndDragging, this, &JQXHomeFeelingViewController::dragEnded);
    m_tableView->show();
}

void JQXHomeFeelingViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Page 1 makes the coming answer replace the followed list; a later page would extend it.
    m_viewModel->setPageNO(1);
    if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        requestAttentionList();
    } else {
        // Nobody is logged in: nothing is followed, whoever followed what before.
        m_viewModel->clearAttentionList();
        m_tableView->reloadData();
    }
    requestRecommendList();
    requestCarouselfigurepics();
}

// Asks for up to 1000 communities at once, because the fold, the footer and the row count all work
// from the size of the list held here.
void JQXHomeFeelingViewController::requestAttentionList() {
    m_viewModel->requestAttentionList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QStringLiteral("1000")},
         {QStringLiteral("pageNumber"), m_viewModel->pageNO()}});
}

void JQXHomeFeelingViewController::requestRecommendList() {
    QVariantMap params{{QStringLiteral("pageSize"), QStringLiteral("10")}, {QStringLiteral("pageNumber"), 1}};
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    // The popular list is open to visitors too, so the token is left out when there is none
    // instead of being sent empty.
    if (!token.isEmpty())
        params.insert(QStringLiteral("token"), token);
    m_viewModel->requestRecommendList(params);
}

void JQXHomeFeelingViewController::requestCarouselfigurepics() {
    QPointer<JQXHomeFeelingViewController> weak(this);
    // Appearing again can overtake a request still under way. Ending the old one first keeps its
    // late answer from replacing newer pictures.
    m_carouselRequest.dispose();
    m_carouselRequest =
        JQXDirectRequest::GET(JQXCommunitClient::urlFor("community/getcarouselfigurepics"),
                              {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                               {QStringLiteral("showNum"), 0}})
            .subscribe(
                [weak](const QJsonValue &answer) {
                    if (weak)
                        weak->carouselAnswered(answer);
                },
                [](const rx::Error &) {}); // a failed carousel shows nothing
    m_bag.add(m_carouselRequest);
}

// Takes the answer in two steps: a refusal is told with the service's message and changes nothing,
// a success is turned into models. Elements that are not objects are skipped, so two objects and a
// null give two pictures.
void JQXHomeFeelingViewController::carouselAnswered(const QJsonValue &answer) {
    if (!json::isSuccess(answer)) {
        Feedback::tip(json::text(answer, u"message"), view());
        return;
    }
    QList<JQXCarouselModel> pictures;
    for (const QJsonValue &element : json::array(json::at(answer, u"resultCode"))) {
        if (element.isObject())
            pictures << JQXCarouselModel::getCarouselmodelWithdictionary(element.toObject());
    }
    if (pictures.isEmpty())
        return; // the carousel shown stays
    // The list and the view change together, so a tap always finds its picture.
    m_carousel = pictures;
    m_tableView->setTableHeaderView(getCarousel());
}

// Builds the strip for the n pictures in m_carousel, with n + 1 pages side by side. The list must
// not be empty, since the extra page reads element 0; carouselAnswered sees to that. With 3
// pictures and a width of 375 the pages start at 0, 375, 750 and 1125, the last being the copy,
// and the content is 1500 wide.
QWidget *JQXHomeFeelingViewController::getCarousel() {
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height() / 2.0;
    const int n = int(m_carousel.size());
    auto *container = new ui::View;
    container->setObjectName(QStringLiteral("carouselView"));
    container->setFrame(QRectF(0, 0, w, h));

    auto *scroll = new ui::ScrollView(container);
    scroll->setObjectName(QStringLiteral("carouselScrollView"));
    UIViewAdditions::setTag(scroll, 100);
    scroll->setFrame(QRectF(0, 0, w, h));
    scroll->setPagingEnabled(true);
    for (int i = 0; i <= n; ++i) {
        // The last page is a copy of the first, so the strip wraps without a jump.
        const JQXCarouselModel &model = m_carousel.at(i < n ? i : 0);
        auto *picture = new ui::ImageView(scroll->contentView());
        picture->setObjectName(QStringLiteral("carouselImageView"));
        picture->setFrame(QRectF(i * w, 0, w, h));
        picture->setImageUrl(JQXPictureUrl::urlFor(model.picUrl));
        // The pictures take no touches themselves; the watcher on the scroll view works out which
        // page was tapped.
        picture->setUserInteractionEnabled(false);
    }
    scroll->setContentSize(QSizeF((n + 1) * w, h));
    QPointer<JQXHomeFeelingViewController> weak(this);
    new PagingTapWatcher(scroll, [weak](int page) {
        if (weak)
            weak->gotoCarouselDetail(page);
    });
    scroll->setScrollAction([weak](const QPointF &) {
        if (weak)
            weak->carouselScrolled();
    });
    // The pause ends when the strip comes to rest, not when the finger lifts, so the timer does
    // not pull at a strip still gliding.
    scroll->setDidEndScrollingAction([weak] {
        if (weak)
            weak->dragEnded();
    });

    auto *dots = new ui::PageControl(container);
    dots->setObjectName(QStringLiteral("carouselPageControl"));
    dots->setNumberOfPages(n);
    dots->setCurrentPageIndicatorTintColor(Design::hex("#09ba07"));
    dots->setPageIndicatorTintColor(Design::hex("#b2b2b2"));
    // Asked for after the number of pages is set, so the size can allow for the dots, which sit in
    // the lower right corner.
    const QSize size = dots->sizeHint();
    dots->setFrame(QRectF(w - Design::s(20) - size.width(), h - size.height(), size.width(), size.height()));

    // From here on the timer and the scroll handler work on the new strip. Both pointers are
    // guarded and turn null when the table drops its header.
    m_scrollView = scroll;
    m_pageControl = dots;
    return container;
}

// Runs on each movement of the strip, by hand or by timer. It pauses the timer when a drag starts,
// keeps the dots in step and makes the wrap from the copy back to the first page.
void JQXHomeFeelingViewController::carouselScrolled() {
    if (!m_scrollView || !m_pageControl)
        return;
    // A scroll made by the timer is not a drag and must not stop the timer. The flag lets the
    // pause happen once per drag, though many movements are reported.
    if (m_scrollView->isDragging() && !m_dragPaused)
        dragBegan();
    const qreal width = m_scrollView->width();
    // A strip without a width has no pages to count, and the division below needs a divisor above
    // zero.
    if (width <= 0)
        return;
    // The fraction is cut off, so a page counts once its left edge is reached: at width 375 an
    // offset of 740 is page 1 and 750 is page 2. With 3 pictures, 1125 gives 3, the copy, and the
    // strip jumps unanimated to the same picture at 0.
    const int index = int(m_scrollView->contentOffset().x() / width);
    if (index >= m_carousel.size()) {
        m_scrollView->setContentOffset(QPointF(0, 0), false);
        m_pageControl->setCurrentPage(0);
    } else {
        m_pageControl->setCurrentPage(index);
    }
}

void JQXHomeFeelingViewController::addTimer() {
    QPointer<JQXHomeFeelingViewController> weak(this);
    m_timer.every(kCarouselIntervalMs, [weak] {
        if (weak)
            weak->startPalyimage();
    });
}

void JQXHomeFeelingViewController::removeTimer() {
    m_timer.cancel();
}

// Moves on from the page the dots show. On the last of 3 pictures the dot is 2, so next is 3 and
// the strip slides onto the copy; carouselScrolled then returns it to 0, ready for the following
// turn.
void JQXHomeFeelingViewController::startPalyimage() {
    if (!m_scrollView || !m_pageControl || m_carousel.isEmpty())
        return;
    const int next = m_pageControl->currentPage() + 1;
    m_scrollView->setContentOffset(QPointF(next * m_scrollView->width(), 0), true);
}

void JQXHomeFeelingViewController::dragBegan() {
    m_dragPaused = true;
    removeTimer();
}

// Called for both the strip and the table, and a scroll may also end without a drag. Without a
// pause to undo it leaves the running timer alone, so its interval is not started over.
void JQXHomeFeelingViewController::dragEnded() {
    if (!m_dragPaused)
        return;
    m_dragPaused = false;
    addTimer(); // a full interval after the drag
}

// Dragging the table pauses the strip as well, through the same flag, so whichever drag is noticed
// first stops the timer.
void JQXHomeFeelingViewController::scrollViewDidScroll(ui::TableView *tableView) {
    if (tableView->isDragging() && !m_dragPaused)
        dragBegan();
}

// An index outside the list opens nothing; that includes n, the index of the copied page. The
// detail page gets its picture before it is pushed.
void JQXHomeFeelingViewController::gotoCarouselDetail(int index) {
    if (index < 0 || index >= m_carousel.size() || !navigationController())
        return;
    auto *detail = new JQXCarouselDetailViewController;
    detail->setModel(m_carousel.at(index));
    navigationController()->pushViewController(detail, true);
}

// Without a session nothing is requested, so no answer would come to end the refresh header; it is
// ended here before the login page shows. With a session the header turns until the followed list
// answers or a request fails.
void JQXHomeFeelingViewController::refreshHttp() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        m_tableView->refreshHeader()->endRefreshing();
        showLoginView();
        return;
    }
    m_viewModel->setPageNO(1);
    requestRecommendList();
    requestAttentionList();
}

void JQXHomeFeelingViewController::showLoginView() {
    presentLoginGate(this);
}

// Receives the successful emissions of the view model and tells them apart by tag. Follow and
// leave are handled first and return early; what remains is a list that has arrived.
void JQXHomeFeelingViewController::contentChanged(const QVariant &value) {
    const QString tag = value.toString();
    if (tag == JQXHomeFeelViewModel::kHomeFeelAtention || tag == JQXHomeFeelViewModel::kHomeFeelCancelAtention) {
        const bool follow = tag == JQXHomeFeelViewModel::kHomeFeelAtention;
        const JQXAttentionSuccessModel &answer = m_viewModel->successModel();
        // The service can answer a follow or leave with a no. Its message is shown, no list
        // changes, and the reload draws the rows from the lists as they stand.
        if (!answer.isSuccess()) {
            Feedback::tip(answer.message, view());
            m_tableView->reloadData();
            return;
        }
        Feedback::tip(follow ? QStringLiteral("关注成功") : QStringLiteral("取消成功"), view());
        // A followed community leaves the popular list, a left one leaves the followed list. The
        // id comes from the answer, not from the last tap, since the user may have tapped another
        // row meanwhile.
        auto &list = follow ? m_viewModel->interestArray() : m_viewModel->attentionArray();
        JQXHomeFeelViewModel::removeCommunity(list, m_viewModel->successCommunityId());
        m_tableView->reloadData();
        m_viewModel->setPageNO(1);
        // The follow is done and told: a list that cannot be read again keeps its rows
        // and does not say the follow failed.
        m_refreshAfterFollow = true;
        // Removing the row settled one list; the other may have gained a community and has to be
        // read from the service.
        if (follow)
            requestAttentionList();
        else
            requestRecommendList();
        return;
    }
    // A list has arrived, so the silence granted after a follow is over and later errors are told
    // again.
    m_refreshAfterFollow = false;
    JQXLoading::hideHUDAnimated(true, view());
    // A pull asks for both lists. The popular answer leaves the header turning, and the followed
    // list, which carries another tag, ends it.
    if (tag != JQXHomeFeelViewModel::kHomeFeelRecommend)
        m_tableView->refreshHeader()->endRefreshing();
    m_tableView->reloadData();
}

void JQXHomeFeelingViewController::showError(const rx::Error &error) {
    JQXLoading::hideHUDAnimated(true, view());
    m_tableView->refreshHeader()->endRefreshing();
    // The exchange uses up the flag, so one failure at most goes unmentioned. A refusal is told
    // even then, because it carries the service's own message.
    if (std::exchange(m_refreshAfterFollow, false) && !mapping::isRefusal(error))
        return;
    Feedback::tip(Failure::tipFor(error), view());
}

// Changes no list itself: the row stays until contentChanged hears of success. Without a session
// the tap leads to the login page and the follow is not sent later.
void JQXHomeFeelingViewController::follow(const JQXHomeFeelAttentionModel &model) {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    m_viewModel->requestAttention({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                   {QStringLiteral("communityId"), model.aid},
                                   {QStringLiteral("isattention"), QStringLiteral("1")}});
}

void JQXHomeFeelingViewController::leave(const JQXHomeFeelAttentionModel &model) {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    m_viewModel->requestCancleAttention(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("communityId"), model.aid},
         {QStringLiteral("isattention"), QStringLiteral("2")}});
}

int JQXHomeFeelingViewController::followedCount() const {
    return m_viewModel ? int(m_viewModel->attentionArray().size()) : 0;
}

// Without a view model both sections are empty, so cellForRow, which reads the lists unchecked,
// has no row to build. Folded, the followed section shows at most two: 5 communities give 2 rows,
// 1 gives 1.
int JQXHomeFeelingViewController::numberOfRows(ui::TableView *, int section) {
    if (!m_viewModel)
        return 0;
    if (section == 1)
        return int(m_viewModel->interestArray().size());
    const int count = followedCount();
    return s_attentionExpanded ? count : qMin(count, kFoldedRows);
}

ui::TableViewCell *JQXHomeFeelingViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &path) {
    QPointer<JQXHomeFeelingViewController> weak(this);
    if (path.section == 0) {
        auto *cell = qobject_cast<JQXAttentionCell *>(tableView->dequeueReusableCell(JQXAttentionCell::kIdentifier));
        if (!cell)
            cell = new JQXAttentionCell;
        cell->setCellData(m_viewModel->attentionArray().at(path.row));
        // Set again at each use, as is the block of the popular cells below, because a reused cell
        // still carries what its former row gave it. The cell hands over the model tapped, so no
        // row number can go stale.
        cell->setHomeFeelCancelBlock([weak](const JQXHomeFeelAttentionModel &m) {
            if (weak)
                weak->leave(m);
        });
        return cell;
    }
    auto *cell = qobject_cast<JQXCommunityCell *>(tableView->dequeueReusableCell(JQXCommunityCell::kIdentifier));
    if (!cell)
        cell = new JQXCommunityCell;
    cell->setCellData(m_viewModel->interestArray().at(path.row));
    cell->clickAttentionBlock([weak](const JQXHomeFeelAttentionModel &m) {
        if (weak)
            weak->follow(m);
    });
    return cell;
}

qreal JQXHomeFeelingViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(60);
}

qreal JQXHomeFeelingViewController::heightForHeader(ui::TableView *, int) {
    return Design::s(30);
}

QWidget *JQXHomeFeelingViewController::viewForHeader(ui::TableView *, int section) {
    const qreal h = Design::s(30);
    auto *header = new ui::View;
    header->setBackgroundColor(Design::hex("#f0f0f0"));
    header->resize(int(ui::Screen::width()), int(h));
    auto *mark = new ui::ImageView(resourceImage(QStringLiteral("shop_rect")), header);
    mark->setFrame(QRectF(10, (h - 11) / 2, 4, 11));
    auto *title = label(header, section == 0 ? kFollowedTitle : kPopularTitle, 16, "#000000");
    title->setFrame(QRectF(24, 0, 150, h));
    return header;
}

// Has to choose by the same conditions as viewForFooter, or a footer gets the height of another.
// Followed: none gives 60 for the invitation, 1 or 2 give a height of 1 without a view, 3 or more
// give 44 for the fold strip. Popular: 60 when empty, else 44.
qreal JQXHomeFeelingViewController::heightForFooter(ui::TableView *, int section) {
    if (section == 1)
        return m_viewModel && !m_viewModel->interestArray().isEmpty() ? Design::s(44) : Design::s(60);
    const int count = followedCount();
    if (count == 0)
        return Design::s(60);
    return count <= kFoldedRows ? 1 : Design::s(44);
}

QWidget *JQXHomeFeelingViewController::viewForFooter(ui::TableView *, int section) {
    if (section == 1)
        return moreCommunitiesFooter(!m_viewModel || m_viewModel->interestArray().isEmpty());
    const int count = followedCount();
    if (count == 0)
        return invitationFooter();
    return count <= kFoldedRows ? nullptr : foldFooter();
}

QWidget *JQXHomeFeelingViewController::invitationFooter() {
    const qreal h = Design::s(60);
    auto *footer = new ui::View;
    footer->setObjectName(QStringLiteral("followInvitationView"));
    footer->setBackgroundColor(Qt::white);
    footer->resize(int(ui::Screen::width()), int(h));
    const qreal side = Design::s(35);
    auto *add = new ui::ImageView(resourceImage(QStringLiteral("shopCommunity_add")), footer);
    add->setCornerRadius(Design::s(5));
    add->setFrame(QRectF(10, (h - side) / 2, side, side));
    const qreal textX = add->frame().right() + 10;
    const qreal textW = ui::Screen::width() - textX - 10;
    auto *title = label(footer, QStringLiteral("关注的社区会出现在这里"), 16, "#000000");
    // Title, gap and subtitle are 18, 5 and 12 high, 35 together like the picture beside them. If
    // Design::s changes nothing, the title runs from 11 to 29 and the subtitle from 34 to 46
    // within 60.
    title->setFrame(QRectF(textX, h / 2 - Design::s(10) - Design::s(9), textW, Design::s(18)));
    auto *subtitle = label(footer, QStringLiteral("赶快去关注你喜欢的社区吧！"), 14, "#888888");
    subtitle->setFrame(QRectF(textX, title->frame().bottom() + Design::s(5), textW, Design::s(12)));
    Makers::fitLineHeight(subtitle);
    QPointer<JQXHomeFeelingViewController> weak(this);
    footer->setTapAction([weak] {
        if (weak)
            weak->attention();
    });
    return footer;
}

QWidget *JQXHomeFeelingViewController::foldFooter() {
    const qreal w = ui::Screen::width();
    const qreal h = Design::s(44);
    auto *footer = new ui::View;
    footer->setBackgroundColor(Qt::white);
    footer->resize(int(w), int(h));
    auto *more = label(footer, QStringLiteral("查看更多"), 16, "#000000");
    more->setTextAlignment(Qt::AlignCenter);
    more->setFrame(QRectF((w - 70) / 2, 0, 70, h));
    hairline(footer, QRectF(0, h - 0.5, w, 0.5));
    // Lies half a point above the footer, on the edge of the last row.
    hairline(footer, QRectF(0, -0.5, w, 0.5));
    // Picture and object name are chosen once, when the footer is built. They turn over because
    // nextPage reloads the section, which asks for a new footer.
    auto *arrow = new ui::ImageView(
        resourceImage(s_attentionExpanded ? QStringLiteral("orderCenter_up") : QStringLiteral("orderCenter_down")),
        footer);
    arrow->setObjectName(s_attentionExpanded ? QStringLiteral("foldUpImageView") : QStringLiteral("foldDownImageView"));
    UIViewAdditions::setTag(arrow, kArrowTag);
    arrow->setFrame(QRectF(more->frame().right() + 5, (h - Design::s(6)) / 2, Design::s(10), Design::s(6)));
    // Created last, so it lies over label and arrow and the whole strip takes the tap.
    auto *button = new ui::Button(footer);
    button->setObjectName(QStringLiteral("seeMoreButton"));
    button->setTag(kFoldButtonTag);
    button->setFrame(QRectF(0, 0, w, h));
    QPointer<JQXHomeFeelingViewController> weak(this);
    button->addAction([weak] {
        if (weak)
            weak->nextPage();
    });
    return footer;
}

QWidget *JQXHomeFeelingViewController::moreCommunitiesFooter(bool empty) {
    const qreal w = ui::Screen::width();
    // The two heights repeat those of heightForFooter for the popular section and must change with
    // them.
    const qreal h = empty ? Design::s(60) : Design::s(44);
    auto *footer = new ui::View;
    footer->setObjectName(QStringLiteral("moreCommunitiesView"));
    footer->setBackgroundColor(Qt::white);
    footer->resize(int(w), int(h));
    ui::Label *more = nullptr;
    if (empty) {
        auto *hint = label(footer, QStringLiteral("去查看更多社区吧！"), 16, "#888888");
        hint->setTextAlignment(Qt::AlignCenter);
        hint->setFrame(QRectF(0, Design::s(10), w, Design::s(20)));
        more = label(footer, QStringLiteral("更多社区"), 16, "#888888");
        more->setFrame(QRectF((w - 70) / 2, hint->frame().bottom() + Design::s(5), 70, Design::s(20)));
        hairline(footer, QRectF(0, h - 0.5, w, 0.5));
    } else {
        more = label(footer, QStringLiteral("更多社区"), 16, "#000000");
        more->setFrame(QRectF((w - 70) / 2, 0, 70, 44));
    }
    more->setTextAlignment(Qt::AlignCenter);
    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myInfo_arrow")), footer);
    // Placed from the label's frame, so one line serves both layouts. In the empty one, with sizes
    // unscaled, the label runs from 35 to 55, its centre is 45 and the arrow runs from 40 to 50.
    arrow->setFrame(
        QRectF(more->frame().right() + 5, more->frame().center().y() - Design::s(5), Design::s(5), Design::s(10)));
    QPointer<JQXHomeFeelingViewController> weak(this);
    footer->setTapAction([weak] {
        if (weak)
            weak->attention();
    });
    return footer;
}

// Folding is possible whatever the count, since the flag outlives the list and the list may have
// shrunk. Unfolding needs more than two communities. Just section 0 is reloaded; the popular rows
// do not depend on the flag.
void JQXHomeFeelingViewController::nextPage() {
    if (s_attentionExpanded)
        s_attentionExpanded = false;
    else if (followedCount() > kFoldedRows)
        s_attentionExpanded = true;
    m_tableView->reloadSections({0});
}

void JQXHomeFeelingViewController::didSelectRow(ui::TableView *, const ui::IndexPath &path) {
    const auto &list = path.section == 0 ? m_viewModel->attentionArray() : m_viewModel->interestArray();
    // The lists can change between drawing and tapping, so the row is checked against the list as
    // it is now.
    if (path.row < 0 || path.row >= list.size() || !navigationController())
        return;
    auto *page = new JQXCommunityInfoViewController;
    // The section tells the next page whether the community is followed: rows of section 0 are,
    // popular ones are passed as not followed.
    page->setIsAttention(path.section == 0);
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setAttentModel(list.at(path.row));
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(page, true);
}

void JQXHomeFeelingViewController::attention() {
    if (!navigationController())
        return;
    auto *list = new JQXCommunityListViewController;
    // The list page gets a view model of its own. Filling the regions empties the popular list of
    // the same view model, so sharing this one could clear the rows here.
    list->setViewModel(new JQXHomeFeelViewModel);
    list->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(list, true);
}
