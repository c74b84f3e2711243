/*
 * Shared behaviour of the pages that list posts: it binds a view model to a table, turns the view
 * model's answers into reloads and tips, and handles taps on a post. Subclasses supply loadList()
 * and small hooks such as opensAuthors() or extraRowHeight(), while the work on posts is mostly
 * passed on to post_list_rows and post_list_actions. Taps travel from the cell to a handler here,
 * which first stores the post concerned in a member (m_cellModel for the sheets, m_sourceModle for
 * sharing); later callbacks read it from there, so it must be set before a sheet opens. Callbacks
 * that can outlive the page hold guarded pointers.
 */
#include "circle/JQXTimelineViewController.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXPictureUrl.h"
#include "community/JQXPostListActions.h"
#include "community/PostListRows.h"
#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/net/JQXDirectRequest.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "core/ui/views/JQXPostShare.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "kits/im/IMKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

namespace {

const QString kCancel = QStringLiteral("取消");
const QString kReport = QStringLiteral("举报");
const QString kDeletePost = QStringLiteral("删贴");

} // namespace

JQXTimelineViewController::JQXTimelineViewController(QObject *parent) : ui::ViewController(parent) {
    m_share = new JQXPostShare(this);
}

JQXTimelineViewController::~JQXTimelineViewController() {
    // The sheet is created under topView(), not under this object, so it would not go with the
    // page by itself. Deleting a null pointer does nothing.
    delete m_personSheet.data();
    Makers::detachTable(m_tableView);
    m_bag.dispose();
}

QString JQXTimelineViewController::token() {
    return JQXUserInfoManagerShared::sharedInstance().readToken();
}

void JQXTimelineViewController::setupTimeline() {
    // Bound before the table is made, so the view model's answers already have their handlers when
    // the table exists.
    m_viewModel.bind(this, m_bag, &JQXTimelineViewController::contentChanged,
                     &JQXTimelineViewController::requestFailed);
    m_tableView = post_list_rows::makeTable(this, this, this, m_viewModel.get(), m_bag);
}

void JQXTimelineViewController::refreshHttp() {
    loadList();
}

void JQXTimelineViewController::nextPage() {
    m_viewModel->loadMore();
}

// --- answers -------------------------------------------------------------------------------

void JQXTimelineViewController::contentChanged(const QVariant &value) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString tag = value.toString();
    QPointer<JQXTimelineViewController> weak(this);
    // The value's text says what was answered. A tag for an action on a post is dealt with inside
    // this call, which then returns true; another non-empty tag goes to the subclass through
    // otherAnswer(); an empty tag means a page of the list arrived.
    if (post_list_actions::answerPostAction(this, tag, *m_viewModel.get(), m_tableView, kPraisedTip, [weak] {
            if (weak)
                weak->loadList();
        })) {
        return;
    }
    if (!tag.isEmpty()) {
        otherAnswer(tag);
    } else if (m_viewModel->dataArray().isEmpty()) {
        // Only an accepted page without posts: a refusal keeps the list and says why.
        tip(kNoPostsTip);
    }
}

void JQXTimelineViewController::requestFailed(const rx::Error &error) {
    JQXLoading::hideHUDAnimated(true, view());
    tip(Failure::tipFor(error));
    // Runs last, when the loading view is already gone and the tip has been given.
    afterFailure(error);
}

void JQXTimelineViewController::tip(const QString &text) {
    Feedback::tip(text, view());
}

void JQXTimelineViewController::showLoginView() {
    presentLoginGate(this);
}

// --- rows ----------------------------------------------------------------------------------

int JQXTimelineViewController::numberOfRows(ui::TableView *, int) {
    // A table that asks before a view model is set is told there are no rows.
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

ui::TableViewCell *JQXTimelineViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    JQXCommunityInfoCell *cell = post_list_rows::cell(table);
    configure(cell, path);
    return cell;
}

qreal JQXTimelineViewController::heightForRow(ui::TableView *table, const ui::IndexPath &path) {
    // The measured height plus the subclass's extra: a post measured at 120 takes 122 on a page
    // whose extraRowHeight() is 2.
    return JQXCommunityInfoCell::whc_CellHeightForIndexPath(path, table) + extraRowHeight();
}

