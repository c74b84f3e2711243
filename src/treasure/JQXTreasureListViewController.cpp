/*
 * Shows the offers in a table fed by the view model, and turns pulls, row taps and the invite
 * button into requests, a box page and a share sheet. viewDidLoad builds the table first and then
 * binds it, and results come back through contentUpdated and requestFailed. The row count, the
 * cells and the taps all read the view model's dataArray, so they follow whatever the last update
 * left there. The login state is asked afresh on each appearance, pull and share, because it can
 * change while the page exists.
 */
#include "treasure/JQXTreasureListViewController.h"

#include "core/Notifications.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXInviteShare.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "treasure/JQXBoxRules.h"
#include "treasure/JQXNewBoxInfoViewController.h"
#include "treasure/JQXTreasureCell.h"

namespace {

bool loggedIn() {
    return JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin();
}

} // namespace

JQXTreasureListViewController::JQXTreasureListViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXTreasureListViewController::~JQXTreasureListViewController() {
    // The QPointer is null once the sheet has been destroyed elsewhere, so only a living sheet is
    // deleted.
    if (m_shareView)
        m_shareView->deleteLater();
}

// The table has to exist before bindPagedList, which takes it as an argument. The binding also
// receives the view model held at this moment, so setViewModel belongs before the view loads.
void JQXTreasureListViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    createTableView();
    m_viewModel.bind(this, m_bag, &JQXTreasureListViewController::contentUpdated,
                     &JQXTreasureListViewController::requestFailed);
    // The callback holds a guarded pointer because it may run after the page is gone; the login
    // page is then skipped. Its result tells the binding whether the pull may go on to load.
    QPointer<JQXTreasureListViewController> self(this);
    bindPagedList(m_tableView, m_viewModel.get(), m_bag, [self] {
        if (loggedIn())
            return true;
        if (self)
            self->showLoginView();
        return false;
    });
}

void JQXTreasureListViewController::configNavigationBar() {
    configNavgationBar(QStringLiteral("同城优惠"));
    navigationBarView()->titleLabel()->setFont(ui::Font::systemFont(20));
}

void JQXTreasureListViewController::createTableView() {
    m_line = new ui::View(view());
    m_line->setObjectName(QStringLiteral("navigationLine"));
    m_line->setBackgroundColor(Design::hex("#b2b2b2"));
    m_line->show();
    m_tableView = new ui::TableView(ui::TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("treasureTableView"));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    treasure::addRefreshHeader(m_tableView, true);
    m_tableView->show();
    // Gives the new line and table their frames at once instead of leaving them unplaced until the
    // next layout pass.
    viewDidLayoutSubviews();
}

void JQXTreasureListViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    const qreal w = view()->width();
    // Both pointers are null until createTableView has run, so an earlier layout pass skips them.
    // The line ends where the table starts: 63.5 + 0.5 = 64. In a view 667 high the table gets
    // 603.
    if (m_line)
        m_line->setFrame(QRectF(0, 63.5, w, 0.5));
    if (m_tableView)
        m_tableView->setFrame(QRectF(0, 64, w, view()->height() - 64));
}

void JQXTreasureListViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page may stand outside a navigation controller, hence the test. The bar is hidden before
    // the login check, so a guest sees the same page head; viewWillDisappear shows the bar again
    // for the page that follows.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
    if (!loggedIn())
        return;
    loadBoxList();
    platform::NotificationCenter::defaultCenter().post(notifications::kChangeBox);
}

void JQXTreasureListViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void JQXTreasureListViewController::loadBoxList() {
    if (m_viewModel)
        m_viewModel->refresh();
}

void JQXTreasureListViewController::showLoginView() {
    presentLoginGate(this);
}

// The tag is ignored, so an update of any kind is handled as one of the list. The tip depends on
// the whole dataArray, so it stays away as long as rows are left in it.
void JQXTreasureListViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    if (m_viewModel->dataArray().isEmpty())
        JQXLoading::JQXToolTipInWindow(QStringLiteral("没有数据"), view());
}

void JQXTreasureListViewController::requestFailed(const rx::Error &error) {
    Feedback::showFailure(error, view());
}

// The table

