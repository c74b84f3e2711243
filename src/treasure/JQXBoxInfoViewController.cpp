/*
 * Loads one box's detail and fills the table's header, the sign-up form and an optional link row
 * from it, while a timer runs towards the claim. Requests leave through the view model; their
 * answers come back to contentUpdated, which tells them apart by tag and reads the data from the
 * view model. The tool bar, the table's rows and the claim all wait for hasDetail. The claim joins
 * two events that may come in either order, the end of the wait and the detail's arrival, through
 * m_claimDue and m_claimSent. The packet id and the view model have to be set before the view
 * loads, the status before it appears.
 */
#include "treasure/JQXBoxInfoViewController.h"

#include "core/media/LZAudioTool.h"
#include "core/net/Failure.h"
#include "core/net/TextNumber.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "treasure/JQXBoxPageParts.h"
#include "treasure/JQXBoxRules.h"

namespace {

constexpr int kToolbarHeight = 50;

} // namespace

JQXBoxInfoViewController::JQXBoxInfoViewController(QObject *parent) : JQXBaseViewController(parent) {}

// viewWillDisappear may already have called cleanUp, so it can run twice for one navigator. The
// pointer is null when the view was never loaded.
JQXBoxInfoViewController::~JQXBoxInfoViewController() {
    if (m_navigator)
        m_navigator->cleanUp();
}

void JQXBoxInfoViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // Bound before http() sends anything, so that the answer or the failure already has a handler.
    m_viewModel.bind(this, m_bag, &JQXBoxInfoViewController::contentUpdated, &JQXBoxInfoViewController::requestFailed);
    http();
    configNavigationBar();
    // m_player is still empty here; the navigator is handed the owning pointer itself, not a
    // player. It has to exist before a tool bar press, because btnClick uses it without a null
    // check.
    m_navigator = treasure::makeNavigator(this, m_player);
    createToolBarView();
    createTableView();
    createGetMoneyView();
}

void JQXBoxInfoViewController::http() {
    // Without an id nothing is sent, so hasDetail stays false: the table has no rows and the tool
    // bar does nothing.
    if (m_packetId.isEmpty()) {
        showTip(QStringLiteral("宝箱信息有误"));
        return;
    }
    // Taken down again in contentUpdated or requestFailed, whichever ends the request.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestBoxInfo({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                 {QStringLiteral("packetId"), m_packetId}});
}

void JQXBoxInfoViewController::configNavigationBar() {
    treasure::configBoxBar(navigationBarView(), this, QStringLiteral("我的宝盒"), 14);
}

void JQXBoxInfoViewController::createToolBarView() {
    const qreal w = ui::Screen::width();
    m_toolbarView = new ui::View(view());
    m_toolbarView->setObjectName(QStringLiteral("toolbarView"));
    m_toolbarView->setBackgroundColor(QColor(236, 97, 77));
    struct Part {
        int tag;
        const char *title;
        const char *image;
        const char *name;
    };
    // The tags are the cases of btnClick's switch; a change here has to be made there too.
    const Part parts[] = {{300, "联系我", "boxInfo_phone", "contactButton"},
                          {301, "收藏", "boxInfo_collect", "collectButton"},
                          {302, "到这里", "boxInfo_location", "locationButton"}};
    const qreal width = w / 3;
    for (int i = 0; i < 3; ++i) {
        auto *button = new ui::Button(m_toolbarView);
        button->setObjectName(QLatin1String(parts[i].name));
        button->setFrame(QRectF(i * width, 0, width, kToolbarHeight));
        const QPixmap icon = resourceImage(QLatin1String(parts[i].image));
        auto *image = new ui::ImageView(icon, button);
        // The picture and the caption lie on top of the button, so they let presses through to it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centres the icon on y = 20 whatever its size: one 24 high runs from 8 to 32. The caption
        // below takes 50 - 3 - 9 = 38 to 47, so an icon up to 36 high stays clear of it.
        image->setFrame(QRectF((width - icon.width()) / 2, 20 - icon.height() / 2.0, icon.width(), icon.height()));
        auto *caption = new ui::Label(button);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->setText(QString::fromUtf8(parts[i].title));
        caption->setTextColor(Qt::white);
        caption->setFont(ui::Font::systemFont(9));
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setFrame(QRectF(0, kToolbarHeight - 3 - 9, width, 9));
        // Copied by value into the action, since the parts array is gone when the button is
        // pressed.
        const int tag = parts[i].tag;
        button->addAction([this, tag] { btnClick(tag); });
    }
    m_toolbarView->show();
}