void JQXTimelineViewController::didSelectRow(ui::TableView *, const ui::IndexPath &path) {
    gotoCommunityDetailsController(path);
}

void JQXTimelineViewController::configure(JQXCommunityInfoCell *cell, const ui::IndexPath &path) {
    // A reused cell may still carry a delegate, so null is set explicitly on pages that do not
    // open authors.
    cell->setDelegate(opensAuthors() ? this : nullptr);
    cell->setIndexPath(path);
    post_list_rows::wire(this, cell);
    QPointer<JQXTimelineViewController> weak(this);
    // The index path the cell reports is ignored; openTapped() finds the row again by the post's
    // id.
    cell->setClickopenBtnBlock([weak](bool, const ui::IndexPath &, const JQXCommunityInfoModel &post) {
        if (weak)
            weak->openTapped(post);
    });
    // The timelines give the post alone: the more button is never the manager's here.
    cell->setModel(m_viewModel->dataArray().at(path.row));
}

void JQXTimelineViewController::reloadPost(const QString &aid) {
    post_list_rows::reloadPost(*m_viewModel.get(), m_tableView, aid);
}

void JQXTimelineViewController::openTapped(const JQXCommunityInfoModel &post) {
    // The list may have changed since the cell was filled, so the id decides the row. A post no
    // longer listed gives a negative index and the tap is dropped.
    const int row = m_viewModel->indexOfPost(post.aid);
    if (row < 0)
        return;
    // The cell's copy of the post is written back first, because the reload fills the row from
    // dataArray(). With the post at row 3, only row 3 of section 0 is reloaded.
    m_viewModel->dataArray()[row] = post;
    m_tableView->reloadRows({ui::IndexPath(0, row)});
}

void JQXTimelineViewController::creditTapped() {
    if (navigationController())
        nav::pushPage(navigationController(), nav::makePage(pages::PeachRules));
}

void JQXTimelineViewController::setImageArrayAndThumArray(const QList<JQXPicModel> &pics) {
    // The full-size and small addresses come from the same pictures, so the three members must be
    // replaced together.
    m_imageArrayAndThumArray = pics;
    m_imageArray = JQXPictureUrl::fullUrls(pics);
    m_thumArray = JQXPictureUrl::smallUrls(pics);
}

void JQXTimelineViewController::showPictures(int index, const JQXCommunityInfoModel &post) {
    setImageArrayAndThumArray(post.pics);
    post_list_rows::showPictures(this, index, m_imageArray);
}

void JQXTimelineViewController::gotoCommunityDetailsController(const ui::IndexPath &path) {
    // Guards the at() below against a row the list no longer has.
    if (path.row < 0 || path.row >= m_viewModel->dataArray().size())
        return;
    // Must come before openDetail(), which is handed the two address lists made here.
    setImageArrayAndThumArray(m_viewModel->dataArray().at(path.row).pics);
    post_list_actions::openDetail(this, m_viewModel.get(), m_tableView, path, m_imageArray, m_thumArray, m_attentModel,
                                  detailNavColor());
}

void JQXTimelineViewController::gotoPersonarea(const JQXCommunityInfoModel &post) {
    // A false result means no page was opened for the author, and the user is told so.
    if (!post_list_actions::openAuthor(this, post, QStringLiteral("2")))
        tip(QStringLiteral("该用户不存在"));
}

// --- tools ---------------------------------------------------------------------------------

void JQXTimelineViewController::toolTapped(int tag, const ui::IndexPath &path, const JQXCommunityInfoModel &post) {
    // flowerNavColor() is a hook, so each page decides the bar value that goes along with the
    // tools.
    post_list_actions::toolTapped(this, *m_viewModel.get(), tag, post,
                                  post_list_actions::toolsFor(this, path, flowerNavColor()));
}

void JQXTimelineViewController::shareListedPost(const JQXCommunityInfoModel &post) {
    // Both members are set before sharing starts: the address is used at once, the post only if
    // the user goes on to forward it.
    m_shareUrl = post.outurl;
    m_sourceModle = post;
    startShare();
}

