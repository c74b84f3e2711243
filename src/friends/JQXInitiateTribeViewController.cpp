/*
 * Runs the page on which a user checks contacts and creates a group chat with them. rebuild copies
 * the messaging contact list into sections of models with a parallel grid of "0"/"1" marks, and
 * runs again whenever the list reports a change. The table reads that copy or, while m_searching
 * is set, the filtered copy in m_searchList. Checks are held by person id in m_selectList, so they
 * outlast both a search and a reordered list. The confirm button sends the user's id and the
 * checked ids to the tribe service, then opens the conversation or reports the error.
 */
#include "friends/JQXInitiateTribeViewController.h"

#include "core/CommonUtls/NSStringTL.h"
#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXFriendsPages.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {

const QString kInitiateTribeCellId = QStringLiteral("JQXInitiateTribeCell");
// Sets both the height of the search bar and the top edge of the table, in initSubViews and again
// on each layout, so the two stay flush.
constexpr qreal kSearchHeight = 44;

kits::IMKit *imKit() {
    return SPKitFacade::sharedInstance().imKit();
}

} // namespace

JQXInitiateTribeCell::JQXInitiateTribeCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent) {
    contentView()->setBackgroundColor(Qt::white);
    m_logoImgView = new ui::ImageView(contentView());
    m_logoImgView->setObjectName(QStringLiteral("logoImageView"));
    m_logoImgView->setCornerRadius(Design::s(5));
    m_nameLabel = new ui::Label(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(14));
    m_nameLabel->setTextColor(Qt::black);
    m_selectBtn = new ui::Button(contentView());
    m_selectBtn->setObjectName(QStringLiteral("selectButton"));
    QPointer<JQXInitiateTribeCell> weak(this);
    // The click goes through clickSelectBtn, which looks up the block at that moment. cellForRow
    // can therefore give a reused cell a new block without wiring the button again.
    m_selectBtn->addAction([weak] {
        if (weak)
            weak->clickSelectBtn();
    });
}

// A ready picture wins over the address. friendAt leaves `pic` empty and fills `pice` from the
// cached profile or a default picture, so this page's rows rely on the first branch. The check
// mark is left alone here; cellForRow sets it separately.
void JQXInitiateTribeCell::setModel(const JQXAddressBookModel &model) {
    m_model = model;
    if (!model.pice.isNull())
        m_logoImgView->setImage(model.pice);
    else
        m_logoImgView->setImageUrl(QUrl(model.pic), avatarPlaceholder());
    m_nameLabel->setText(model.nickName);
}

void JQXInitiateTribeCell::setCellSelect(const QString &mark) {
    m_mark = mark;
    m_selectBtn->setImage(QIcon(
        resourceImage(mark == QLatin1String("0") ? QStringLiteral("weixuanzhong") : QStringLiteral("xuanzhong"))));
}

// The cell doesn't flip its own mark. It reports the click, and the page's toggleFriend updates
// the selection and then calls setCellSelect, so the picture follows the page's state.
void JQXInitiateTribeCell::clickSelectBtn() {
    if (m_clickSelectBtnBlock)
        m_clickSelectBtnBlock(m_model, m_selectBtn);
}

// Sizes follow the row height: at h = 60 the avatar is 45 square at x 10, y 7.5, the name is 30
// high from y 15, and the button is 30 wide, ending 10 short of the right edge. qMax keeps the
// name's width from going negative in a very narrow cell.
void JQXInitiateTribeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    const qreal side = h * 0.75;
    m_logoImgView->setFrame(QRectF(10, (h - side) / 2, side, side));
    const qreal left = m_logoImgView->frame().right() + 20;
    m_nameLabel->setFrame(QRectF(left, h / 4, qMax<qreal>(0, w - left), h / 2));
    m_selectBtn->setFrame(QRectF(w - 10 - h / 2, 0, h / 2, h));
}

JQXInitiateTribeViewController::JQXInitiateTribeViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setTitle(QStringLiteral("发起群聊"));
    setHidesBottomBarWhenPushed(true);
}

