/*
 * Shows one community as a header with counts above a list of its posts, and routes taps on a row,
 * the "+" menu or a sheet to another page, a request or a share channel. The opener has to set the
 * community model and the attention flag before the view loads, because the header and the posting
 * button are built once from them. Posts travel through the view model: viewDidLoad binds it,
 * viewWillAppear asks for page 1, and contentChanged or showError takes the answer. A sheet
 * reports just its tag and a button index, so the post it concerns is stored beforehand, in
 * m_sourceModle for sharing and m_cellModel for the person sheet.
 */
#include "community/JQXCommunityInfoViewController.h"

#include "community/JQXCommunitClient.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXCommunityIntroduceViewController.h"
#include "community/JQXPictureUrl.h"
#include "community/JQXPostListActions.h"
#include "community/PostListRows.h"
#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/net/JQXDirectRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "core/ui/views/JQXPostShare.h"
#include "core/ui/views/JQXSearchBar.h"
#include "kits/Kits.h"
#include "kits/im/IMKit.h"
#include "kits/share/ShareKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QIcon>

namespace {

const QString kFail = QStringLiteral("失败");
const QString kReport = QStringLiteral("举报");
// Offered both to a manager and to a post's own author; the wording is the same, but the two
// sheets send their requests by different routes.
const QString kDeletePost = QStringLiteral("删贴");
const QString kCancel = QStringLiteral("取消");
// Accompanies the link in the WeChat and QQ channel data; the Sina and SMS invitations go out
// without a title.
const QString kAppTitle = QStringLiteral("云朵狸");

} // namespace

JQXCommunityInfoViewController::JQXCommunityInfoViewController(QObject *parent) : ui::ViewController(parent) {
    // Set at construction so that the flag is already in place when a navigation controller pushes
    // the page.
    setHidesBottomBarWhenPushed(true);
}

JQXCommunityInfoViewController::~JQXCommunityInfoViewController() {
    // Ends the subscriptions before anything is torn down, so a late answer can't call into a page
    // that is half gone.
    m_bag.dispose();
    // The sheets are parented to whatever topView() returns, so their removal isn't left to this
    // page's own view. Both slots are QPointers: one whose sheet is already gone reads as null,
    // and deleting null does nothing.
    for (QWidget *sheet : {static_cast<QWidget *>(m_bottomView.data()), static_cast<QWidget *>(m_shareView.data())})
        delete sheet;
    if (m_popView)
        m_popView->dismiss();
    Makers::detachTable(m_tableView);
}

void JQXCommunityInfoViewController::setViewModel(JQXCommunityInfoViewModel *viewModel) {
    // Belongs before the view loads: setupTable hands the current pointer to makeTable, so a model
    // set later would not be the one the table was built with.
    m_viewModel.set(this, viewModel);
}

JQXCommunityInfoViewModel *JQXCommunityInfoViewController::viewModel() const {
    return m_viewModel.get();
}

// --- building ---------------------------------------------------------------------------

void JQXCommunityInfoViewController::viewDidLoad() {
    m_viewModel.bind(this, m_bag, &JQXCommunityInfoViewController::contentChanged,
                     &JQXCommunityInfoViewController::showError);
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    setupNavigationBar();
    setupHeader();
    setupTable();
    // Read once, at load time: changing the flag afterwards neither adds nor removes the button.
    // Without it m_postedButton stays null, which the layout code checks for.
    if (m_isAttention) {
        m_postedButton = new ui::Button(view());
        m_postedButton->setObjectName(QStringLiteral("postedButton"));
        const QPixmap image = resourceImage(QStringLiteral("posted"));
        m_postedButton->setImage(QIcon(image));
        // The button takes the picture's own size, which viewDidLayoutSubviews needs to place it
        // by its right and bottom edges.
        m_postedButton->resize(image.size());
        // Holding a QPointer instead of this turns a callback that outlives the page into a no-op.
        QPointer<JQXCommunityInfoViewController> weak(this);
        m_postedButton->addAction([weak] {
            if (weak)
                weak->postedBtnClick();
        });
        m_postedButton->show();
    }
    // Called by hand so that the table and the button have their places before the first regular
    // layout pass.
    viewDidLayoutSubviews();
}