void JQXBoxInfoViewController::createTableView() {
    m_tableView = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("boxInfoTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setEstimatedRowHeight(1000);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    setCurrentScrollView(m_tableView);
    // Gives the table and the tool bar their frames at once rather than at the next layout pass.
    // The claim view doesn't exist yet, which is why viewDidLayoutSubviews tests each view.
    viewDidLayoutSubviews();
}

void JQXBoxInfoViewController::createGetMoneyView() {
    m_recieveView = new ui::View(view());
    m_recieveView->setObjectName(QStringLiteral("recieveView"));
    // The claim view lies over the table and must not swallow its touches.
    m_recieveView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_recieveAlpha = new QGraphicsOpacityEffect(m_recieveView);
    // The widget takes ownership of the effect; m_recieveAlpha only watches it.
    m_recieveView->setGraphicsEffect(m_recieveAlpha);
    m_moneyLabel = new ui::Label(m_recieveView);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setFont(ui::Font::named(QStringLiteral("Helvetica-BoldOblique"), 38, true));
    m_moneyLabel->setTextAlignment(Qt::AlignCenter);
    m_moneyLabel->setTextColor(QColor(255, 215, 0));
    m_moneyLabel->setFrame(QRectF(0, 0, 200, 200));
    m_recieveView->hide();
    viewDidLayoutSubviews();
}

void JQXBoxInfoViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    const qreal w = view()->width();
    const qreal h = view()->height();
    if (m_toolbarView)
        m_toolbarView->setFrame(QRectF(0, h - kToolbarHeight, w, kToolbarHeight));
    // The table gets what the navigation bar and the tool bar leave between them.
    if (m_tableView)
        m_tableView->setFrame(QRectF(0, NavigatonBarView::kHeight, w, h - NavigatonBarView::kHeight - kToolbarHeight));
    // Centred, with its lower edge 100 above the tool bar: at a height of 667 it runs from 317 to
    // 517.
    if (m_recieveView)
        m_recieveView->setFrame(QRectF((w - 200) / 2, h - kToolbarHeight - 100 - 200, 200, 200));
}

// Appearing and leaving

void JQXBoxInfoViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (m_navigator)
        m_navigator->restLocationData();
    // Each appearance starts the full wait again, as leaving the page cancels it. startWaitHongBao
    // does nothing once a claim has been sent.
    if (json::leadingInteger(m_status) == 0)
        startWaitHongBao();
}

void JQXBoxInfoViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    // Destroying the player ends its hold on the music; later users of m_player have to expect
    // null.
    m_player.reset();
    cancelWaitHongBao();
    if (m_navigator)
        m_navigator->cleanUp();
}

// Answers

bool JQXBoxInfoViewController::hasDetail() const {
    // Tests the model's presence first, then that the answer was an object, then its success code,
    // so it can be called at any time, even with no view model.
    return m_viewModel && m_viewModel->dataModel().mapped && m_viewModel->dataModel().isSuccess();
}

void JQXBoxInfoViewController::showTip(const QString &text) {
    JQXLoading::JQXToolTipInWindow(text, view());
}