// The contact list is held through a shared pointer and may outlive the page, so its callbacks are
// emptied here. The table was handed this page as data source and delegate, and both are cleared
// before the page's members go.
JQXInitiateTribeViewController::~JQXInitiateTribeViewController() {
    if (m_list)
        m_list->callbacks() = {};
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// A view model without a parent becomes the page's child and is destroyed with it; one that
// already has a parent stays with that owner. Null is accepted, and viewDidAppear checks for it.
void JQXInitiateTribeViewController::setViewModel(JQXAddressBookViewModel *viewModel) {
    m_viewModel = viewModel;
    if (viewModel && !viewModel->parent())
        viewModel->setParent(this);
}

// Fetches the list on first use and keeps it; while m_list is null, a later call tries again. It
// has to run before rebuild, because getAddressBookArray returns no sections without a list.
std::shared_ptr<kits::IMFriendList> JQXInitiateTribeViewController::fetchedResultsController() {
    if (!m_list) {
        kits::IMKit *kit = imKit();
        m_list = kit ? kit->contactService().friendList() : nullptr;
        if (m_list) {
            QPointer<JQXInitiateTribeViewController> weak(this);
            // A contact list that changes while the page is open (one filling only
            // after it loaded) brings its marks and its search entries along.
            auto changed = [weak] {
                if (weak)
                    weak->rebuild();
            };
            // Both kinds of change take the same full rebuild, since the copied sections hold
            // positions that an insert or a move would shift.
            m_list->callbacks().didChangeContent = changed;
            m_list->callbacks().didResetContent = changed;
        }
    }
    return m_list;
}

// Builds a model from the cached profile of the person at that place. `section` and `row` record
// the place in the contact list, and they stay unchanged when the model is copied into a search
// result.
JQXAddressBookModel JQXInitiateTribeViewController::friendAt(int section, int row) const {
    JQXAddressBookModel f;
    const kits::IMPerson person = m_list ? m_list->objectAt(section, row) : kits::IMPerson();
    f.pic = QString();
    f.accountId = person.personId;
    f.section = section;
    f.row = row;
    // The callback writes into the local `f` by reference, so this depends on the lookup calling
    // it before returning, not later.
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        person, [&f](bool, const kits::IMPerson &, const QString &name, const SPAvatar &avatar) {
            f.nickName = name;
            f.pice = avatar.image;
        });
    // Covers a profile without a picture, so the row has a default one to show.
    if (f.pice.isNull())
        f.pice = resourceImage(QStringLiteral("demo_head_120")).toImage();
    return f;
}

// A section without people is kept as an empty list, so section numbers here still match those of
// the contact list and of its index titles.
JQXInitiateTribeViewController::Sections JQXInitiateTribeViewController::getAddressBookArray() const {
    Sections sections;
    if (!m_list)
        return sections;
    for (int s = 0; s < m_list->numberOfSections(); ++s) {
        QList<JQXAddressBookModel> people;
        for (int r = 0; r < m_list->numberOfObjects(s); ++r) {
            JQXAddressBookModel f = friendAt(s, r);
            // A friend without a name gets no pinyin, and searchListWithText passes over entries
            // whose pinyin is empty; such a friend shows up in the full list and when the search
            // text is empty.
            if (!f.nickName.isEmpty())
                f.pinyin = NSStringTL::pinyin(f.nickName);
            people << f;
        }
        sections << people;
    }
    return sections;
}

// Derives the mark from m_selectList, which makes the selection the source of truth; the grid in
// m_markArray can be rebuilt from it at any time.
QString JQXInitiateTribeViewController::markOf(const QString &accountId) const {
    for (const JQXAddressBookModel &f : m_selectList)
        if (f.accountId == accountId)
            return QStringLiteral("1");
    return QStringLiteral("0");
}

// Marks and friends follow the contact list by person id: a checked friend stays
// checked wherever the list now files them, one who left leaves the selection.
void JQXInitiateTribeViewController::rebuild() {
    // Example: A and B are checked and the list now holds B and C. The marks become "1" and "0",
    // `present` is {B, C}, and A is erased from the selection while B keeps its place in it.
    m_data = getAddressBookArray();
    QSet<QString> present;
    m_markArray.clear();
    for (const auto &section : std::as_const(m_data)) {
        QStringList marks;
        for (const JQXAddressBookModel &f : section) {
            present.insert(f.accountId);
            marks << markOf(f.accountId);
        }
        m_markArray << marks;
    }
    // Dropping those who left matters for rightButtonClick, which sends every id in m_selectList,
    // including friends with no row on screen.
    m_selectList.erase(
        std::remove_if(m_selectList.begin(), m_selectList.end(),
                       [&present](const JQXAddressBookModel &f) { return !present.contains(f.accountId); }),
        m_selectList.end());
    // The search result holds copies of the old models, so an active search is run again with the
    // current text. That call reloads the table itself.
    if (m_searching && m_textField)
        searchListWithText(m_textField->text());
    else if (m_tableView)
        m_tableView->reloadData();
}