void JQXCommunityInfoViewController::setupNavigationBar() {
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    QPointer<JQXCommunityInfoViewController> weak(this);

    // The title takes the screen width less two scaled margins, which leaves room for the back
    // item and the "+" item beside it.
    const qreal width = ui::Screen::width() - Design::s(50) - Design::s(55);
    auto *titleView = new ui::View;
    titleView->resize(int(width), 30);
    m_searchbar = JQXSearchBar::searchBar(titleView);
    m_searchbar->setObjectName(QStringLiteral("postSearchTextField"));
    m_searchbar->setPlaceholder(QStringLiteral("请输入昵称搜索帖子"));
    m_searchbar->setFont(ui::Font::systemFont(14));
    m_searchbar->setGeometry(0, 0, int(width), 30);
    // The field is never edited: the search page does the searching.
    auto *cover = new ui::Button(titleView);
    // Created after the search bar and given the same rectangle, so it lies on top and receives
    // the taps meant for the field.
    cover->setObjectName(QStringLiteral("searchCoverButton"));
    cover->setGeometry(0, 0, int(width), 30);
    cover->addAction([weak] {
        if (weak)
            weak->pushNextVC();
    });
    navigationItem()->setTitleView(titleView);

    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("jiahaoImage"))),
        [weak] {
            if (weak)
                weak->rightButtonClick();
        },
        QStringLiteral("plusButton")));
}

void JQXCommunityInfoViewController::setupHeader() {
    const qreal w = ui::Screen::width();
    const qreal h = Design::s(80);
    m_heardView = new ui::View(view());
    m_heardView->setObjectName(QStringLiteral("communityHeaderView"));
    m_heardView->setBackgroundColor(Qt::white);
    m_heardView->setFrame(QRectF(0, 0, w, h));
    QPointer<JQXCommunityInfoViewController> weak(this);
    auto introduce = [weak] {
        if (weak)
            weak->communityIntroduce();
    };

    // The picture is centred vertically. At a scale of 1 the header is 80 high, so the top is 80 -
    // 15 - 50 = 15 and the bottom 65, with 15 free on either side. The left margin of 10 is not
    // scaled.
    const QRectF pictureFrame(10, h - Design::s(15) - Design::s(50), Design::s(50), Design::s(50));
    auto *picture = new ui::ImageView(m_heardView);
    picture->setObjectName(QStringLiteral("communityImageView"));
    picture->setCornerRadius(2.5);
    picture->setFrame(pictureFrame);
    picture->setImageUrl(JQXPictureUrl::urlFor(m_attentModel.pic), resourceImage(QStringLiteral("CreatTribe-3")));
    // Lies exactly over the picture and carries its tap, with the same action as the enter button.
    auto *pictureButton = new ui::Button(m_heardView);
    pictureButton->setObjectName(QStringLiteral("communityPictureButton"));
    pictureButton->setFrame(pictureFrame);
    pictureButton->addAction(introduce);

    const qreal textX = pictureFrame.right() + Design::s(10);
    auto *name = new ui::Label(m_attentModel.name, m_heardView);
    name->setObjectName(QStringLiteral("communityNameLabel"));
    name->setFont(ui::Font::systemFont(18));
    name->setTextColor(Qt::black);
    const QSizeF nameSize = name->sizeThatFits(QSizeF());
    name->setFrame(QRectF(textX, pictureFrame.top() + Design::s(3), nameSize.width(), nameSize.height()));
    m_countLabel = new ui::Label(m_heardView);
    m_countLabel->setObjectName(QStringLiteral("communityCountLabel"));
    m_countLabel->setFont(ui::Font::systemFont(14));
    m_countLabel->setTextColor(Design::hex("#353535"));
    // Just the x counts here: showCounts reads it back and works out the rest of the frame from
    // the measured text.
    m_countLabel->setFrame(QRectF(textX, 0, 0, 0));
    // The counts hang from a fixed bottom edge, so a change in text height moves the top alone. At
    // a scale of 1 this is 65 - 3 = 62, and a text 17 high would start at 45.
    m_countsBottom = pictureFrame.bottom() - Design::s(3);
    showCounts();

    auto *enter = new ui::Button(QStringLiteral("走进"), m_heardView);
    enter->setObjectName(QStringLiteral("enterButton"));
    enter->setBackgroundColor(Qt::white);
    enter->setBorder(1, Design::hex("#3c6cad"));
    enter->setCornerRadius(Design::s(5));
    enter->setTitleColor(Design::hex("#3c6cad"));
    enter->setFont(ui::Font::systemFont(14));
    // Keeps a scaled 20 from the right edge and sits in the middle of the height. At a scale of 1
    // on a screen 375 wide, x is 305 and y is (80 - 25) / 2 = 27.5.
    enter->setFrame(QRectF(w - Design::s(20) - Design::s(50), (h - Design::s(25)) / 2, Design::s(50), Design::s(25)));
    enter->addAction(introduce);

    // A child of the page's view, not of the header, placed directly below it. The table starts
    // 0.5 lower to leave it visible.
    auto *line = new ui::View(view());
    line->setBackgroundColor(Design::hex("#d8d8d8"));
    line->setFrame(QRectF(0, h, w, 0.5));
}

void JQXCommunityInfoViewController::setupTable() {
    auto *gap = new ui::View;
    gap->setBackgroundColor(Design::hex("#f1f0f6"));
    gap->resize(int(ui::Screen::width()), int(Design::s(10)));
    m_tableView = post_list_rows::makeTable(this, this, this, m_viewModel.get(), m_bag, gap);
}

