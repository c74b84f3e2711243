/*
 * Builds the table of a post list and handles what its rows report. Taps on a row lead to
 * openMoreSheet() or showPictures(); a manager's action goes out through sendManagerCall(), and
 * its answer belongs in answerManagerCall(), which tells the user and updates the list. Posts are
 * looked up by id, since rows may have moved between request and answer. No state is kept here:
 * page, list and table come in with the calls.
 */
#include "community/PostListRows.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/net/JQXDirectRequest.h"
#include "core/net/JsonMap.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace post_list_rows {

ui::TableView *makeTable(ui::ViewController *page, ui::TableViewDataSource *source, ui::TableViewDelegate *delegate,
                         JQXCommunityInfoViewModel *list, rx::DisposeBag &bag, QWidget *header) {
    auto *table = new ui::TableView(page->view());
    table->setObjectName(QStringLiteral("postsTableView"));
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Registered under the same identifier that cell() dequeues by; the two must stay equal.
    table->registerClass<JQXCommunityInfoCell>(JQXCommunityInfoCell::kIdentifier);
    table->setDataSource(source);
    table->setDelegate(delegate);
    if (header)
        table->setTableHeaderView(header);
    // Pull-down asks again for page 1 of the list named last; pull-up pages on.
    table->setRefreshHeader(Makers::refreshHeader({}));
    bindPagedList(table, list, bag);
    // A Qt child created after its parent became visible stays hidden until it is shown.
    table->show();
    return table;
}

JQXCommunityInfoCell *cell(ui::TableView *table) {
    // The cast gives null both for no row and for a row of another class; either way the caller
    // gets a new cell without a parent.
    auto *row = qobject_cast<JQXCommunityInfoCell *>(table->dequeueReusableCell(JQXCommunityInfoCell::kIdentifier));
    return row ? row : new JQXCommunityInfoCell;
}

void reloadPost(JQXCommunityInfoViewModel &list, ui::TableView *table, const QString &aid) {
    const int row = list.indexOfPost(aid);
    // A negative index means the post has left the list, so there is nothing to redraw. The list
    // is one section, hence section 0.
    if (row >= 0)
        table->reloadRows({ui::IndexPath(0, row)});
}

void showPictures(ui::ViewController *page, int index, const QStringList &pictures) {
    auto *browser = new JQXPhotoBrowser;
    browser->photoBrowserWithIndex(index, page, pictures);
    // Without a parent after the call nothing owns the browser, so it is deleted here instead of
    // leaking.
    if (!browser->parent())
        delete browser;
}

void openMoreSheet(int tag, const MoreSheets &sheets) {
    // Calling an empty std::function throws, so the caller must fill the sheet for each tag its
    // rows can send. Other tags open nothing.
    switch (tag) {
    case JQXCommunityInfoCell::kManagerTag:
        sheets.manager();
        break;
    case JQXCommunityInfoCell::kOwnPostTag:
        sheets.ownPost();
        break;
    case JQXCommunityInfoCell::kOtherPostTag:
        sheets.otherPost();
        break;
    default:
        break;
    }
}

rx::Disposable sendManagerCall(const post_list_actions::ManagerRequest &request,
                               std::function<void(const QJsonValue &)> answered, std::function<void()> failed) {
    // The closures own the two callbacks but know nothing of the page; a callback that uses the
    // page must check that it still lives.
    return JQXDirectRequest::POST(JQXCommunitClient::urlFor(request.path), request.parameters)
        .subscribe([answered = std::move(answered)](const QJsonValue &answer) { answered(answer); },
                   [failed = std::move(failed)](const rx::Error &) { failed(); });
}

void answerManagerCall(ui::ViewController *page, post_list_actions::ManagerCall call, const QString &aid,
                       const QJsonValue &answer, JQXCommunityInfoViewModel &list, ui::TableView *table) {
    if (!answer.isObject()) {
        Feedback::tip(QStringLiteral("失败"), page->view());
        return;
    }
    Feedback::tip(json::text(answer, u"message"), page->view());
    // The message is shown whatever the service decided; the answer goes along so that
    // applyManagerAnswer() can judge it.
    post_list_actions::applyManagerAnswer(call, aid, answer, list, table);
}

QWidget *topView(ui::ViewController *page) {
    ui::ViewController *top = page;
    while (top->parentViewController())
        top = top->parentViewController();
    return top->view();
}

} // namespace post_list_rows