// The order counts: the list must be fetched before rebuild reads it, and the table must exist
// before rebuild reloads it. Until rebuild runs, m_data is empty and the table has no rows.
void JQXInitiateTribeViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("发起群聊"));
    fetchedResultsController();
    QPointer<JQXInitiateTribeViewController> weak(this);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("确定"),
        [weak] {
            if (weak)
                weak->rightButtonClick();
        },
        QStringLiteral("createTribeButton")));
    initSubViews();
    rebuild();
}

// The table follows the view's size here; the search bar keeps the frame it got when it was built.
void JQXInitiateTribeViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setGeometry(0, int(kSearchHeight), view()->width(), view()->height() - int(kSearchHeight));
}

void JQXInitiateTribeViewController::initSubViews() {
    initSearchViewWithSelectList(m_selectList);
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("tribeFriendsTableView"));
    // Below the search bar, so the bar and its field stay reachable.
    m_tableView->setGeometry(0, int(kSearchHeight), view()->width(), view()->height() - int(kSearchHeight));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setSectionIndexColor(Qt::gray);
    // cellForRow casts the dequeued cell to this class without a check, so the id and the class
    // registered here must stay paired.
    m_tableView->registerClass<JQXInitiateTribeCell>(kInitiateTribeCellId);
    m_tableView->setRowHeight(Design::s(60));
    m_tableView->setSectionHeaderHeight(22);
    addTableHeaderView();
    m_footerLabel = new ui::Label;
    m_footerLabel->setObjectName(QStringLiteral("footerLabel"));
    m_footerLabel->setTextAlignment(Qt::AlignCenter);
    m_footerLabel->setTextColor(Qt::gray);
    m_footerLabel->setBackgroundColor(Qt::white);
    m_footerLabel->resize(ui::Screen::width(), 49);
    m_tableView->setTableFooterView(m_footerLabel);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

// Lays out a strip of avatars, 44 apart, with the search field filling what is left of the bar.
// The strip shows at most `m` avatars and scrolls for the rest: on a screen 375 wide, (375 - 20) /
// 44 - 2 gives 6, so ten avatars get a strip 264 wide over content 440 wide. With an empty list
// the strip has no width and the field starts at the left margin.
void JQXInitiateTribeViewController::initSearchViewWithSelectList(const QList<JQXAddressBookModel> &list) {
    const qreal w = ui::Screen::width();
    m_searchView = new ui::View(view());
    m_searchView->setObjectName(QStringLiteral("searchView"));
    m_searchView->setBackgroundColor(Qt::white);
    m_searchView->setFrame(QRectF(0, 0, w, kSearchHeight));
    const int n = int(list.size());
    const int m = int((w - 20) / 44 - 2);
    auto *strip = new ui::ScrollView(m_searchView);
    strip->setObjectName(QStringLiteral("avatarStripScrollView"));
    strip->setBackgroundColor(Qt::white);
    strip->setFrame(QRectF(10, 0, (m < n ? m : n) * 44, kSearchHeight));
    strip->setContentSize(QSizeF(n * 44, kSearchHeight));
    for (int i = 0; i < n; ++i) {
        auto *avatar = new ui::ImageView(strip->contentView());
        avatar->setImage(list.at(i).pice);
        avatar->setFrame(QRectF(i * 44, 10, 24, 24));
    }
    strip->setContentOffset(QPointF(n * 44, 0), false);
    m_textField = new ui::TextField(m_searchView);
    m_textField->setObjectName(QStringLiteral("searchTextField"));
    m_textField->setPlaceholder(QStringLiteral("搜索"));
    m_textField->setFrame(QRectF(strip->frame().right(), 0, w - 10 - strip->frame().right(), kSearchHeight));
    QPointer<JQXInitiateTribeViewController> weak(this);
    // Any edit turns the search on, even one that empties the field. The table then lists
    // everybody, but without section headers, until endSearch is called.
    m_textField->setTextChangedAction([weak](const QString &text) {
        if (!weak)
            return;
        weak->m_searching = true;
        weak->searchListWithText(text);
    });
    m_textField->setReturnAction([weak] {
        if (weak)
            weak->endSearch();
    });
    m_searchView->show();
}