void JQXCommunityInfoViewController::viewDidLayoutSubviews() {
    // A layout pass can come before setupTable has run. Once the table exists the header does too,
    // because viewDidLoad builds it first, so m_heardView is used below without a check.
    if (!m_tableView)
        return;
    const QSize size = view()->size();
    const qreal top = m_heardView->frame().bottom() + 0.5;
    // The lower bound matters while the view is shorter than the header: with a height of 60 and a
    // top of 80.5 the table gets 0 instead of -20.5.
    m_tableView->setFrame(QRectF(0, top, size.width(), qMax<qreal>(0, size.height() - top)));
    if (m_postedButton) {
        m_postedButton->move(int(size.width() - Design::s(22) - m_postedButton->width()),
                             int(size.height() - Design::s(22) - m_postedButton->height()));
        // Brings the button back above the table, which would otherwise be able to cover it.
        m_postedButton->raise();
    }
}

// --- the list -----------------------------------------------------------------------------

void JQXCommunityInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (navigationController())
        navigationController()->setNavigationBarHidden(false);
    JQXUserInfoManagerShared::CellAutoLayout();
    // Back from the photo browser the list and its place stay as they were.
    if (!m_hasAppeared || !JQXUserInfoManagerShared::sharedInstance().isDismiss())
        refreshHttp();
    m_hasAppeared = true;
    // Lowered on each appearance, after the test above, so that one closed browser holds back one
    // reload at most.
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
}

void JQXCommunityInfoViewController::refreshHttp() {
    loadCommunitInfoList();
}

void JQXCommunityInfoViewController::nextPage() {
    // The view model sends the last listed post's id, as the service wrote it.
    m_viewModel->loadMore();
}

void JQXCommunityInfoViewController::loadCommunitInfoList() {
    // Starts from the top: page 1, with "0" where a later page names the last listed post. The
    // token is read for each request, so a login made since the last load is picked up. The
    // following pages don't pass through here but through loadMore.
    m_viewModel->requestCommunitInfoList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("id"), m_attentModel.aid},
         {QStringLiteral("pageSize"), QString::number(kPageSize)},
         {QStringLiteral("pageNumber"), 1},
         {QStringLiteral("lastTopicId"), QStringLiteral("0")}});
}

// The opener's counts first; each page of posts brings them as they now stand (a post
// just published counts).
void JQXCommunityInfoViewController::showCounts() {
    if (m_viewModel && m_viewModel->topicmodel()) {
        const JQXToppicsModel &header = *m_viewModel->topicmodel();
        // An empty count means that the answer brought none, so the last known one stays. If
        // blog_num arrives as "13" and attention_num is empty, just the post count changes. The
        // values are written into m_attentModel, so the detail page opened from a row receives the
        // newer counts as well.
        if (!header.blog_num.isEmpty())
            m_attentModel.blog_num = header.blog_num;
        if (!header.attention_num.isEmpty())
            m_attentModel.attention_num = header.attention_num;
    }
    // The stored counts are brought up to date even when there is no label to show them.
    if (!m_countLabel)
        return;
    m_countLabel->setText(QStringLiteral("%1关注 %2帖子").arg(m_attentModel.attention_num, m_attentModel.blog_num));
    // The text is measured again because its width changes with the number of digits; x and the
    // bottom edge stay where setupHeader put them.
    const QSizeF size = m_countLabel->sizeThatFits(QSizeF());
    m_countLabel->setFrame(QRectF(m_countLabel->x(), m_countsBottom - size.height(), size.width(), size.height()));
}

void JQXCommunityInfoViewController::contentChanged(const QVariant &value) {
    // Comes before the tag is looked at, so the loading sign goes away for a post action and for a
    // page of posts alike.
    JQXLoading::hideHUDAnimated(true, view());
    showCounts();
    const QString tag = value.toString();
    QPointer<JQXCommunityInfoViewController> weak(this);
    // A true result means that the tag belonged to an action on a post and has been dealt with, so
    // the empty-list tip must not follow. On false the change is taken as a page of posts. The
    // callback gives the helper a way to reload from page 1.
    if (post_list_actions::answerPostAction(this, tag, *m_viewModel.get(), m_tableView, QString(), [weak] {
            if (weak)
                weak->refreshHttp();
        })) {
        return;
    } else if (m_viewModel->dataArray().isEmpty()) {
        // Only an accepted page without posts: a refusal keeps the list and says why.
        tip(kNoPostsTip);
    }
}

void JQXCommunityInfoViewController::showError(const rx::Error &error) {
    JQXLoading::hideHUDAnimated(true, view());
    tip(Failure::tipFor(error));
}

