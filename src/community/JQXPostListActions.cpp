/*
 * Carries out the actions on a listed post, from the checks and request parameters to the handling
 * of the answers. No state is kept here: the list view model holds the posts and the table shows
 * them, so a change goes into dataArray() first and a reload follows. Praise, report and delete
 * requests are answered through answerPostAction(), manager calls through applyManagerAnswer().
 * The list can change while a request runs, so answers find their row by post id, not by a
 * remembered index.
 */
#include "community/JQXPostListActions.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "core/nav/Pages.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/LoginGate.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QPointer>

namespace post_list_actions {

namespace {

// False after opening the login page in place of an action that needs a login.
bool loggedIn(ui::ViewController *page) {
    if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        return true;
    presentLoginGate(page);
    return false;
}

void tip(ui::ViewController *page, const QString &text) {
    Feedback::tip(text, page->view());
}

} // namespace

// The request starts out as the deletion, and the other two calls replace its path; Delete
// therefore needs no branch. A new ManagerCall value without a branch of its own would delete the
// post.
std::optional<ManagerRequest> managerRequest(ManagerCall call, const JQXCommunityInfoModel &post,
                                             const QString &token) {
    ManagerRequest request{"op/topic/deltopic",
                           {{QStringLiteral("token"), token},
                            {QStringLiteral("topicid"), post.aid},
                            {QStringLiteral("source"), QStringLiteral("ios")}}};
    if (call == ManagerCall::Top) {
        request.path = "op/topic/tobeTop";
    } else if (call == ManagerCall::Essence) {
        if (post.isForward())
            return std::nullopt;
        request.path = "op/topic/tobeLabel";
        request.parameters.insert(QStringLiteral("label"), 1);
    }
    return request;
}

void applyManagerAnswer(ManagerCall call, const QString &aid, const QJsonValue &answer, JQXCommunityInfoViewModel &list,
                        ui::TableView *table) {
    // The row is looked up when the answer arrives. A refused answer, a post that has left the
    // list or a missing table changes nothing.
    const int row = list.indexOfPost(aid);
    if (!json::isSuccess(answer) || row < 0 || !table)
        return;
    auto &posts = list.dataArray();
    switch (call) {
    case ManagerCall::Delete:
        posts.removeAt(row);
        table->reloadData();
        break;
    case ManagerCall::Top:
        // Moving row 3 to 0 pushes rows 0 to 2 down by one, so the whole table is reloaded;
        // Essence below touches a single row.
        posts.move(row, 0);
        table->reloadData();
        break;
    case ManagerCall::Essence:
        posts[row].isAdd = true;
        table->reloadRows({ui::IndexPath(0, row)});
        break;
    }
}

void openDetail(ui::ViewController *page, JQXCommunityInfoViewModel *list, ui::TableView *table,
                const ui::IndexPath &path, const QStringList &images, const QStringList &thumbs,
                const JQXHomeFeelAttentionModel &attention, const QString &navColor) {
    const auto &posts = list->dataArray();
    if (path.row < 0 || path.row >= posts.size() || !page->navigationController())
        return;
    // A copy, because the list may change once the detail is open. args points to this copy, and
    // that address is valid only until the function returns.
    const JQXCommunityInfoModel post = posts.at(path.row);
    QPointer<JQXCommunityInfoViewModel> weakList(list);
    QPointer<ui::TableView> weakTable(table);
    const QString aid = post.aid;
    pages::PostDetailsArgs args{images, thumbs, &attention, &post, navColor, path, {}};
    // Runs while the detail is open, when the list and table may already be gone, hence the weak
    // pointers. It captures the id and not path, whose row can belong to another post by then.
    args.praised = [weakList, weakTable, aid](const QString &num) {
        if (!weakList || !weakTable)
            return;
        const int row = weakList->indexOfPost(aid);
        if (row < 0)
            return;
        weakList->dataArray()[row].praise_num = num;
        weakTable->reloadRows({ui::IndexPath(0, row)});
    };
    nav::pushPage(page->navigationController(), nav::makePage(pages::PostDetails, args));
}

// True means that the post names an account, not that a page was pushed: without a navigation
// controller the result is still true.
bool openAuthor(ui::ViewController *page, const JQXCommunityInfoModel &post, const QString &type) {
    if (post.accountId.isEmpty())
        return false;
    if (!page->navigationController())
        return true;
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    nav::pushPage(page->navigationController(),
                  nav::makePage(pages::PersonMaterial, post.accountId,
                                kit && kit->contactService().isFriend(post.accountId), type));
    return true;
}

void toolTapped(ui::ViewController *page, JQXCommunityInfoViewModel &list, int tag, const JQXCommunityInfoModel &post,
                const PostTools &tools) {
    switch (tag) {
    case JQXCommunityInfoCell::kShareTag:
        // The login check comes first, so a visitor gets the login page even if no share action is
        // set. Nothing here resumes the action after the login.
        if (loggedIn(page) && tools.share)
            tools.share(post);
        break;
    case JQXCommunityInfoCell::kFlowerTag:
        // No login check here, unlike sharing and praising.
        openGift(page, post.aid, tools.giftNavColor);
        break;
    case JQXCommunityInfoCell::kPraiseTag:
        if (loggedIn(page))
            list.requestPraise({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                {QStringLiteral("id"), post.aid},
                                {QStringLiteral("type"), QStringLiteral("1")}});
        break;
    case JQXCommunityInfoCell::kDetailTag:
        if (tools.detail)
            tools.detail();
        break;
    default:
        break;
    }
}

void openGift(ui::ViewController *page, const QString &aid, const QString &navColor) {
    if (!page->navigationController())
        return;
    nav::pushPage(page->navigationController(), nav::makePage(pages::SendFlower, aid, navColor));
}

void requestReport(ui::ViewController *page, JQXCommunityInfoViewModel &list, const QString &aid) {
    JQXLoading::showActivityViewFromHUDTitle(QString(), page->view());
    list.requestReportPosts({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("topicId"), aid}});
}