void JQXTimelineViewController::startShare() {
    QPointer<JQXTimelineViewController> weak(this);
    m_share->startShare(m_shareUrl, [weak] {
        // Checked when the callback runs, not when sharing starts, as the page may have been
        // closed or taken off its navigation controller meanwhile. The post forwarded is
        // m_sourceModle as it stands at that moment.
        if (!weak || !weak->navigationController())
            return;
        nav::pushPage(weak->navigationController(), nav::makePage(pages::ForwardPost, weak->m_sourceModle));
    });
}

void JQXTimelineViewController::dismissBG() {
    m_share->dismissBG();
}

JQXShareBottomView *JQXTimelineViewController::bottomView() const {
    return m_share->bottomView();
}

QWidget *JQXTimelineViewController::topView() {
    return post_list_rows::topView(this);
}

// --- "more" --------------------------------------------------------------------------------

void JQXTimelineViewController::moreTapped(int tag, const JQXCommunityInfoModel &post) {
    // Without a login the tap ends at the login page; it is not taken up again afterwards.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    // Stored before the sheet opens, because the sheet builders take the post's id from here.
    m_cellModel = post;
    // The tag selects among the three builders by position: the manager's sheet, the sheet for
    // one's own post, and the one offering only a report.
    post_list_rows::openMoreSheet(
        tag, {[this] { setupSheetAction(); }, [this] { setupSelfsheetAction(); }, [this] { setupNoMgrSheetAction(); }});
}

void JQXTimelineViewController::report(const QString &aid) {
    post_list_actions::requestReport(this, *m_viewModel.get(), aid);
}

void JQXTimelineViewController::deletePost(const QString &aid) {
    post_list_actions::requestDelete(this, *m_viewModel.get(), aid);
}

ui::AlertController *JQXTimelineViewController::setupNoMgrSheetAction() {
    // report() and deletePost() share one signature, which lets postSheet() take either as a
    // member pointer.
    return postSheet(kReport, &JQXTimelineViewController::report);
}

ui::AlertController *JQXTimelineViewController::setupSelfsheetAction() {
    return postSheet(kDeletePost, &JQXTimelineViewController::deletePost);
}

// "取消" and one action on the post the sheet was opened for.
ui::AlertController *JQXTimelineViewController::postSheet(const QString &title,
                                                          void (JQXTimelineViewController::*action)(const QString &)) {
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXTimelineViewController> weak(this);
    // The id is copied while the sheet is built, so its action still concerns this post if
    // m_cellModel changes later.
    const QString aid = m_cellModel.aid;
    sheet->addAction(title, ui::AlertController::ActionStyle::Default, [weak, aid, action] {
        // QPointer has no operator for calling through a member pointer, hence the plain pointer
        // from data().
        if (weak)
            (weak.data()->*action)(aid);
    });
    sheet->present(this);
    return sheet;
}

ui::AlertController *JQXTimelineViewController::setupSheetAction() {
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXTimelineViewController> weak(this);
    const QString aid = m_cellModel.aid;
    sheet->addAction(kReport, ui::AlertController::ActionStyle::Default, [weak, aid] {
        if (weak)
            weak->report(aid);
    });
    // Title and call stand side by side, so a further manager action needs one more entry here and
    // its handling in managerRequest().
    const std::pair<QString, ManagerCall> calls[] = {{kDeletePost, ManagerCall::Delete},
                                                     {QStringLiteral("加精"), ManagerCall::Essence},
                                                     {QStringLiteral("置顶"), ManagerCall::Top}};
    for (const auto &[title, call] : calls) {
        // Only the kind of call is captured; managerCall() takes the post from m_cellModel when
        // the action is chosen.
        sheet->addAction(title, ui::AlertController::ActionStyle::Default, [weak, call] {
            if (weak)
                weak->managerCall(call);
        });
    }
    sheet->present(this);
    return sheet;
}

void JQXTimelineViewController::mgrDeletcommuntiy() {
    // Works on m_cellModel, so a post must have been stored there beforehand.
    managerCall(ManagerCall::Delete);
}

void JQXTimelineViewController::mgrTotopcommuntiy() {
    managerCall(ManagerCall::Top);
}

void JQXTimelineViewController::mgrAddlabelcommuntiy() {
    managerCall(ManagerCall::Essence);
}