int JQXCommunityInfoViewController::numberOfRows(ui::TableView *, int) {
    // Without a view model the table has no rows, so the row methods, which use the model
    // unchecked, have nothing to be asked about.
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

ui::TableViewCell *JQXCommunityInfoViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    JQXCommunityInfoCell *cell = post_list_rows::cell(table);
    configure(cell, path);
    return cell;
}

qreal JQXCommunityInfoViewController::heightForRow(ui::TableView *table, const ui::IndexPath &path) {
    return JQXCommunityInfoCell::whc_CellHeightForIndexPath(path, table) + 2;
}

void JQXCommunityInfoViewController::didSelectRow(ui::TableView *, const ui::IndexPath &path) {
    gotoCommunityDetailsController(path);
}

void JQXCommunityInfoViewController::configure(JQXCommunityInfoCell *cell, const ui::IndexPath &path) {
    // Everything that depends on the row is set on each call, the callbacks included, so a cell
    // that served another row before keeps nothing of it.
    cell->setModel(m_viewModel->dataArray().at(path.row), m_viewModel->topicmodel());
    cell->setDelegate(this);
    cell->setIndexPath(path);
    post_list_rows::wire(this, cell);
    QPointer<JQXCommunityInfoViewController> weak(this);
    cell->setClickopenBtnBlock([weak](bool open, const ui::IndexPath &, const JQXCommunityInfoModel &post) {
        if (!weak)
            return;
        // The row is looked up by the post's id, and the path passed in is ignored, because rows
        // may have moved since the cell was set up. If a post above has been deleted, one
        // configured at row 4 is now at row 3. A post no longer listed gives a negative index and
        // is skipped.
        const int row = weak->m_viewModel->indexOfPost(post.aid);
        if (row < 0)
            return;
        // The open state is kept in the list, not in the cell, and has to be written before the
        // reload, which configures the cell from the list again.
        weak->m_viewModel->dataArray()[row].isOpen = open;
        weak->m_tableView->reloadRows({ui::IndexPath(0, row)});
    });
}

void JQXCommunityInfoViewController::reloadPost(const QString &aid) {
    post_list_rows::reloadPost(*m_viewModel.get(), m_tableView, aid);
}

// --- from a row -----------------------------------------------------------------------------

void JQXCommunityInfoViewController::setImageArrayAndThumArray(const QList<JQXPicModel> &pics) {
    // The pictures and both address lists are replaced together, so that the full and small
    // addresses passed on belong to the same post.
    m_imageArrayAndThumArray = pics;
    m_imageArray = JQXPictureUrl::fullUrls(pics);
    m_thumArray = JQXPictureUrl::smallUrls(pics);
}

void JQXCommunityInfoViewController::showPictures(int index, const JQXCommunityInfoModel &post) {
    // Has to come first: the next call passes m_imageArray, which would otherwise still hold the
    // pictures of the post opened before.
    setImageArrayAndThumArray(post.pics);
    post_list_rows::showPictures(this, index, m_imageArray);
}

void JQXCommunityInfoViewController::toolTapped(int tag, const ui::IndexPath &path, const JQXCommunityInfoModel &post) {
    post_list_actions::toolTapped(this, *m_viewModel.get(), tag, post,
                                  post_list_actions::toolsFor(this, path, QStringLiteral("1")));
}

void JQXCommunityInfoViewController::shareListedPost(const JQXCommunityInfoModel &post) {
    // Both are stored before the sheet opens: sharePost reads m_sourceModle to forward the post
    // inside the app and m_shareUrl for the outside channels.
    m_shareUrl = post.outurl;
    m_sourceModle = post;
    startShare();
}

void JQXCommunityInfoViewController::gotoCommunityDetailsController(const ui::IndexPath &path) {
    // A path can be older than the list it points into; a row outside the current range is ignored
    // instead of being read.
    if (path.row < 0 || path.row >= m_viewModel->dataArray().size())
        return;
    setImageArrayAndThumArray(m_viewModel->dataArray().at(path.row).pics);
    post_list_actions::openDetail(this, m_viewModel.get(), m_tableView, path, m_imageArray, m_thumArray, m_attentModel,
                                  QStringLiteral("1"));
}

void JQXCommunityInfoViewController::gotoPersonarea(const JQXCommunityInfoModel &post) {
    // A false result means that no author page could be opened, and the user is told that this
    // person does not exist.
    if (!post_list_actions::openAuthor(this, post, QStringLiteral("1")))
        tip(QStringLiteral("该用户不存在"));
}

void JQXCommunityInfoViewController::communityIntroduce() {
    // Checked before the page is created, so that none is left behind without a navigation
    // controller to take it.
    if (!navigationController())
        return;
    auto *page = new JQXCommunityIntroduceViewController;
    page->setAid(m_attentModel.aid);
    navigationController()->pushViewController(page, true);
}

void JQXCommunityInfoViewController::pushNextVC() {
    if (navigationController())
        nav::pushPage(navigationController(), nav::makePage(pages::CircleSearch));
}

