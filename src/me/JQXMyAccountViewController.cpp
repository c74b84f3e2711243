/*
 * Runs the account menu page: a header with the user's figures, links and shortcuts, above a table
 * whose rows come from the view model's accountArray. viewWillAppear asks the view model for the
 * account, and the outcome comes back through contentUpdated or requestFailed, bound in
 * viewDidLoad. contentUpdated fills the header and stores two states in the user defaults. Taps
 * push a page, show a notice or, where a session is needed, open the login gate. createUserInfo
 * has to run before createMyOrderView, which hangs its block below the header's panel.
 */
#include "me/JQXMyAccountViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/Ownership.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXInviteShare.h"
#include "me/JQXAboutViewController.h"
#include "me/JQXMyAccountCell.h"
#include "me/JQXMyAccountViewModel.h"
#include "me/JQXMyInfoViewController.h"
#include "me/JQXMyInfoViewModel.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {
// The values are section indexes into the view model's accountArray, so didSelectRow depends on
// the array keeping this order.
enum Section { kWalletSection = 0, kInviteSection = 1, kHouseSection = 2 };

ui::Label *makeLabel(const QString &name, qreal size, const QColor &color, QWidget *parent) {
    auto *label = new ui::Label(parent);
    label->setObjectName(name);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(color);
    return label;
}
bool loggedIn() {
    return JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin();
}
} // namespace

JQXMyAccountViewController::JQXMyAccountViewController(QObject *parent) : JQXBaseViewController(parent) {
    setTitle(QStringLiteral("关于我"));
}

JQXMyAccountViewController::~JQXMyAccountViewController() {
    // The overlay sits in whatever view topView returned, which need not end with this page. Both
    // pointers read null once their view is gone, and deleting null does nothing.
    delete m_bgView.data();
    delete m_shareView.data();
}

JQXMyAccountViewModel *JQXMyAccountViewController::viewModel() const {
    return m_viewModel.get();
}

// Has to be called before the view loads: viewDidLoad binds to the view model, and the table's
// callbacks use it without a check.
void JQXMyAccountViewController::setViewModel(JQXMyAccountViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXMyAccountViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // contentUpdated writes to header views that are made further down; that holds because the
    // page sends its request in viewWillAppear, after the view has loaded.
    m_viewModel.bind(this, m_bag, &JQXMyAccountViewController::contentUpdated,
                     &JQXMyAccountViewController::requestFailed);
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    Makers::rule(QRectF(0, NavigatonBarView::kHeight, ui::Screen::width(), 0.5), Design::hex("#b2b2b2"), view())
        ->setObjectName(QStringLiteral("hairlineView"));
    configNavigationBar();
    createTableView();
    createUserInfo();
    createMyOrderView();
    // createMyOrderView measures from the panel that createUserInfo makes and then resizes the
    // header, so the table gets the header last, at its final height.
    m_tableView->setTableHeaderView(m_headerView);
}

void JQXMyAccountViewController::configNavigationBar() {
    NavigatonBarView *bar = navigationBarView();
    if (!bar)
        return;
    bar->setNavagationBarStyle(0);
    bar->titleLabel()->setText(QStringLiteral("关于我"));
    bar->titleLabel()->setFont(ui::Font::systemFont(20));
}

void JQXMyAccountViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Asked for on each appearance, so figures that changed on a pushed page are read again after
    // coming back.
    requsetPersonalInfo();
}

void JQXMyAccountViewController::requsetPersonalInfo() {
    // Without a session the answer could only be the forced logout.
    if (!loggedIn())
        return;
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    // Until the account is read (or when it cannot be) the header names whom the session
    // belongs to rather than standing blank.
    if (m_nickNameLabel && m_nickNameLabel->text().isEmpty())
        m_nickNameLabel->setText(store.readNickName());
    m_viewModel->requestPersonalInfo({{QStringLiteral("token"), store.readToken()},
                                      {QStringLiteral("uid"), store.readUid()},
                                      {QStringLiteral("accountId"), store.readAccountId()}});
}

