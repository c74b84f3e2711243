#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "platform/ui/IndexPath.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class JQXCommunityInfoViewModel;
struct JQXHomeFeelAttentionModel;
namespace ui {
class TableView;
class ViewController;
} // namespace ui

// What the community page and the friends' timelines do alike with a listed post.
namespace post_list_actions {

enum class ManagerCall { Delete, Top, Essence };

struct ManagerRequest {
    const char *path;
    QVariantMap parameters;
};

// A manager's call on a post; none for making a forwarded post essence, which the
// service would refuse.
std::optional<ManagerRequest> managerRequest(ManagerCall call, const JQXCommunityInfoModel &post, const QString &token);

// An accepted answer changes only the post it named, wherever that post now is.
void applyManagerAnswer(ManagerCall call, const QString &aid, const QJsonValue &answer, JQXCommunityInfoViewModel &list,
                        ui::TableView *table);

// Pushes the post's detail; a praise there updates the listed post of the same id.
void openDetail(ui::ViewController *page, JQXCommunityInfoViewModel *list, ui::TableView *table,
                const ui::IndexPath &path, const QStringList &images, const QStringList &thumbs,
                const JQXHomeFeelAttentionModel &attention, const QString &navColor);

// Pushes the author's person page; false when the post names no account.
bool openAuthor(ui::ViewController *page, const JQXCommunityInfoModel &post, const QString &type);

// What a page does itself when one of the buttons under a listed post is tapped.
struct PostTools {
    std::function<void(const JQXCommunityInfoModel &)> share;
    std::function<void()> detail;
    QString giftNavColor; // empty: the gift page's own
};

// Tools that go back to the page while it lives: its shareListedPost(post) and
// gotoCommunityDetailsController(path).
template <class Page> PostTools toolsFor(Page *page, const ui::IndexPath &path, const QString &giftNavColor) {
    QPointer<Page> weak(page);
    return {[weak](const JQXCommunityInfoModel &post) {
                if (weak)
                    weak->shareListedPost(post);
            },
            [weak, path] {
                if (weak)
                    weak->gotoCommunityDetailsController(path);
            },
            giftNavColor};
}

// Share, peaches, praise and detail under a listed post; sharing and praising need a login.
void toolTapped(ui::ViewController *page, JQXCommunityInfoViewModel &list, int tag, const JQXCommunityInfoModel &post,
                const PostTools &tools);

// Pushes the page that gives peaches to a post.
void openGift(ui::ViewController *page, const QString &aid, const QString &navColor = {});

// Report and delete of a post, the page's overlay shown until the list answers.
void requestReport(ui::ViewController *page, JQXCommunityInfoViewModel &list, const QString &aid);
void requestDelete(ui::ViewController *page, JQXCommunityInfoViewModel &list, const QString &aid);

// "是否举报此条帖子？": "是" runs report.
void askReport(ui::ViewController *page, std::function<void()> report);

// Asks the messaging kit to befriend the author; the outcome shows as a tip on the page.
void addFriend(ui::ViewController *page, const QString &accountId, const QString &waitTitle = {});

// Answers to praise, report and delete; false for any other tag. A refused praise tips
// praiseRefusal, or the service's message when that is empty. reload runs after a deletion.
bool answerPostAction(ui::ViewController *page, const QString &tag, JQXCommunityInfoViewModel &list,
                      ui::TableView *table, const QString &praiseRefusal, const std::function<void()> &reload);

} // namespace post_list_actions