// Handles every successful round trip, including answers whose own code reports a refusal. Three
// tags are named; whatever else arrives is taken as the claim's answer, so a new kind of request
// needs a branch of its own before the last two.
void JQXBoxInfoViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString name = tag.toString();
    if (name == JQXTreasureBoxInfoViewModel::kBoxInfoTag) {
        const JQXBoxInfoModel &detail = m_viewModel->dataModel();
        if (!detail.isSuccess()) {
            showTip(detail.message);
            return;
        }
        // Rebuilt from nothing, so a second detail can't add the row twice. A link that is only
        // the scheme counts as none, which leaves the list with zero or one entry.
        m_secondArr.clear();
        if (!detail.link.isEmpty() && detail.link != QLatin1String("http://"))
            m_secondArr << QStringLiteral("更多详情");
        auto *header = JQXBoxInfoHeaderView::shareInstance();
        QPointer<JQXBoxInfoViewController> self(this);
        // The header calls this after folding or unfolding its text. Setting the same view again
        // lets the table take up its new height.
        header->setBlock([self] {
            if (self && self->m_tableView && self->m_headerView)
                self->m_tableView->setTableHeaderView(self->m_headerView);
        });
        header->setModel(detail);
        m_headerView = header;
        m_tableView->setTableHeaderView(header);
        m_tableView->reloadData();
        playMusic();
        // A claim that fell due before the detail goes now.
        if (m_claimDue)
            getMoney();
    } else if (name == JQXTreasureBoxInfoViewModel::kCollectTag) {
        // The collect and claim answers share boxInfoModel, so it has to be read under the tag
        // that announced it.
        const auto &answer = m_viewModel->boxInfoModel();
        showTip(answer.isSuccess() ? QStringLiteral("收藏成功") : answer.message);
    } else if (name == JQXTreasureBoxInfoViewModel::kApplyTag) {
        const auto &answer = m_viewModel->goldEggModel();
        showTip(answer.isSuccess() ? QStringLiteral("报名成功") : answer.message);
    } else if (m_viewModel->boxInfoModel().isSuccess()) {
        // The claim's answer only says whether it succeeded; the amount shown is the one the
        // detail brought earlier.
        const QString money = m_viewModel->dataModel().money;
        m_moneyLabel->setText(treasure::amountText(money));
        // A success without an amount stays silent: the label is set, but its view isn't shown.
        if (!treasure::isNoAmount(money))
            showReceive();
    } else {
        showTip(m_viewModel->boxInfoModel().message);
    }
}

void JQXBoxInfoViewController::requestFailed(const rx::Error &error) {
    JQXLoading::hideHUDAnimated(true, view());
    showTip(Failure::tipFor(error));
}

// The table

int JQXBoxInfoViewController::numberOfRows(ui::TableView *, int section) {
    // No form before the detail, since signing up needs the ids it carries.
    if (!hasDetail())
        return 0;
    return section == 0 ? 1 : int(m_secondArr.size());
}

ui::TableViewCell *JQXBoxInfoViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    if (indexPath.section == 0) {
        auto *cell = jqxCommodityDetailCellWithTableView<JQXBoxInfoCell>(tableView);
        QPointer<JQXBoxInfoViewController> self(this);
        // Set on each call because a reused cell may still hold an earlier block.
        cell->setBlock([self](const QString &name, const QString &phone) {
            if (self)
                self->signUp(name, phone);
        });
        return cell;
    }
    auto *cell = jqxCommodityDetailCellWithTableView<JQXBoxExtraInfoCel>(tableView);
    cell->getData(m_secondArr.value(indexPath.row), resourceImage(QStringLiteral("iconfont-wenzhang-(1)")),
                  int(m_secondArr.size()));
    return cell;
}

qreal JQXBoxInfoViewController::heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    const qreal h = ui::TableViewCell::whc_CellHeightForIndexPath(indexPath, tableView);
    // Leaves 15 points under the form; the link row keeps its measured height.
    return indexPath.section == 0 ? h + 15 : h;
}

void JQXBoxInfoViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath);
    if (indexPath.section != 1 || m_secondArr.size() != 1 || !hasDetail())
        return;
    // Opened only as an http or https page.
    const auto page = treasure::merchantPage(m_viewModel->dataModel().link);
    if (!page) {
        showTip(QStringLiteral("暂无详情"));
        return;
    }
    auto *web = new JQXWebViewController;
    web->setTitleStr(QStringLiteral("更多详情"));
    web->setUrl(*page);
    web->setHidesBottomBarWhenPushed(true);
    // The web page has no owner until it is pushed, so without a navigation controller it is
    // deleted here.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
}

// Actions

