#pragma once

#include "community/JQXCommunityInfoModel.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class JQXCommunityInfoViewModel;
struct JQXHomeFeelAttentionModel;
namespace ui {
class TableView;
class ViewController;
struct IndexPath;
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
std::optional<ManagerRequest> managerRequest(ManagerCall call, const JQXCommunityInfoModel &post,
                                             const QString &token);

// An accepted answer changes only the post it named, wherever that post now is.
void applyManagerAnswer(ManagerCall call, const QString &aid, const QJsonValue &answer,
                        JQXCommunityInfoViewModel &list, ui::TableView *table);

// Pushes the post's detail; a praise there updates the listed post of the same id.
void openDetail(ui::ViewController *page, JQXCommunityInfoViewModel *list, ui::TableView *table,
                const ui::IndexPath &path, const QStringList &images, const QStringList &thumbs,
                const JQXHomeFeelAttentionModel &attention, const QString &navColor);

// Pushes the author's person page; false when the post names no account.
bool openAuthor(ui::ViewController *page, const JQXCommunityInfoModel &post, const QString &type);

} // namespace post_list_actions