void JQXCommunityInfoViewController::postedBtnClick() {
    // The login comes first, so a guest sees the login page and not the editor. After a login the
    // button has to be tapped again, as nothing here resumes the action.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    if (!navigationController())
        return;
    // The community's id goes along so that the editor knows where the post belongs. On the way
    // back viewWillAppear normally reloads page 1, which brings in a new post and the new count.
    nav::pushPage(navigationController(), nav::makePage(pages::SendPost, m_attentModel.aid));
}

void JQXCommunityInfoViewController::showLoginView() {
    presentLoginGate(this);
}

void JQXCommunityInfoViewController::tip(const QString &text) {
    Feedback::tip(text, view());
}

// --- "more" ------------------------------------------------------------------------------

void JQXCommunityInfoViewController::moreTapped(int tag, const JQXCommunityInfoModel &post) {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    // Kept for personAction, which is told a button index and no post. The sheets opened below
    // don't read it, as each callback carries its own copy.
    m_cellModel = post;
    // The callbacks stand, in this order, for a manager, the post's own author and a user without
    // manager rights; the tag goes along to tell which one applies.
    post_list_rows::openMoreSheet(tag, {[this, post] { setupSheetAction(post); },
                                        [this, post] { setupSelfsheetAction(post); },
                                        [this, post] { setupNoMgrSheetAction(post); }});
}

ui::AlertController *JQXCommunityInfoViewController::moreSheet(const JQXCommunityInfoModel &post, bool withReport) {
    // Returned without being presented, so that the caller can add its own actions first; each
    // caller must then call present itself.
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
    if (withReport) {
        QPointer<JQXCommunityInfoViewController> weak(this);
        sheet->addAction(kReport, ui::AlertController::ActionStyle::Default, [weak, post] {
            if (weak)
                weak->report(post);
        });
    }
    return sheet;
}

void JQXCommunityInfoViewController::setupSheetAction(const JQXCommunityInfoModel &post) {
    ui::AlertController *sheet = moreSheet(post, true);
    QPointer<JQXCommunityInfoViewController> weak(this);
    const std::optional<JQXToppicsModel> &rights = m_viewModel->topicmodel();
    // The rights decide which actions appear and in what order. With the top and essence rights
    // the sheet offers cancel, report, 置顶 and 加精; without a topic model just the first two. The
    // conditional yields a list of its own, which the loop keeps alive while it runs.
    for (const QString &right : rights ? rights->rights() : QStringList()) {
        ManagerCall call;
        QString title;
        if (right == JQXToppicsModel::kRightTop) {
            call = ManagerCall::Top;
            title = QStringLiteral("置顶");
        } else if (right == JQXToppicsModel::kRightDelete) {
            call = ManagerCall::Delete;
            title = kDeletePost;
        } else if (right == JQXToppicsModel::kRightEssence) {
            call = ManagerCall::Essence;
            title = QStringLiteral("加精");
        } else {
            // A right that this page has no action for is passed over, so new kinds from the
            // service don't disturb the sheet.
            continue;
        }
        sheet->addAction(title, ui::AlertController::ActionStyle::Default, [weak, call, post] {
            if (weak)
                weak->managerCall(call, post);
        });
    }
    sheet->present(this);
}

void JQXCommunityInfoViewController::setupNoMgrSheetAction(const JQXCommunityInfoModel &post) {
    moreSheet(post, true)->present(this);
}

void JQXCommunityInfoViewController::setupSelfsheetAction(const JQXCommunityInfoModel &post) {
    ui::AlertController *sheet = moreSheet(post, false);
    QPointer<JQXCommunityInfoViewController> weak(this);
    // Authors delete through requestDelete and the view model, not through managerCall, which is
    // for manager rights. Report is left out, since the post is their own.
    sheet->addAction(kDeletePost, ui::AlertController::ActionStyle::Default, [weak, post] {
        if (weak)
            post_list_actions::requestDelete(weak, *weak->m_viewModel.get(), post.aid);
    });
    sheet->present(this);
}

void JQXCommunityInfoViewController::report(const JQXCommunityInfoModel &post) {
    post_list_actions::requestReport(this, *m_viewModel.get(), post.aid);
}

void JQXCommunityInfoViewController::mgrDeletcommuntiy(const JQXCommunityInfoModel &post) {
    // Like the two methods below, fixes the kind of call and takes the same path as the matching
    // action in the manager's sheet.
    managerCall(ManagerCall::Delete, post);
}

void JQXCommunityInfoViewController::mgrTotopcommuntiy(const JQXCommunityInfoModel &post) {
    managerCall(ManagerCall::Top, post);
}

void JQXCommunityInfoViewController::mgrAddlabelcommuntiy(const JQXCommunityInfoModel &post) {
    managerCall(ManagerCall::Essence, post);
}

