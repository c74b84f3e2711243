/*
 * Shows a paged list of people, each row with either an add button or an "已添加" label. The rows
 * live in the view model's dataArray: the table reads it directly, and a successful add writes the
 * new status back into it. The view model must be set before viewDidLoad, which binds paging and
 * subscribes to its signals. Each appearance starts a refresh under an overlay, and contentUpdated
 * or requestFailed takes that overlay down.
 */
#include "friends/JQXRoarFriendViewController.h"

#include "core/net/Failure.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXFriendsPages.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {
const QString kRoarFriendCellId = QStringLiteral("RoarFriendCell");
const char *kControlName = "roarControl";
} // namespace

JQXRoarFriendTableViewCell::JQXRoarFriendTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent) {
    contentView()->setBackgroundColor(Qt::white);
    m_avatarImageView = new ui::ImageView(contentView());
    m_avatarImageView->setObjectName(QStringLiteral("avatarImageView"));
    m_avatarImageView->setCornerRadius(Design::s(5));
    m_titleLabel = new ui::Label(contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(ui::Font::systemFont(14));
    m_titleLabel->setTextColor(Qt::black);
}

void JQXRoarFriendTableViewCell::setCellWithImageUrlAndTitle(const QString &imageUrl, const QString &title) {
    // Cells are reused, so the empty case has to set an image too; otherwise the avatar of an
    // earlier person would remain.
    if (imageUrl.isEmpty())
        m_avatarImageView->setImage(resourceImage(QStringLiteral("CreatTribe-3")));
    else
        m_avatarImageView->setImageUrl(QUrl(imageUrl));
    m_titleLabel->setText(title);
}

void JQXRoarFriendTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // The avatar is a square of three quarters of the row height. In a cell 320 wide and 60 high
    // it is 45 on each side at (10, 7.5), and the title starts at 55 + 20 = 75 with a width of
    // 245.
    const qreal side = h * 0.75;
    m_avatarImageView->setFrame(QRectF(10, (h - side) / 2, side, side));
    const qreal left = m_avatarImageView->frame().right() + 20;
    // The width is held at zero or more, since a very narrow cell would otherwise make it
    // negative.
    m_titleLabel->setFrame(QRectF(left, h / 4, qMax<qreal>(0, w - left), h / 2));
}

JQXRoarFriendViewController::JQXRoarFriendViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setTitle(QStringLiteral("已吼来的朋友"));
}

JQXRoarFriendViewController::~JQXRoarFriendViewController() {
    // The table holds this controller as data source and delegate, so both are cleared before the
    // controller goes, in case the table lives on for a while.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void JQXRoarFriendViewController::setViewModel(JQXRoarFriendViewModel *viewModel) {
    m_viewModel = viewModel;
    // Takes ownership only of a view model without a parent; one that already has a parent stays
    // with it.
    if (viewModel && !viewModel->parent())
        viewModel->setParent(this);
}

void JQXRoarFriendViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("已吼来的朋友"));
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // Runs before the test below, so a page without a view model still gets its table, with zero
    // rows.
    creatTableView();
    if (!m_viewModel)
        return;
    QPointer<JQXRoarFriendViewController> weak(this);
    // The subscriptions are kept in m_bag, and each callback tests the weak pointer because a
    // signal may arrive after the page has gone.
    m_bag.add(m_viewModel->updatedContentSignal().subscribe([weak](const QVariant &) {
        if (weak)
            weak->contentUpdated();
    }));
    m_bag.add(m_viewModel->errorSignal().subscribe([weak](const rx::Error &) {
        if (weak)
            weak->requestFailed();
    }));
}

void JQXRoarFriendViewController::viewDidLayoutSubviews() {
    // Layout may run before viewDidLoad has created the table.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void JQXRoarFriendViewController::creatTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("roarFriendsTableView"));
    m_tableView->setGeometry(view()->rect());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The class must be registered under this identifier, because cellForRow dequeues by it and
    // casts the result to this cell type without a check.
    m_tableView->registerClass<JQXRoarFriendTableViewCell>(kRoarFriendCellId);
    m_tableView->setRowHeight(Design::s(60));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // The pull-down plays the loading frames, refresh24 down to refresh1.
    auto *header = new ui::RefreshHeader;
    header->setAnimationImages(JQXLoading::loadingFrames());
    m_tableView->setRefreshHeader(header);
    // Pull-down asks for page 1; load-more shows once rows do and stops after a short page.
    if (m_viewModel)
        bindPagedList(m_tableView, m_viewModel, m_bag);
}

void JQXRoarFriendViewController::viewWillAppear(bool animated) {
    JQXIMRootViewController::viewWillAppear(animated);
    m_darkBar.apply(navigationController());
    // Refreshes on each appearance, not only the first, so returning to the page updates the rows.
    loadRoarFrienList();
}