void JQXMyAccountViewController::contentUpdated(const QVariant &tag) {
    if (tag.toString() != JQXMyAccountViewModel::kPersonalInfo || !m_viewModel->accountModel())
        return;
    const JQXMyAccountModel &model = *m_viewModel->accountModel();
    // Any code but 10000 shows the message and returns before anything is written, so the header
    // and the stored states keep their last values.
    if (model.code != 10000) {
        JQXLoading::JQXToolTipInWindow(model.message, view());
        return;
    }
    m_logoView->setImageUrl(model.imgUrl, avatarPlaceholder());
    m_nickNameLabel->setText(model.nickName);
    // The frames depend on the width of the name, so this has to follow the setText above.
    placeVerdict();
    m_rpLabel->setText(QStringLiteral("人品值：%1").arg(model.credit));
    m_accountLabel->setText(QStringLiteral("家乡豆：%1").arg(model.wealth));
    m_gradeBtn->setTitle(QStringLiteral("等级：%1").arg(model.grade));
    m_integralBtn->setTitle(QStringLiteral("贡献值：%1").arg(model.score));
    m_todayGxLabel->setText(QStringLiteral("今日贡献值：%1").arg(model.todayScore));
    setRpBtnColorWithRp(model.credit);
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // The states go to the defaults under these keys as well as staying in the model;
    // headerViewClick takes them from the model.
    defaults.setString(model.sayState, QStringLiteral("sayState"));
    defaults.setString(model.accountStatus, QStringLiteral("accountStatus"));
}