void JQXCommunityInfoViewController::managerCall(ManagerCall call, const JQXCommunityInfoModel &post) {
    const auto request =
        post_list_actions::managerRequest(call, post, JQXUserInfoManagerShared::sharedInstance().readToken());
    // No request is built for a call that the post does not allow, such as marking a forwarded
    // post as essence. Leaving before the loading sign appears matters, because no answer would
    // come to take it away.
    if (!request) {
        tip(QStringLiteral("转发帖子不可加精"));
        return;
    }
    // Stays up until one of the two callbacks below hides it, so each of them has to do so.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    QPointer<JQXCommunityInfoViewController> weak(this);
    // Copied because the post is a reference that may no longer be valid when the answer arrives;
    // the id is enough to find the row again.
    const QString aid = post.aid;
    // Added to the bag so that closing the page also ends its interest in the answer.
    m_bag.add(post_list_rows::sendManagerCall(
        *request,
        [weak, call, aid](const QJsonValue &answer) {
            if (weak)
                weak->managerAnswered(call, aid, answer);
        },
        [weak] {
            if (!weak)
                return;
            JQXLoading::hideHUDAnimated(true, weak->view());
            weak->tip(kFail);
        }));
}

void JQXCommunityInfoViewController::managerAnswered(ManagerCall call, const QString &aid, const QJsonValue &answer) {
    // Any answer ends the waiting, even one that refuses the call; what it means for the list is
    // settled in the next step.
    JQXLoading::hideHUDAnimated(true, view());
    post_list_rows::answerManagerCall(this, call, aid, answer, *m_viewModel.get(), m_tableView);
}

// --- the "+" menu and the sheets -----------------------------------------------------------------

void JQXCommunityInfoViewController::rightButtonClick() {
    const qreal w = ui::Screen::width();
    const qreal d = (w / 2 - 70) / 3;
    // Sits in the right half of the screen. On a width of 320, d is (160 - 70) / 3 = 30, so the
    // menu starts at x 175, is 140 wide and 100 high, and ends 5 short of the edge.
    // creatPopContentView repeats this calculation, so both must be changed together.
    const QRectF rect(w / 2 + 15, 0, w / 2 - 20, w / 2 - d - 30);
    auto *menu = new HMPopMenu(creatPopContentView());
    menu->setObjectName(QStringLiteral("communityPopMenu"));
    // A weak pointer, so a menu that has closed itself reads as null, and the row actions can ask
    // it to dismiss without knowing whether it is still there.
    m_popView = menu;
    menu->showInRect(rect);
}

QWidget *JQXCommunityInfoViewController::creatPopContentView() {
    const qreal w = ui::Screen::width();
    const qreal d = (w / 2 - 70) / 3;
    auto *content = new ui::View;
    content->resize(int(w / 2 - 20), int(w / 2 - d - 30));
    QPointer<JQXCommunityInfoViewController> weak(this);
    auto row = [&](const char *icon, const QString &text, qreal iconTop, qreal labelTop, const QString &name,
                   std::function<void()> action) {
        auto *image = new ui::ImageView(resourceImage(QLatin1String(icon)), content);
        // The icon's side is 20 less than the label's height and its top is 10 lower in both rows,
        // which puts the two on one centre line. On a width of 320 the first icon spans 15 to 25
        // and its label 5 to 35, both centred on 20.
        image->setFrame(QRectF(15, iconTop, d - 20, d - 20));
        auto *label = new ui::Label(text, content);
        label->setObjectName(name);
        label->setFont(ui::Font::systemFont(16));
        label->setTextColor(Qt::white);
        label->setFrame(
            QRectF(image->frame().right() + 10, labelTop, content->width() - image->frame().right() - 10, d));
        label->setTapAction(std::move(action));
        return label;
    };
    ui::Label *first =
        row("invitfriend", QStringLiteral("邀请朋友"), 15, 5, QStringLiteral("inviteFriendLabel"), [weak] {
            if (weak)
                weak->inviteFriend();
        });
    auto *line = new ui::View(content);
    line->setBackgroundColor(Design::hex("#5c5c5e"));
    // The second row is placed from the first one's bottom. On a width of 320 the line lies at 35
    // + 7 = 42 and the second label runs from 49 to 79, within the content height of 100.
    const qreal lineY = first->frame().bottom() + 7;
    line->setFrame(QRectF(10, lineY, content->width() - 20, 1));
    row("IMPopFind", QStringLiteral("添加老乡"), lineY + 17, lineY + 7, QStringLiteral("addFellowLabel"), [weak] {
        if (weak)
            weak->friendButtonClick();
    });
    return content;
}