void JQXBoxInfoViewController::signUp(const QString &name, const QString &phone) {
    if (name.isEmpty()) {
        showMsg(QStringLiteral("姓名不能为空"));
        return;
    }
    if (phone.isEmpty()) {
        showMsg(QStringLiteral("电话号码不能为空"));
        return;
    }
    // Reads the model without hasDetail: the form that leads here has a row only when numberOfRows
    // found a detail.
    const JQXBoxInfoModel &detail = m_viewModel->dataModel();
    if (detail.mid.isEmpty() || detail.aid.isEmpty()) {
        showTip(QStringLiteral("活动信息不完整，暂不能报名"));
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestApply(treasure::applyParams(name, phone, detail.mid, detail.aid));
}

void JQXBoxInfoViewController::btnClick(int tag) {
    if (!hasDetail())
        return;
    const JQXBoxInfoModel &detail = m_viewModel->dataModel();
    switch (tag) {
    case 300:
        treasure::askToCall(this, detail.tel);
        break;
    case 301:
        if (detail.aid.isEmpty()) {
            showTip(QStringLiteral("宝箱信息不完整，无法收藏"));
            return;
        }
        JQXLoading::showActivityViewFromHUDTitle(QString(), view());
        m_viewModel->requestCollectBox(treasure::collectParams(m_packetId, detail.aid));
        break;
    case 302:
        // Passes the address of the view model's own detail, not a copy.
        m_navigator->navigate(&detail);
        break;
    default:
        break;
    }
}

// The music

void JQXBoxInfoViewController::playMusic() {
    const QString music = m_viewModel->dataModel().bgmusic;
    if (music.isEmpty())
        return;
    // The right button's selected state is handed over with the music, so a choice made before the
    // detail came applies to the new player.
    treasure::prepareMusic(m_player, music, navigationBarView()->rightButton()->isSelected()).play();
}

void JQXBoxInfoViewController::rightButtonClick() {
    // The player is null before the detail, for a box without music and after leaving the page.
    treasure::toggleSound(navigationBarView(), m_player.get());
}

// The claim: once per page, in the signed form, and only with the box's detail.

void JQXBoxInfoViewController::startWaitHongBao() {
    if (m_claimSent)
        return;
    QPointer<JQXBoxInfoViewController> self(this);
    m_claimTimer.after(kClaimWaitMs, [self] {
        if (self)
            self->getMoney();
    });
}

void JQXBoxInfoViewController::cancelWaitHongBao() {
    // Clearing the due mark matters as much as stopping the timer: a detail that arrives after the
    // page was left would otherwise send the claim off screen.
    m_claimTimer.cancel();
    m_claimDue = false;
}

// Reached from the timer and, for a late detail, from contentUpdated. If the detail takes 12
// seconds, the timer's call at 10 only sets m_claimDue, and the answer at 12 calls again and
// sends. If the detail takes 2, the timer's call sends directly.
void JQXBoxInfoViewController::getMoney() {
    if (m_claimSent)
        return;
    if (!hasDetail()) {
        m_claimDue = true;
        return;
    }
    m_claimDue = false;
    const QString aid = m_viewModel->dataModel().aid;
    // Returns before m_claimSent is set, so the next appearance may wait and try again.
    if (m_packetId.isEmpty() || aid.isEmpty()) {
        showTip(QStringLiteral("宝箱信息不完整，无法领取"));
        return;
    }
    // Set before sending, so no second call can slip in while the first is under way. It isn't
    // reset on failure: a refused claim is not repeated by this page.
    m_claimSent = true;
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    treasure::sendClaim(this, m_viewModel.get(), m_packetId, aid, [this](const QString &message) {
        JQXLoading::hideHUDAnimated(true, view());
        showTip(message);
    });
}

void JQXBoxInfoViewController::showReceive() {
    // Transparent before it is shown, so the amount doesn't flash at full strength before the
    // fade.
    m_recieveAlpha->setOpacity(0);
    m_recieveView->show();
    m_recieveView->raise();
    QPointer<JQXBoxInfoViewController> self(this);
    m_fade.start(200, [self](qreal p) {
        if (self && self->m_recieveAlpha)
            self->m_recieveAlpha->setOpacity(p);
    });
    // Runs from the same moment as the fade-in: the amount is solid from 200 to 1000 ms, then the
    // sound plays and it fades until about 2000 ms, when the view is hidden.
    m_fadeTimer.after(1000, [self] {
        if (!self)
            return;
        LZAudioTool::playMusic(QStringLiteral("get.wav"));
        self->m_fade.start(
            1000,
            [self](qreal p) {
                if (self && self->m_recieveAlpha)
                    self->m_recieveAlpha->setOpacity(1 - p);
            },
            [self] {
                if (self && self->m_recieveView)
                    self->m_recieveView->hide();
            });
    });
}