void JQXMyAccountViewController::requestFailed(const rx::Error &) {
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

// forCredit turns the credit text into a title and a colour for the button, while the label beside
// the grade figures shows the value itself.
void JQXMyAccountViewController::setRpBtnColorWithRp(const QString &credit) {
    const JQXCreditVerdict verdict = JQXCreditVerdict::forCredit(credit);
    m_rpBtn->setTitle(verdict.title);
    m_rpBtn->setBackgroundColor(verdict.background, ui::Control::State::Normal);
}

void JQXMyAccountViewController::createTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("accountTableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    const qreal top = NavigatonBarView::kHeight + 0.5;
    // The table runs from under the bar's hairline to 50 points above the screen's bottom. On a
    // screen 568 high with a bar of 64 it would start at 64.5 and be 453.5 high.
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - 50 - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void JQXMyAccountViewController::createUserInfo() {
    const qreal w = ui::Screen::width();
    // Made without a parent here; viewDidLoad hands it to the table once it is filled.
    m_headerView = new ui::View;
    m_headerView->setObjectName(QStringLiteral("userHeaderView"));
    m_headerView->setBackgroundColor(Design::hex("#f1f0f6"));
    // A provisional height: createMyOrderView sets the final one from the bottom of its block.
    m_headerView->resize(int(w), int(Design::s(272)));

    const qreal avatar = Design::s(70);
    // A text line is a quarter of the avatar high, so four lines equal its height: an avatar of 70
    // gives lines of 17.5.
    const qreal quarter = avatar / 4;
    m_preview = new ui::View(m_headerView);
    m_preview->setBackgroundColor(Qt::white);
    const qreal panelHeight = Design::s(15) + avatar + Design::s(15);
    m_preview->setFrame(QRectF(0, Design::s(10), w, panelHeight));

    m_logoView = new ui::ImageView(m_preview);
    m_logoView->setObjectName(QStringLiteral("logoImageView"));
    m_logoView->setCornerRadius(Design::s(11));
    m_logoView->setFrame(QRectF(10, Design::s(15), avatar, avatar));

    const qreal left = m_logoView->frame().right() + Design::s(15);
    m_nickNameLabel = makeLabel(QStringLiteral("nickNameLabel"), 18, Qt::black, m_preview);
    // The grade row is placed from this rectangle and not from the label, whose frame placeVerdict
    // changes later.
    const QRectF nickLine(left, Design::s(13), w * 0.4, quarter);
    m_nickNameLabel->setFrame(nickLine);
    Makers::fitLineHeight(m_nickNameLabel);

    QPointer<JQXMyAccountViewController> self(this);
    // Covers the whole panel and is made after the avatar and the nickname, so it lies above them
    // and gets their taps. The grade, score and verdict buttons are its children, so their taps
    // reach them first.
    auto *header = new ui::Button(m_preview);
    header->setObjectName(QStringLiteral("headerButton"));
    header->setTag(111);
    header->setFrame(QRectF(0, 0, w, panelHeight));
    header->addAction([self] {
        if (self)
            self->headerViewClick();
    });

    // Captures by reference because it is called only within this function; the tap action it
    // installs copies self, as that runs later.
    auto gradeLike = [&](const QString &name, qreal x, qreal width) {
        auto *button = new ui::Button(header);
        button->setObjectName(name);
        button->setTitleColor(Design::hex("#586b95"));
        button->setFont(ui::Font::systemFont(14));
        button->setContentHorizontalAlignment(Qt::AlignLeft);
        button->setFrame(QRectF(x, nickLine.bottom() + 5, width, quarter));
        button->addAction([self] {
            if (self)
                self->gotoPersonalHTML5();
        });
        return button;
    };
    m_gradeBtn = gradeLike(QStringLiteral("gradeButton"), left, w * 0.25);
    // On a screen 320 wide, with s leaving numbers as they are, left is 95, the grade button ends
    // at 175 and the divider stands at 185.
    const qreal divider = m_gradeBtn->frame().right() + Design::s(10);
    Makers::rule(QRectF(divider, m_gradeBtn->frame().center().y() - quarter / 4, 1, quarter / 2),
                 Design::hex("#dedede"), m_preview);
    // The score runs to four digits and more: its button reaches the arrow.
    const qreal arrowLeft = w - Design::s(20) - Design::s(10.8) / 2;
    // With the divider at 185 and the arrow's left edge at 294.6 this starts at 195 and is 97.6
    // wide, which leaves 2 points before the arrow.
    m_integralBtn = gradeLike(QStringLiteral("integralButton"), divider + 10, arrowLeft - 2 - (divider + 10));

    const qreal row2 = m_gradeBtn->frame().bottom();
    m_rpLabel = makeLabel(QStringLiteral("rpLabel"), 14, Design::hex("#353535"), m_preview);
    // A new account's "人品值：100" is wider than the grade above it: the value reaches
    // the divider, and a longer one shrinks rather than being cut.
    m_rpLabel->setFrame(QRectF(left, row2, divider - 2 - left, quarter));
    m_rpLabel->setAdjustsFontSizeToFitWidth(true, 0.7);
    Makers::rule(QRectF(divider, m_rpLabel->frame().center().y() - quarter / 4, 1, quarter / 2), Design::hex("#dedede"),
                 m_preview);
    m_accountLabel = makeLabel(QStringLiteral("accountLabel"), 14, Design::hex("#353535"), m_preview);
    m_accountLabel->setFrame(QRectF(divider + Design::s(10), row2, w * 0.3, quarter));
    m_todayGxLabel = makeLabel(QStringLiteral("todayGxLabel"), 14, Design::hex("#353535"), m_preview);
    m_todayGxLabel->setFrame(QRectF(left, m_accountLabel->frame().bottom(), w * 0.5, quarter));

    m_rpBtn = new ui::Button(header);
    m_rpBtn->setObjectName(QStringLiteral("rpButton"));
    m_rpBtn->setCornerRadius(4);
    m_rpBtn->setBorder(0.5, Qt::black);
    m_rpBtn->setFont(ui::Font::boldSystemFont(10));
    m_rpBtn->setTitleColor(Qt::white);
    placeVerdict();
    m_rpBtn->addAction([self] {
        if (self)
            self->gotoRPViewController();
    });

    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), m_preview);
    arrow->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    const qreal arrowHeight = Design::s(10.8);
    arrow->setFrame(QRectF(w - Design::s(20) - arrowHeight / 2, m_logoView->frame().center().y() - arrowHeight / 2,
                           arrowHeight / 2, arrowHeight));
    // Taps on the header's own buttons stay theirs; the arrow takes none.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The verdict follows the nickname's text, 10 points on; a long name gives way to it
// before the arrow.
void JQXMyAccountViewController::placeVerdict() {
    const QRectF nick = m_nickNameLabel->frame();
    // The room is what remains before the arrow after a 10-point gap, the 49-point button and
    // another gap. On a screen 320 wide, unscaled, with the name at 95, it is 130.6: a name 60
    // wide puts the button at 165, while one 200 wide is held to 130.6 and the button ends at
    // 284.6, 10 before the arrow.
    const qreal room = ui::Screen::width() - Design::s(20) - Design::s(10.8) / 2 - 10 - 49 - 10 - nick.left();
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when
    // the low bound exceeds the high one.
    const qreal width =
        std::clamp<qreal>(std::ceil(m_nickNameLabel->sizeThatFits(QSizeF()).width()), 0, std::max<qreal>(0, room));
    // Only the width changes; left, top and height are carried over, so repeated calls do not make
    // the label drift.
    m_nickNameLabel->setFrame(QRectF(nick.left(), nick.top(), width, nick.height()));
    m_rpBtn->setFrame(QRectF(nick.left() + width + 10, nick.center().y() - 9.5, 49, 19));
}

void JQXMyAccountViewController::createMyOrderView() {
    const qreal w = ui::Screen::width();
    const qreal rowHeight = Design::s(54);
    auto *block = new ui::View(m_headerView);
    block->setBackgroundColor(Qt::white);
    // With a scale of 1 the panel ends at 110, so the block starts at 120 and its three rows of 54
    // end at 282.
    block->setFrame(QRectF(0, m_preview->frame().bottom() + Design::s(10), w, rowHeight * 3));
    // The header ends with the block (282 of 568, not 272), so the menu's first gap does
    // not cover the address row's last points.
    m_headerView->resize(int(w), int(block->frame().bottom()));
    QPointer<JQXMyAccountViewController> self(this);

    // The index counts row heights from the block's top; 0 and 2 are used, and the four shortcuts
    // fill the height of row 1 between them.
    auto linkRow = [&](int index, const QString &name, const QString &icon, const QString &title,
                       const QColor &titleColor, qreal titleWidth, std::function<void()> action) {
        auto *row = new ui::View(block);
        row->setObjectName(name);
        row->setFrame(QRectF(0, rowHeight * index, w, rowHeight));
        row->setTapAction(std::move(action));
        const qreal centre = rowHeight / 2;
        auto *image = new ui::ImageView(resourceImage(icon), row);
        image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        image->setFrame(QRectF(Design::s(10), centre - Design::s(10), Design::s(20), Design::s(20)));
        auto *label = makeLabel(QString(), 17, titleColor, row);
        label->setText(title);
        label->setFrame(
            QRectF(image->frame().right() + Design::s(10), image->frame().top(), titleWidth, Design::s(20)));
        auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), row);
        arrow->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        const qreal arrowHeight = Design::s(10.8);
        arrow->setFrame(
            QRectF(w - Design::s(20) - arrowHeight / 2, centre - arrowHeight / 2, arrowHeight / 2, arrowHeight));
        return row;
    };
    ui::View *orderRow = linkRow(0, QStringLiteral("orderRowView"), QStringLiteral("myAccount_order"),
                                 QStringLiteral("我的订单"), Qt::black, w * 0.3, [self] {
                                     if (self)
                                         self->myOrderClick();
                                 });
    auto *all = makeLabel(QString(), 14, Design::hex("#888888"), orderRow);
    all->setText(QStringLiteral("查看全部订单"));
    all->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    all->setFrame(QRectF(w * 0.3 + Design::s(90), rowHeight / 2 - Design::s(10), w * 0.3, Design::s(20)));
    // Lies on the order row, which carries the tap action; letting the mouse through keeps this
    // text part of the row's target.
    all->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_addressRow = linkRow(2, QStringLiteral("addressRowView"), QStringLiteral("myAccount_address"),
                           QStringLiteral("我的地址"), Design::hex("#353535"), w * 0.5, [self] {
                               if (self)
                                   self->myAddressClick();
                           });
    Makers::rule(QRectF(0, rowHeight - 0.5, w, 0.5), Design::hex("#d8d8d8"), block);
    Makers::rule(QRectF(0, rowHeight * 2 - 0.5, w, 0.5), Design::hex("#d8d8d8"), block);

    static const char *const kIcons[] = {"goshopcar", "waitpay", "waitact", "tuikuan"};
    static const char *const kTitles[] = {"购物车", "待付款", "待收货", "退款/售后"};
    const qreal icon = Design::s(26);
    // Splits what the margins and four icons leave over into three gaps. On a screen 320 wide and
    // with a scale of 1 that is (320 - 60 - 104) / 3 = 52, so the icons start at 25, 103, 181 and
    // 259.
    const qreal gap = (w - Design::s(60) - 4 * icon) / 3;
    for (int i = 0; i < 4; ++i) {
        const qreal x = Design::s(25) + i * (gap + icon);
        auto *image = new ui::ImageView(resourceImage(QLatin1String(kIcons[i])), block);
        image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        image->setFrame(QRectF(x, rowHeight + Design::s(6), icon, icon));
        auto *title = makeLabel(QStringLiteral("shortcut%1Label").arg(i), 14, QColor(128, 128, 128), block);
        // The titles are UTF-8 literals and need fromUtf8; QLatin1String, enough for the ASCII
        // icon names, would garble them.
        title->setText(QString::fromUtf8(kTitles[i]));
        title->setTextAlignment(Qt::AlignCenter);
        // "退款/售后" is wider than the usual 56 points; the title grows about its centre.
        const qreal titleWidth = std::max(Design::s(56), std::ceil(title->sizeThatFits(QSizeF()).width()));
        title->setFrame(QRectF(image->frame().center().x() + 3 - titleWidth / 2, image->frame().bottom() + Design::s(2),
                               titleWidth, Design::s(20)));
        auto *button = new ui::Button(block);
        button->setObjectName(QStringLiteral("shortcut%1Button").arg(i));
        button->setTag(i);
        // Wider than the icon by 12 scaled points on either side and as high as the row, so the
        // title is a target too. Made after the icon and the title, it lies above them and takes
        // their taps.
        button->setFrame(QRectF(x - Design::s(12), rowHeight, icon + Design::s(24), rowHeight));
        button->addAction([self, i] {
            if (self)
                self->pressBtn(i);
        });
    }
}

