#pragma once

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXPostListActions.h"
#include "core/nav/Pages.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/NavigationController.h"

#include <QJsonValue>
#include <QPointer>
#include <QStringList>

#include <functional>

class JQXCommunityInfoViewModel;
class QWidget;
namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;
} // namespace ui

// The rows of a post list as the community page and the timelines show them alike.
namespace post_list_rows {

// The list's table in `page`'s view: post rows without separators, paged by its pull
// controls through `list`.
ui::TableView *makeTable(ui::ViewController *page, ui::TableViewDataSource *source, ui::TableViewDelegate *delegate,
                         JQXCommunityInfoViewModel *list, rx::DisposeBag &bag, QWidget *header = nullptr);

// A reused post row, or a new one.
JQXCommunityInfoCell *cell(ui::TableView *table);

// A row's pictures, tools and "more" go back to the page while it lives: its
// showPictures(index, post), toolTapped(tag, path, post) and moreTapped(tag, post);
// its credit badge opens the peach rules.
template <class Page> void wire(Page *page, JQXCommunityInfoCell *cell) {
    QPointer<Page> weak(page);
    cell->setClickImageBtnBlock([weak](int index, const ui::IndexPath &, const JQXCommunityInfoModel &post) {
        if (weak)
            weak->showPictures(index, post);
    });
    cell->setClickToolBtnBlock([weak](int tag, const ui::IndexPath &at, const JQXCommunityInfoModel &post) {
        if (weak)
            weak->toolTapped(tag, at, post);
    });
    cell->setClickMoreBtnBlock([weak](int tag, const ui::IndexPath &, const std::optional<JQXToppicsModel> &,
                                      const JQXCommunityInfoModel &post) {
        if (weak)
            weak->moreTapped(tag, post);
    });
    cell->setClickCreditBtnBlock([weak] {
        if (weak && weak->navigationController())
            nav::pushPage(weak->navigationController(), nav::makePage(pages::PeachRules));
    });
}

// Redraws the row of the post of that id, if it is still listed.
void reloadPost(JQXCommunityInfoViewModel &list, ui::TableView *table, const QString &aid);

// Opens the photo browser on a post's full-size pictures.
void showPictures(ui::ViewController *page, int index, const QStringList &pictures);

// The sheets the "more" button of a row opens, by the cell's more tag.
struct MoreSheets {
    std::function<void()> manager;
    std::function<void()> ownPost;
    std::function<void()> otherPost;
};
void openMoreSheet(int tag, const MoreSheets &sheets);

// Sends a manager's call on the post `aid`; `answered` hears the service's answer,
// `failed` a failed request.
rx::Disposable sendManagerCall(const post_list_actions::ManagerRequest &request,
                               std::function<void(const QJsonValue &)> answered, std::function<void()> failed);
// The service's answer to a manager's call: its message as a tip ("失败" for no answer
// at all), and the post changed in the list once accepted.
void answerManagerCall(ui::ViewController *page, post_list_actions::ManagerCall call, const QString &aid,
                       const QJsonValue &answer, JQXCommunityInfoViewModel &list, ui::TableView *table);

// The view the page's whole window shows: its outermost parent page's.
QWidget *topView(ui::ViewController *page);

} // namespace post_list_rows