void JQXInitiateTribeViewController::addTableHeaderView() {
    const qreal w = ui::Screen::width();
    auto *header = new ui::View;
    header->setObjectName(QStringLiteral("tribeHeaderView"));
    header->setBackgroundColor(Qt::white);
    header->resize(int(w), int(Design::s(50)));
    auto *label = new ui::Label(QStringLiteral("选择一个群"), header);
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(Qt::black);
    label->setFrame(QRectF(10, Design::s(10), w - 20, Design::s(30)));
    auto *line = new ui::View(header);
    line->setBackgroundColor(Design::hex("#f1f0f6"));
    line->setFrame(QRectF(0, 0, w, 1));
    QPointer<JQXInitiateTribeViewController> weak(this);
    header->setTapAction([weak] {
        if (weak)
            weak->headerViewClick();
    });
    m_tableView->setTableHeaderView(header);
}

// Pairs with the restore in viewWillDisappear; the bar belongs to the navigation controller, which
// other pages share.
void JQXInitiateTribeViewController::viewWillAppear(bool animated) {
    JQXIMRootViewController::viewWillAppear(animated);
    m_darkBar.apply(navigationController());
}

// Runs on each appearance, so coming back from a pushed page also sets the view model's page
// number to 1 again.
void JQXInitiateTribeViewController::viewDidAppear(bool animated) {
    JQXIMRootViewController::viewDidAppear(animated);
    if (m_viewModel)
        m_viewModel->setPageNO(1);
}

void JQXInitiateTribeViewController::viewWillDisappear(bool animated) {
    JQXIMRootViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

// Looks the friend up in m_data, not in the search result, so it works the same during a search.
// The grid, the selection and the cells on screen are changed together; cells off screen need
// nothing, because cellForRow asks markOf when they come in. An unknown id changes nothing.
void JQXInitiateTribeViewController::toggleFriend(const QString &accountId) {
    for (int s = 0; s < m_data.size(); ++s) {
        for (int r = 0; r < m_data.at(s).size(); ++r) {
            const JQXAddressBookModel &f = m_data.at(s).at(r);
            if (f.accountId != accountId)
                continue;
            const bool checked = m_markArray[s][r] != QLatin1String("1");
            m_markArray[s][r] = checked ? QStringLiteral("1") : QStringLiteral("0");
            // New checks go to the end, which keeps the selection in checking order: check A,
            // check B, then uncheck and recheck A, and the order is B, A.
            if (checked)
                m_selectList << f;
            else
                m_selectList.erase(
                    std::remove_if(m_selectList.begin(), m_selectList.end(),
                                   [&accountId](const JQXAddressBookModel &m) { return m.accountId == accountId; }),
                    m_selectList.end());
            if (m_tableView)
                for (ui::TableViewCell *cell : m_tableView->visibleCells())
                    if (auto *c = qobject_cast<JQXInitiateTribeCell *>(cell); c && c->model().accountId == accountId)
                        c->setCellSelect(m_markArray[s][r]);
            return;
        }
    }
}

// Matches the text anywhere inside a friend's pinyin, ignoring case, so "LI" finds every friend
// whose pinyin contains "li"; the name itself isn't compared. Empty text yields the full list.
// m_searching is left to the caller, and while it is false the table goes on reading m_data.
void JQXInitiateTribeViewController::searchListWithText(const QString &text) {
    m_searchList.clear();
    if (text.isEmpty()) {
        m_searchList = m_data;
    } else {
        const QString needle = text.toLower();
        for (const auto &section : std::as_const(m_data)) {
            QList<JQXAddressBookModel> found;
            for (const JQXAddressBookModel &f : section)
                if (!f.pinyin.isEmpty() && f.pinyin.toLower().contains(needle))
                    found << f;
            // Sections without a hit are dropped, so section numbers in a result no longer match
            // the contact list's index titles. That is why titleForHeader gives no title during a
            // search.
            if (!found.isEmpty())
                m_searchList << found;
        }
    }
    if (m_tableView)
        m_tableView->reloadData();
}

// The flag is cleared before the reload, so the table's questions are answered from m_data again.
// Checks made during the search are kept, since they live in m_selectList.
void JQXInitiateTribeViewController::endSearch() {
    m_searching = false;
    if (m_textField)
        m_textField->resignFirstResponder();
    if (m_tableView)
        m_tableView->reloadData();
}

void JQXInitiateTribeViewController::headerViewClick() {
    if (navigationController())
        nav::pushPage(navigationController(), nav::makePage(pages::Tribes));
}

// Creates the tribe with the user's own id first and the checked friends after it. Without a kit
// it returns before the waiting indicator is raised.
void JQXInitiateTribeViewController::rightButtonClick() {
    kits::IMKit *kit = imKit();
    if (!kit)
        return;
    kits::IMTribeDescription description;
    description.name = QStringLiteral("群聊");
    description.type = 1;
    description.members << JQXUserInfoManagerShared::sharedInstance().readAccountId();
    for (const JQXAddressBookModel &f : std::as_const(m_selectList))
        description.members << f.accountId;
    // The page's address in hexadecimal makes the key differ between two open pages, so one page's
    // finished call doesn't take down the other's indicator.
    const QString key = QStringLiteral("JQXInitiateTribeViewController:%1").arg(quintptr(this), 0, 16);
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, key);
    QPointer<JQXInitiateTribeViewController> weak(this);
    kit->tribeService().create(description, [weak, key](const rx::Error &error, const kits::IMTribe &tribe) {
        // Comes before the check on `weak`, so the indicator is removed even when the page closed
        // during the call. That is also why the key is captured by value.
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (!weak)
            return;
        if (error.code != 0) {
            SPUtil::sharedInstance().showNotificationInViewController(weak->navigationController(),
                                                                      QStringLiteral("创建失败"), error.message, 2);
            return;
        }
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithTribe(tribe,
                                                                                     weak->navigationController());
    });
}