// All four shortcuts end here and the index is not used: once the session check passes they show
// the same notice, which is removed after kWaitMs.
void JQXMyAccountViewController::pressBtn(int) {
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    QWidget *host = JQXInviteShare::topView(this);
    delete m_bgView.data();
    m_bgView = new ui::View(host);
    m_bgView->setObjectName(QStringLiteral("waitView"));
    m_bgView->setGeometry(host->rect());
    auto *dim = new ui::View(m_bgView);
    dim->setGeometry(host->rect());
    QColor shade = QColor::fromRgbF(0.0464f, 0.0487f, 0.0812f);
    shade.setAlphaF(0.7f);
    dim->setBackgroundColor(shade);
    auto *label = new ui::Label(kWaitText, dim);
    label->setObjectName(QStringLiteral("waitLabel"));
    label->setFont(ui::Font::systemFont(18));
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::black);
    label->setCornerRadius(5);
    label->setTextAlignment(Qt::AlignCenter);
    // On a host of 320 by 568 the label stands at 120, 438: centred across, with 100 points left
    // below it.
    label->setFrame(QRectF((host->width() - 80) / 2.0, host->height() - 100 - 30, 80, 30));
    // The overlay takes every touch while it shows, so no second notice starts.
    m_bgView->show();
    m_bgView->raise();
    // The timer captures a pointer to this overlay, not the member, so it removes the one it was
    // started for; if that has already gone the pointer is null and the delete does nothing.
    QPointer<ui::View> overlay = m_bgView;
    m_waitTimer.after(kWaitMs, [overlay] { delete overlay.data(); });
}

