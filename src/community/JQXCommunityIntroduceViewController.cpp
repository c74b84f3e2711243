/*
 * Fetches a community's introduction and shows it as a table of items that open and close and
 * whose pictures open in a browser. Loading the view starts the request and builds the table; the
 * answer is parsed into the item list and the table is reloaded from it. Cells are reused, so
 * whether an item is open is kept in the list and not in the cell. The community id has to be set
 * before the view loads, because the request reads it then.
 */
#include "community/JQXCommunityIntroduceViewController.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXInteoduceCell.h"
#include "community/JQXPictureUrl.h"
#include "core/net/JQXDirectRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

JQXCommunityIntroduceViewController::JQXCommunityIntroduceViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(kTitle);
    setHidesBottomBarWhenPushed(true);
}

// The subscription ends before the table is detached, so no answer is handled while the page is
// being taken down. The table is detached because this object is its data source and delegate.
JQXCommunityIntroduceViewController::~JQXCommunityIntroduceViewController() {
    m_bag.dispose();
    Makers::detachTable(m_tableView);
}

void JQXCommunityIntroduceViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    navigationItem()->setTitle(kTitle);
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    // The answer reloads the table without checking for it, so it has to arrive after the table
    // below has been made.
    requestCommuntiyIntroduce();
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("introduceTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->registerClass<JQXInteoduceCell>(JQXInteoduceCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // Called by hand so the new table gets its frame at once; an earlier layout pass would have
    // found no table and done nothing.
    viewDidLayoutSubviews();
}

void JQXCommunityIntroduceViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setFrame(QRectF(QPointF(0, 0), view()->size()));
}

void JQXCommunityIntroduceViewController::leftButtonClick() {
    if (navigationController())
        navigationController()->popViewController(true);
}

// The overlay shown here is taken down on both outcomes: by answered() on success, by the error
// handler on failure, which leaves the list as it was.
void JQXCommunityIntroduceViewController::requestCommuntiyIntroduce() {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    QPointer<JQXCommunityIntroduceViewController> weak(this);
    // The id goes out as the page got it: no narrowing to 32 bits on the way.
    const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("communityId"), m_aid}};
    m_bag.add(JQXDirectRequest::GET(JQXCommunitClient::urlFor("community/getcommunityintroduce"), params)
                  .subscribe(
                      [weak](const QJsonValue &answer) {
                          if (weak)
                              weak->answered(answer);
                      },
                      [weak](const rx::Error &) {
                          if (weak)
                              JQXLoading::hideHUDAnimated(true, weak->view());
                      }));
}

// Items are added to the list without clearing it, so a second successful request would show the
// items twice. Elements that are not objects are skipped.
void JQXCommunityIntroduceViewController::answered(const QJsonValue &answer) {
    JQXLoading::hideHUDAnimated(true, view());
    for (const QJsonValue &element : json::array(json::at(answer, u"resultCode"))) {
        if (element.isObject())
            m_introduceArr << JQXIntroduceModel::getIntroducemodelWithdictionary(element.toObject());
    }
    m_tableView->reloadData();
}

// Keeps the pictures and the addresses derived from them together; set both through here so that
// they describe the same item.
void JQXCommunityIntroduceViewController::setImageArrayAndThumArray(const QList<JQXPictureModel> &pictures) {
    m_imageArrayAndThumArray = pictures;
    m_imageArray = JQXPictureUrl::urls(pictures);
}

int JQXCommunityIntroduceViewController::numberOfRows(ui::TableView *, int) {
    return int(m_introduceArr.size());
}

ui::TableViewCell *JQXCommunityIntroduceViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = qobject_cast<JQXInteoduceCell *>(table->dequeueReusableCell(JQXInteoduceCell::kIdentifier));
    if (!cell)
        cell = new JQXInteoduceCell;
    // Path, model and both click handlers are set on each pass, because a dequeued cell may still
    // carry those of another row.
    cell->setIndexPath(path);
    cell->setModel(m_introduceArr.at(path.row));
    QPointer<JQXCommunityIntroduceViewController> weak(this);
    cell->setClickopenBtnBlock([weak](bool open, const ui::IndexPath &at, const JQXIntroduceModel &) {
        // The row comes from the cell at the time of the click and is checked against the current
        // list, since indexing past the end of a QList is an error.
        if (!weak || at.row < 0 || at.row >= weak->m_introduceArr.size())
            return;
        // The flag goes into the list first and the row is reloaded after, so the cell is filled
        // again from the changed item. The model handed over by the cell is not used.
        weak->m_introduceArr[at.row].isOpen = open;
        weak->m_tableView->reloadRows({at});
    });
    cell->setClickImageBtnBlock([weak](int index, const ui::IndexPath &, const JQXIntroduceModel &item) {
        if (!weak)
            return;
        weak->setImageArrayAndThumArray(item.pic);
        auto *browser = new JQXPhotoBrowser;
        browser->photoBrowserWithIndex(index, weak, weak->m_imageArray);
        // A browser that still has no parent after the call has no owner to delete it, so it is
        // deleted here.
        if (!browser->parent())
            delete browser;
    });
    return cell;
}

qreal JQXCommunityIntroduceViewController::heightForRow(ui::TableView *table, const ui::IndexPath &path) {
    return JQXInteoduceCell::whc_CellHeightForIndexPath(path, table);
}

// Clears the highlight at once; a tap on the row itself leads nowhere.
void JQXCommunityIntroduceViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path);
}