void JQXCommunityInfoViewController::inviteFriend() {
    if (m_popView)
        m_popView->dismiss();
    // The order is a contract with shareInvitation, which acts on the position: 0 and 1 are
    // WeChat, 2 is Sina, 3 and 4 are QQ, 5 is SMS. Titles and pictures have to be reordered
    // together with its cases.
    presentSheet({QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("新浪微博"),
                  QStringLiteral("QQ好友"), QStringLiteral("QQ空间"), QStringLiteral("短信")},
                 {QStringLiteral("share_weixin.png"), QStringLiteral("share_friend.png"),
                  QStringLiteral("share_sina.png"), QStringLiteral("share_qq.png"), QStringLiteral("share_zone.png"),
                  QStringLiteral("share_massage.png")},
                 kInviteSheet);
}

void JQXCommunityInfoViewController::friendButtonClick() {
    if (m_popView)
        m_popView->dismiss();
    if (!navigationController())
        return;
    nav::pushPage(navigationController(),
                  nav::makePage(pages::SearchContact, pages::SearchContactArgs{.fromCommunity = true}));
}

void JQXCommunityInfoViewController::startShare() {
    // Position 0 forwards the post inside the app, which moves the outside channels to 1 to 5. The
    // positions therefore differ from those of the invitation sheet: WeChat friends are 1 here and
    // 0 there.
    presentSheet({QStringLiteral("云朵狸社区"), QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"),
                  QStringLiteral("新浪微博"), QStringLiteral("QQ好友"), QStringLiteral("短信")},
                 {QStringLiteral("shop_logo.png"), QStringLiteral("share_weixin.png"),
                  QStringLiteral("share_friend.png"), QStringLiteral("share_sina.png"), QStringLiteral("share_qq.png"),
                  QStringLiteral("share_massage.png")},
                 kPostShareSheet);
}

void JQXCommunityInfoViewController::reportInfo() {
    // personAction relies on this order: 0 adds a friend, 1 opens the gift page, 2 reports.
    presentSheet({QStringLiteral("添加好友"), QStringLiteral("送桃"), kReport},
                 {QStringLiteral("shop_friend"), QStringLiteral("shop_unSendFlower"), QStringLiteral("shop_report")},
                 kPersonSheet);
}

QWidget *JQXCommunityInfoViewController::topView() {
    return post_list_rows::topView(this);
}

void JQXCommunityInfoViewController::presentSheet(const QStringList &titles, const QStringList &images, int tag) {
    // The invitation has a slot of its own, while the post and person sheets share m_bottomView,
    // so opening one of those two removes the other.
    QPointer<JQXShareBottomView> &slot = tag == kInviteSheet ? m_shareView : m_bottomView;
    // Takes away a sheet still open in this slot, so that repeated taps don't stack sheets. An
    // empty slot is fine, as deleting null does nothing.
    delete slot.data();
    auto *sheet = new JQXShareBottomView(topView());
    sheet->setObjectName(tag == kInviteSheet   ? QStringLiteral("inviteSheetView")
                         : tag == kPersonSheet ? QStringLiteral("personSheetView")
                                               : QStringLiteral("postShareSheetView"));
    // sendShareBtnWithView finds the right handler by this tag, because all three sheets report to
    // the same delegate.
    sheet->setTag(tag);
    sheet->createShareViewWithTitleArray(titles, images);
    // This sheet has three buttons where the other two have six, so it gets a height of its own.
    if (tag == kPersonSheet)
        sheet->setShareViewHeight(160);
    sheet->setDelegate(this);
    // A tap beside the buttons closes the sheet.
    if (auto *dim = sheet->findChild<ui::View *>(QStringLiteral("shareDimView"))) {
        QPointer<JQXShareBottomView> weakSheet(sheet);
        dim->setTapAction([weakSheet] {
            // Deferred because the tap is being handled by a child of the sheet, which must not
            // vanish in the middle of its own handler. The slot is a QPointer and clears itself
            // afterwards.
            if (weakSheet)
                weakSheet->deleteLater();
        });
    }
    slot = sheet;
    sheet->show();
    sheet->raise();
}

void JQXCommunityInfoViewController::dismissBG() {
    // Often reached from a button of this very sheet, so the deletion waits for the event loop.
    // The slot is emptied at once, so bottomView() stops reporting a sheet that is on its way out.
    // The invitation sheet is not touched.
    if (m_bottomView)
        m_bottomView->deleteLater();
    m_bottomView = nullptr;
}

void JQXCommunityInfoViewController::sendShareBtnWithView(JQXShareBottomView *sheet, int index) {
    switch (sheet->tag()) {
    case kPostShareSheet:
        sharePost(index);
        break;
    case kInviteSheet:
        shareInvitation(index);
        break;
    case kPersonSheet:
        personAction(index);
        break;
    default:
        break;
    }
}

bool JQXCommunityInfoViewController::qqReady() {
    // On false the alert is already on screen, so the caller just has to stop.
    if (kits::Kits::instance().share().isQQInstalled())
        return true;
    auto *alert = new ui::AlertController(QStringLiteral("温馨提示"), QStringLiteral("您的设备没有安装QQ"));
    alert->addAction(QStringLiteral("确定"));
    alert->present(this);
    return false;
}