void JQXRoarFriendViewController::viewWillDisappear(bool animated) {
    JQXIMRootViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

void JQXRoarFriendViewController::loadRoarFrienList() {
    if (!m_viewModel)
        return;
    // Raised only once a view model is known to exist, because its signals are what take the
    // overlay down again.
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在好友列表"), view());
    m_viewModel->refresh();
}

void JQXRoarFriendViewController::contentUpdated() {
    JQXLoading::hideHUDAnimated(true, view());
    // An empty list is an answer, not a failure: it gets its own tip, and the table is still
    // reloaded so old rows disappear.
    if (m_viewModel->dataArray().isEmpty())
        JQXLoading::JQXToolTipInWindow(QStringLiteral("没有数据"), view());
    m_tableView->reloadData();
}

void JQXRoarFriendViewController::requestFailed() {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

int JQXRoarFriendViewController::numberOfRows(ui::TableView *, int) {
    // Zero without a view model, which also keeps cellForRow from reading through a null pointer.
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

ui::TableViewCell *JQXRoarFriendViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXRoarFriendTableViewCell *>(tableView->dequeueReusableCell(kRoarFriendCellId));
    const JQXAddressBookModel &person = m_viewModel->dataArray().at(indexPath.row);
    cell->setCellWithImageUrlAndTitle(person.pic, person.nickName);
    // A reused row never keeps the control of the row it showed before.
    delete cell->contentView()->findChild<QWidget *>(QLatin1String(kControlName), Qt::FindDirectChildrenOnly);
    // Shared by the label and the button: 60 wide, starting 80 before the right edge, which leaves
    // a margin of 20.
    const QRectF frame(view()->width() - 80, Design::s(15), 60, Design::s(30));
    // Status 2 marks a person already added. A status that is no number reads as 0 and so gets the
    // add button.
    if (person.status.toInt() == 2) {
        auto *added = new ui::Label(QStringLiteral(" 已添加"), cell->contentView());
        added->setObjectName(QLatin1String(kControlName));
        added->setFont(ui::Font::systemFont(14));
        added->setFrame(frame);
        added->show();
    } else {
        auto *add = new ui::Button(QStringLiteral("添加"), cell->contentView());
        add->setObjectName(QLatin1String(kControlName));
        add->setTitleColor(Qt::white);
        add->setFont(ui::Font::systemFont(14));
        add->setBackgroundColor(QColor(38, 191, 255), ui::Control::State::Normal);
        add->setCornerRadius(4);
        add->setTag(indexPath.row);
        add->setFrame(frame);
        QPointer<JQXRoarFriendViewController> weak(this);
        // The row is copied into the action, since indexPath is a reference that need not outlive
        // this call.
        const int row = indexPath.row;
        add->addAction([weak, row] {
            if (weak)
                weak->buttonClic(row);
        });
        add->show();
    }
    return cell;
}

void JQXRoarFriendViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, false);
}

void JQXRoarFriendViewController::buttonClic(int index) {
    // The tapped button carries the row it was built for, and the list may have become shorter
    // since, so the index is checked again.
    if (!m_viewModel || index < 0 || index >= m_viewModel->dataArray().size())
        return;
    // The control found here is normally the button whose tap is being handled, so deleteLater
    // puts off its deletion until that handler has returned. It also prevents a second tap on the
    // same request.
    if (ui::TableViewCell *cell = m_tableView->cellForRow(ui::IndexPath{0, index}))
        if (QWidget *control =
                cell->contentView()->findChild<QWidget *>(QLatin1String(kControlName), Qt::FindDirectChildrenOnly))
            control->deleteLater();
    // Copied now because the list may change before the answer comes; from here on the person is
    // known by account id, not by row.
    const QString accountId = m_viewModel->dataArray().at(index).accountId;
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    QPointer<JQXRoarFriendViewController> weak(this);
    // Handles both outcomes, and holds the page weakly because the kit may answer after it has
    // closed.
    auto answered = [weak, accountId](bool failed) {
        if (!weak)
            return;
        // The list is searched by account id because the row may have moved since the tap. Each
        // entry with that id is marked, and the reload then draws the label in place of the
        // button.
        if (!failed) {
            // The person is a friend now: the row says so from here on.
            for (JQXAddressBookModel &person : weak->m_viewModel->dataArray())
                if (person.accountId == accountId)
                    person.status = QStringLiteral("2");
            weak->m_tableView->reloadData();
        }
        auto *alert = new ui::AlertController(QStringLiteral("提示"),
                                              failed ? QStringLiteral("添加失败") : QStringLiteral("请求已发送"));
        alert->addAction(QStringLiteral("确定"));
        alert->present(weak.data());
    };
    // Without a kit there is nobody to ask, so the failure path runs at once and the user still
    // sees an alert.
    if (!kit) {
        answered(true);
        return;
    }
    // The callback receives an rx::Error in either case; code 0 is read as success and anything
    // else as failure.
    kit->contactService().answerRequest(kits::IMPerson(accountId), true, QString(),
                                        [answered](const rx::Error &e) { answered(e.code != 0); });
}