void requestDelete(ui::ViewController *page, JQXCommunityInfoViewModel &list, const QString &aid) {
    JQXLoading::showActivityViewFromHUDTitle(QString(), page->view());
    // The key is "topicid" here but "topicId" in the report request. Map keys are case sensitive,
    // so the two parameter sets can't be swapped.
    list.requestDeletePosts({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("topicid"), aid}});
}

void askReport(ui::ViewController *page, std::function<void()> report) {
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("是否举报此条帖子？"));
    // "否" has no handler, so choosing it runs nothing.
    alert->addAction(QStringLiteral("否"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("是"), ui::AlertController::ActionStyle::Default, std::move(report));
    alert->present(page);
}

void addFriend(ui::ViewController *page, const QString &accountId, const QString &waitTitle) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // This has to stay ahead of the friend check, which uses kit without testing it.
    if (accountId.isEmpty() || !kit) {
        tip(page, QStringLiteral("添加失败!"));
        return;
    }
    if (kit->contactService().isFriend(accountId)) {
        tip(page, QStringLiteral("你们已经是好友"));
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(waitTitle, page->view());
    QPointer<ui::ViewController> weak(page);
    // The page may be closed before the service answers, so the callback holds it weakly and tests
    // it before touching its view. A result that is neither added nor failed is reported as a
    // request waiting for the other side's consent.
    kit->contactService().addContact(accountId, QString(), [weak](int result, const QString &message) {
        if (!weak)
            return;
        JQXLoading::hideHUDAnimated(true, weak->view());
        if (result == kits::IMContactService::kAddContactAdded)
            tip(weak, QStringLiteral("添加好友成功!"));
        else if (result == kits::IMContactService::kAddContactFailed)
            tip(weak, message.isEmpty() ? QStringLiteral("添加失败!") : message); // the service's words
        else
            tip(weak, QStringLiteral("请求发送成功，等待对方验证"));
    });
}

// The result tells whether the tag was one of the three, not whether the action succeeded: a
// refused praise or a post no longer listed also gives true. A page can go on to its own tags when
// it gets false.
bool answerPostAction(ui::ViewController *page, const QString &tag, JQXCommunityInfoViewModel &list,
                      ui::TableView *table, const QString &praiseRefusal, const std::function<void()> &reload) {
    if (tag == JQXCommunityInfoViewModel::kPraise) {
        const JQXPraiseModel &answer = list.praiseModel();
        if (!answer.isSuccess()) {
            const QString fallback = QStringLiteral("您已点过赞");
            // The first text that isn't empty wins: praiseRefusal, then the service's message,
            // then the fallback.
            tip(page, !praiseRefusal.isEmpty() ? praiseRefusal : answer.message.isEmpty() ? fallback : answer.message);
            return true;
        }
        const int row = list.indexOfPost(list.praisedPostId());
        if (row < 0 || !table)
            return true; // the post left the list meanwhile
        // The count comes from the answer instead of adding one locally, so praises by others are
        // included.
        list.dataArray()[row].praise_num = answer.num;
        table->reloadRows({ui::IndexPath(0, row)});
    } else if (tag == JQXCommunityInfoViewModel::kReport) {
        const auto &answer = list.reportSuccessModel();
        tip(page, answer.isSuccess() ? QStringLiteral("举报成功!") : answer.message);
    } else if (tag == JQXCommunityInfoViewModel::kDelete) {
        const auto &answer = list.deleteSuccessModel();
        tip(page, answer.isSuccess() ? QStringLiteral("删除成功!") : answer.message);
        // The post is not removed from the list here; a page that passes no reload keeps showing
        // it.
        if (answer.isSuccess() && reload)
            reload();
    } else {
        return false;
    }
    return true;
}

} // namespace post_list_actions