void JQXMyAccountViewController::headerViewClick() {
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXMyInfoViewController;
    page->setViewModel(new JQXMyInfoViewModel);
    // The page gets the states and the avatar only if the view model holds an account; without one
    // it opens with its own defaults.
    if (const auto &model = m_viewModel->accountModel()) {
        page->setSayState(model->sayState);
        page->setAccountState(model->accountStatus);
        page->setIconUrl(model->imgUrl);
    }
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

// Opens the grade rules without a session check; the grade button and the score button both lead
// here.
void JQXMyAccountViewController::gotoPersonalHTML5() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXMyInfoHTML5ViewController;
    page->setUrlString(platform::Settings::instance().communityHost() + QStringLiteral("public/getscore"));
    page->setTitleString(QStringLiteral("等级规则"));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAccountViewController::gotoRPViewController() {
    if (ui::NavigationController *nav = navigationController())
        nav::pushPage(nav, nav::makePage(pages::PeachRules));
}

int JQXMyAccountViewController::numberOfSections(ui::TableView *) {
    return int(m_viewModel->accountArray().size());
}

// value() gives an empty list for a section out of range, so the answer is then 0 rows.
int JQXMyAccountViewController::numberOfRows(ui::TableView *, int section) {
    return int(m_viewModel->accountArray().value(section).size());
}

// Takes a cell the table can reuse, or makes one when the dequeue gives none or another type. Both
// ways end in setCellData, since a reused cell still shows its former row.
ui::TableViewCell *JQXMyAccountViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXMyAccountCell *>(tableView->dequeueReusableCell(JQXMyAccountCell::kIdentifier));
    if (!cell)
        cell = new JQXMyAccountCell;
    cell->setCellData(m_viewModel->accountArray().value(indexPath.section).value(indexPath.row));
    return cell;
}