void JQXCommunityInfoViewController::shareTo(const QString &channel, const QString &text, bool withImage) {
    kits::ShareContent content;
    content.text = text;
    if (withImage)
        content.image = resourceImage(QStringLiteral("share_vavuzudir")).toImage();
    QPointer<JQXCommunityInfoViewController> weak(this);
    kits::Kits::instance().share().postShare(channel, content, [weak](int code) {
        // A success alone gets a tip; any other code ends silently here.
        if (code != kits::kShareResponseSuccess)
            return;
        // The kit may answer from another thread; the tip belongs to the main one.
        platform::dispatchMain([weak] {
            if (weak)
                weak->tip(QStringLiteral("分享成功"));
        });
    });
}

void JQXCommunityInfoViewController::sharePost(int index) {
    switch (index) {
    case 0: {
        dismissBG();
        if (!navigationController())
            return;
        // The post comes from m_sourceModle, not from the sheet, so closing the sheet first loses
        // nothing.
        nav::pushPage(navigationController(), nav::makePage(pages::ForwardPost, m_sourceModle));
        break;
    }
    case JQXShareBottomView::kCancelIndex:
        dismissBG();
        break;
    default:
        // The channels every post's share sheet offers.
        JQXPostShare::shareToChannel(this, index, m_shareUrl);
        break;
    }
}

QString JQXCommunityInfoViewController::invitationLink() {
    // The path starts without a slash, so the host has to end in one. The user's id comes last and
    // tells the register page who sent the invitation; with an empty id the link ends in
    // "fromId=".
    return platform::Settings::instance().mainHost() + QStringLiteral("share/register?fromId=") +
           JQXUserInfoManagerShared::sharedInstance().readUid();
}

void JQXCommunityInfoViewController::shareInvitation(int index) {
    kits::ShareKit &kit = kits::Kits::instance().share();
    const QString link = invitationLink();
    // The link is part of the text, so channels that get no separate link data, Sina and SMS,
    // still carry it.
    const QString text = kInviteText + link;
    switch (index) {
    case 0:
    case 1:
        // Both WeChat targets get the link and title whichever was tapped; the index then decides
        // where the invitation goes.
        kit.setPlatformData(kits::kSharePlatformWechatSession, {link, kAppTitle});
        kit.setPlatformData(kits::kSharePlatformWechatTimeline, {link, kAppTitle});
        shareTo(index == 0 ? kits::kSharePlatformWechatSession : kits::kSharePlatformWechatTimeline, text, true);
        break;
    case 2:
        shareTo(kits::kSharePlatformSina, text, true);
        break;
    case 3:
    case 4: {
        // Asked before any channel data is set: without QQ the user sees the alert and the sheet
        // stays open for another choice. QZone depends on the same check.
        if (!qqReady())
            return;
        const bool qq = index == 3;
        const QString platform = qq ? kits::kSharePlatformQQ : kits::kSharePlatformQzone;
        kits::setQQChannelData(kit, platform, link, kAppTitle);
        shareTo(platform, text, true);
        break;
    }
    case 5:
        // The only channel without the picture: the message consists of the text and its link.
        shareTo(kits::kSharePlatformSms, text, false);
        break;
    case JQXShareBottomView::kCancelIndex:
        // Closed here and not through dismissBG, which handles m_bottomView alone. Choosing a
        // channel, by contrast, does not close the sheet in this method.
        if (m_shareView)
            m_shareView->deleteLater();
        m_shareView = nullptr;
        break;
    default:
        break;
    }
}

void JQXCommunityInfoViewController::personAction(int index) {
    // A copy, because the report is sent from a later callback, and by then another row's "more"
    // button may have overwritten m_cellModel.
    const JQXCommunityInfoModel post = m_cellModel;
    switch (index) {
    case 0:
        if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
            showLoginView();
            return; // the sheet stays
        }
        dismissBG();
        addFriend(post);
        break;
    case 1:
        dismissBG();
        post_list_actions::openGift(this, post.aid);
        break;
    case 2: {
        dismissBG();
        QPointer<JQXCommunityInfoViewController> weak(this);
        // The report is sent from the callback, not straight from the tap, so askReport can get
        // the user's answer first.
        post_list_actions::askReport(this, [weak, post] {
            if (weak)
                weak->report(post);
        });
        break;
    }
    default:
        // Any other index, cancel included, simply closes the sheet.
        dismissBG();
        break;
    }
}

void JQXCommunityInfoViewController::addFriend(const JQXCommunityInfoModel &post) {
    // A friend request concerns the author, so it takes accountId, where the gift and the report
    // take the post's own aid.
    post_list_actions::addFriend(this, post.accountId);
}
