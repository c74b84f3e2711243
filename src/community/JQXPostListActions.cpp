#include "community/JQXPostListActions.h"

#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "core/net/JsonMap.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXCommunityDetailsViewController.h"

#include <QPointer>

namespace post_list_actions {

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

void applyManagerAnswer(ManagerCall call, const QString &aid, const QJsonValue &answer,
                        JQXCommunityInfoViewModel &list, ui::TableView *table) {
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
    const JQXCommunityInfoModel post = posts.at(path.row);
    auto *detail = new JQXCommunityDetailsViewController(images, thumbs, attention, post);
    if (!navColor.isEmpty())
        detail->setNavColor(navColor);
    detail->setInfoIndexPath(path);
    detail->setViewModel(new JQXCommunityDetailViewModel);
    detail->setType(post.type);
    detail->setSource_type(post.source_type);
    QPointer<JQXCommunityInfoViewModel> weakList(list);
    QPointer<ui::TableView> weakTable(table);
    const QString aid = post.aid;
    detail->setPraiseClick([weakList, weakTable, aid](const QString &num, const ui::IndexPath &) {
        if (!weakList || !weakTable)
            return;
        const int row = weakList->indexOfPost(aid);
        if (row < 0)
            return;
        weakList->dataArray()[row].praise_num = num;
        weakTable->reloadRows({ui::IndexPath(0, row)});
    });
    page->navigationController()->pushViewController(detail, true);
}

bool openAuthor(ui::ViewController *page, const JQXCommunityInfoModel &post, const QString &type) {
    if (post.accountId.isEmpty())
        return false;
    if (!page->navigationController())
        return true;
    auto *person = new JQXPersonMaterialViewController;
    person->setAccountId(post.accountId);
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    person->setIsfriend(kit && kit->contactService().isFriend(post.accountId));
    person->setType(type);
    page->navigationController()->pushViewController(person, true);
    return true;
}

} // namespace post_list_actions