void JQXTimelineViewController::managerCall(ManagerCall call) {
    const auto request = post_list_actions::managerRequest(call, m_cellModel, token());
    // An empty result means the call does not apply to this post: a tip is given and nothing is
    // sent.
    if (!request) {
        tip(kForwardEssenceTip);
        return;
    }
    QPointer<JQXTimelineViewController> weak(this);
    // The answer comes later, when m_cellModel may hold another post, so the id sent is kept for
    // managerAnswered().
    const QString aid = m_cellModel.aid;
    // Kept in the bag, which the destructor disposes of along with the page's other subscriptions.
    m_bag.add(post_list_rows::sendManagerCall(
        *request,
        [weak, call, aid](const QJsonValue &answer) {
            if (weak)
                weak->managerAnswered(call, aid, answer);
        },
        [weak] {
            if (weak)
                weak->tip(QStringLiteral("失败"));
        }));
}

void JQXTimelineViewController::managerAnswered(ManagerCall call, const QString &aid, const QJsonValue &answer) {
    post_list_rows::answerManagerCall(this, call, aid, answer, *m_viewModel.get(), m_tableView);
}

// --- handlers nothing calls ----------------------------------------------------------------

JQXShareBottomView *JQXTimelineViewController::reportInfo() {
    // A sheet still open is removed first, so at most one exists and m_personSheet always refers
    // to the newest.
    delete m_personSheet.data();
    auto *sheet = new JQXShareBottomView(topView());
    sheet->setObjectName(QStringLiteral("personSheetView"));
    sheet->setTag(2);
    // Titles and pictures pair up by position, and that position is the index personSheetChose()
    // switches on: 0 adds a friend, 1 opens the gift page, 2 reports. Reordering one list means
    // changing the others.
    sheet->createShareViewWithTitleArray(
        {QStringLiteral("添加好友"), QStringLiteral("送桃"), kReport},
        {QStringLiteral("shop_friend"), QStringLiteral("shop_unSendFlower"), QStringLiteral("shop_report")});
    sheet->setShareViewHeight(160);
    sheet->setDelegate(this);
    m_personSheet = sheet;
    sheet->show();
    // Raised above its siblings under topView(), which would otherwise keep their place in the
    // stacking order.
    sheet->raise();
    return sheet;
}

void JQXTimelineViewController::sendShareBtnWithView(JQXShareBottomView *, int index) {
    personSheetChose(index);
}

void JQXTimelineViewController::personSheetChose(int index) {
    // The choice arrives from the sheet itself, so the sheet must outlive this call: deletion
    // waits for the event loop. The pointer is cleared at once so that a new sheet can take its
    // place.
    if (m_personSheet)
        m_personSheet->deleteLater();
    m_personSheet = nullptr;
    switch (index) {
    case 0:
        // Only adding a friend checks the login here; the other two choices go straight to their
        // helpers.
        if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
            showLoginView();
            return;
        }
        addFriend(m_cellModel.accountId);
        break;
    case 1:
        post_list_actions::openGift(this, m_cellModel.aid);
        break;
    case 2: {
        QPointer<JQXTimelineViewController> weak(this);
        const QString aid = m_cellModel.aid;
        // The report is sent from the callback, with the id fixed before the question is put.
        post_list_actions::askReport(this, [weak, aid] {
            if (weak)
                weak->report(aid);
        });
        break;
    }
    default:
        break;
    }
}

void JQXTimelineViewController::addFriend(const QString &accountId) {
    post_list_actions::addFriend(this, accountId, QStringLiteral("正在添加好友"));
}

ui::AlertController *JQXTimelineViewController::deleteInvitation(const JQXCommunityInfoModel &post) {
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXTimelineViewController> weak(this);
    // The id passes by value through both steps, the sheet and then the question, so the post to
    // delete stays the one given here.
    const QString aid = post.aid;
    sheet->addAction(QStringLiteral("删除帖子"), ui::AlertController::ActionStyle::Default, [weak, aid] {
        if (!weak)
            return;
        auto *ask = new ui::AlertController(QStringLiteral("温馨提示"), QStringLiteral("确认删除帖子？"));
        ask->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
        // Guarded a second time, since the page can also go away while the question is open.
        QPointer<JQXTimelineViewController> again = weak;
        ask->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [again, aid] {
            if (again)
                again->deletePost(aid);
        });
        ask->present(weak);
    });
    sheet->present(this);
    return sheet;
}