qreal JQXMyAccountViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(50);
}

qreal JQXMyAccountViewController::heightForHeader(ui::TableView *, int) {
    return Design::s(10);
}

QWidget *JQXMyAccountViewController::viewForHeader(ui::TableView *, int) {
    auto *gap = new ui::View;
    gap->setBackgroundColor(Design::hex("#f1f0f6"));
    return gap;
}

// Dispatches on the section and then on row 0, with any other row taking the else branch: a row
// added to a section lands there until it gets a case of its own. The wallet section checks the
// session here, while startShare does so itself.
void JQXMyAccountViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    if (indexPath.section == kWalletSection) {
        if (!loggedIn()) {
            showLoginView();
            return;
        }
        if (indexPath.row == 0) {
            if (ui::ViewController *page = nav::makePage(pages::Balance))
                Makers::pushHidingTabBar(this, page);
        } else {
            if (ui::ViewController *page = nav::makePage(pages::MyPeach))
                Makers::pushHidingTabBar(this, page);
        }
    } else if (indexPath.section == kInviteSection) {
        if (indexPath.row == 0)
            startShare();
        else
            openCollectedOffers();
    } else if (indexPath.section == kHouseSection) {
        if (indexPath.row == 0) {
            auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("确定清除缓存？"));
            alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
            // The answer to the alert comes later, so the action holds a guarded pointer and does
            // nothing if the page has gone.
            QPointer<JQXMyAccountViewController> self(this);
            alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self] {
                if (self)
                    self->clearCache();
            });
            alert->present(this);
        } else {
            Makers::pushHidingTabBar(this, new JQXAboutViewController);
        }
    }
}

void JQXMyAccountViewController::clearCache() {
    QPointer<JQXMyAccountViewController> self(this);
    // The loader's stores belong to the main thread: they are emptied in the finish
    // step, while the overlay still covers the page.
    showMsg(
        QStringLiteral("清除缓存中.."), [] {},
        [self] {
            // The two stores are emptied even if the page has gone; only the closing message needs
            // it.
            ui::ImageLoader::shared().clearDisk();
            ui::ImageLoader::shared().clearMemory();
            if (self)
                self->showMsg(QStringLiteral("清除完成"));
        });
}

void JQXMyAccountViewController::startShare() {
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    // A sheet left from an earlier tap is removed first, so that the page holds one at a time.
    delete m_shareView.data();
    m_shareView = JQXInviteShare::showSheet(this, this);
}

// deleteLater removes the sheet once control is back in the event loop, so a call that comes from
// one of the sheet's own handlers can still finish. The member is cleared at once, so the page
// does not use the sheet in the meantime.
void JQXMyAccountViewController::dismissBG() {
    if (m_shareView)
        m_shareView->deleteLater();
    m_shareView = nullptr;
}

void JQXMyAccountViewController::sendShareBtnWithView(JQXShareBottomView *sheet, int index) {
    JQXInviteShare::share(this, sheet, index);
}

void JQXMyAccountViewController::myOrderClick() {
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    if (ui::ViewController *page = nav::makePage(pages::MyOrders))
        Makers::pushHidingTabBar(this, page);
}

void JQXMyAccountViewController::myAddressClick() {
    if (!loggedIn()) {
        showLoginView();
        return;
    }
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    ui::ViewController *page = nav::makePage(pages::MyAddresses);
    if (!page)
        return;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

// Unlike the orders and the addresses, this makes no session check before the push. A page that
// could not be made ends the call with nothing pushed.
void JQXMyAccountViewController::openCollectedOffers() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    ui::ViewController *page = nav::makePage(pages::Collected);
    if (!page)
        return;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

// The handlers return right after calling this and pass nothing on, so the tapped action does not
// resume from here after a login.
void JQXMyAccountViewController::showLoginView() {
    presentLoginGate(this);
}