int JQXTreasureListViewController::numberOfRows(ui::TableView *, int) {
    // Without a view model there are no rows, so the table has none to ask cellForRow for, which
    // uses the model untested.
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

ui::TableViewCell *JQXTreasureListViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXTreasureCell *>(tableView->dequeueReusableCell(JQXTreasureCell::kIdentifier));
    // A new cell takes kIdentifier from its default argument, the same key the dequeue above uses,
    // so it can be found again for reuse.
    if (!cell)
        cell = new JQXTreasureCell;
    // value() gives a default-constructed model for a row past the end, where at() would assert.
    cell->setCellData(m_viewModel->dataArray().value(indexPath.row));
    return cell;
}

qreal JQXTreasureListViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    // A fixed share of the screen's height: 568 gives rows of 108, and 667 gives about 126.8.
    return ui::Screen::height() * 0.19014084507042253;
}

void JQXTreasureListViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // A tap can name a row that a refresh has since removed; at() below needs a valid index.
    if (!m_viewModel || indexPath.row >= m_viewModel->dataArray().size())
        return;
    JQXNewBoxInfoViewController::openFromList(this, m_viewModel->dataArray().at(indexPath.row).packetId);
}

// The invitation header

void JQXTreasureListViewController::createHeaderView() {
    // Repeated calls keep the header already there. If it has been destroyed, the QPointer is null
    // and the next call builds a new one.
    if (m_headerView)
        return;
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height() * 0.07042253521126761;
    m_headerView = new ui::View(view());
    m_headerView->setObjectName(QStringLiteral("inviteHeaderView"));
    m_headerView->setBackgroundColor(Qt::white);
    m_headerView->setFrame(QRectF(0, 64, w, h));
    QList<QPixmap> frames;
    for (int i = 0; i < 4; ++i)
        frames << resourceImage(QStringLiteral("treasure_sound_%1").arg(i));
    // The first frame sets the size for the whole animation. With h = 40 and a frame 20 high, the
    // image sits at y = 10.
    const QSize sound = frames.first().size();
    m_soundImageView = new ui::ImageView(m_headerView);
    m_soundImageView->setObjectName(QStringLiteral("soundImageView"));
    m_soundImageView->setFrame(QRectF(10, (h - sound.height()) / 2, sound.width(), sound.height()));
    m_soundImageView->setAnimationImages(frames);
    m_soundImageView->setAnimationDuration(700);
    m_soundImageView->setAnimationRepeatCount(0);
    m_soundImageView->startAnimating();
    auto *label = new ui::Label(m_headerView);
    label->setObjectName(QStringLiteral("inviteLabel"));
    label->setText(QStringLiteral("邀请朋友抢优惠（+20经验值）"));
    label->setTextColor(Design::hex("#586b95"));
    label->setFont(ui::Font::systemFont(15));
    label->setFrame(QRectF(m_soundImageView->frame().right() + 20, 0, w, h));
    const QPixmap share = resourceImage(QStringLiteral("treasure_share"));
    auto *shareImage = new ui::ImageView(share, m_headerView);
    shareImage->setFrame(QRectF(w - 10 - share.width(), (h - share.height()) / 2, share.width(), share.height()));
    // Created after the label and images and as large as the header, the button lies above them,
    // so a tap anywhere on the header starts the share.
    auto *button = new ui::Button(m_headerView);
    button->setObjectName(QStringLiteral("inviteButton"));
    button->setFrame(QRectF(0, 0, w, h));
    button->addAction([this] { startShare(); });
    m_headerView->show();
    // The header starts at the same 64 as the table, so it has to be in front of it to be seen and
    // tapped.
    m_headerView->raise();
}

void JQXTreasureListViewController::startShare() {
    // A guest gets the login page and no sheet; this method does not resume the share afterwards.
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    m_shareView = JQXInviteShare::showSheet(this, this);
}

QWidget *JQXTreasureListViewController::topView() {
    return JQXInviteShare::topView(this);
}

void JQXTreasureListViewController::dismissBG() {
    // Deletion waits for the event loop, so a sheet that is still handling the tap that led here
    // can finish. A second call before then adds nothing.
    if (m_shareView)
        m_shareView->deleteLater();
}

void JQXTreasureListViewController::sendShareBtnWithView(JQXShareBottomView *sheet, int index) {
    JQXInviteShare::share(this, sheet, index);
}

void JQXTreasureListViewController::returnBtnClick() {
    // The block runs while the page is still on its stack, and it is optional. Without a
    // navigation controller nothing is popped.
    if (m_backBtn)
        m_backBtn();
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