int JQXInitiateTribeViewController::numberOfSections(ui::TableView *) {
    return m_searching ? int(m_searchList.size()) : int(m_data.size());
}

// value() gives an empty list for a section out of range, hence zero rows where at() would fail.
int JQXInitiateTribeViewController::numberOfRows(ui::TableView *, int section) {
    return m_searching ? int(m_searchList.value(section).size()) : int(m_data.value(section).size());
}

// at() needs valid indexes, so whatever changes m_data, m_searchList or m_searching must reload
// the table afterwards, as rebuild, searchListWithText and endSearch do.
ui::TableViewCell *JQXInitiateTribeViewController::cellForRow(ui::TableView *tableView,
                                                              const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXInitiateTribeCell *>(tableView->dequeueReusableCell(kInitiateTribeCellId));
    const JQXAddressBookModel f = m_searching ? m_searchList.at(indexPath.section).at(indexPath.row)
                                              : m_data.at(indexPath.section).at(indexPath.row);
    cell->setCellSelect(markOf(f.accountId));
    cell->setModel(f);
    QPointer<JQXInitiateTribeViewController> weak(this);
    // Set on every use because cells are recycled. The block passes on the model the cell holds at
    // the time of the click, so it needs no row number that could have gone stale.
    cell->setClickSelectBtnBlock([weak](const JQXAddressBookModel &model, ui::Button *) {
        if (weak)
            weak->toggleFriend(model.accountId);
    });
    return cell;
}

// The bounds check covers a list with fewer titles than sections; such a section gets an empty
// title.
QString JQXInitiateTribeViewController::titleForHeader(ui::TableView *, int section) {
    if (m_searching)
        return QString();
    const QStringList titles = m_list ? m_list->sectionIndexTitles() : QStringList();
    return section < titles.size() ? titles.at(section) : QString();
}

QStringList JQXInitiateTribeViewController::sectionIndexTitles(ui::TableView *) {
    return m_list ? m_list->sectionIndexTitles() : QStringList();
}

// A search has no section titles, so its headers are collapsed. Otherwise the height equals the
// one given to the table in initSubViews.
qreal JQXInitiateTribeViewController::heightForHeader(ui::TableView *, int) {
    return m_searching ? 0 : 22;
}
