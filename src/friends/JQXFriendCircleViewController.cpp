/*
 * Lays four pages side by side in a scroll view and moves between them from a strip of buttons.
 * One index, 0 to 3, ties together the kTabs entry, the page's slot in the pager and m_selected.
 * The chat and tribes pages are made while the view loads, the circle and contacts pages anew on
 * each accepted tap. Where a page cannot be made, hostedPage() supplies a plain one with a tip,
 * and the chat tip gives way to the real list later. The "+" menu and the reminder pop-up are
 * built here too.
 */
#include "friends/JQXFriendCircleViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXInviteShare.h"
#include "friends/JQXFriendsPages.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kStripHeight = 90;
// The buttons are 20 shorter than the strip, which leaves a band of that height between them and
// the pager.
constexpr qreal kItemHeight = 70;

// The title is UTF-8 text and the image a resource name. The name is a prefix for object names:
// "chatTab" gives "chatTabButton" and "chatTabHighlightView", and pressBtn() finds the highlight
// by the latter.
struct Tab {
    const char *title;
    const char *image;
    const char *name;
};
// The order is the tab index. Moving an entry means moving its page in the pages arrays, the slots
// given to placePage() and the cases in pressBtn() as well; the loops count to 4 on their own.
const Tab kTabs[] = {
    {"聊天", "IMtalk", "chatTab"},
    {"人脉圈", "IMCircle", "circleTab"},
    {"通讯录", "IMAddress", "addressTab"},
    {"老乡群", "IMTribe", "tribeTab"},
};

const QString kVoiceKey = QStringLiteral("Voice");
// Marks the plain page that stands where a hosted page could not be made.
constexpr const char *kStandInProperty = "ydStandInPage";
const QString kShockKey = QStringLiteral("Shock");

// Only the exact text "on" counts as on, so "off" or other text reads as off.
bool isOn(const QString &key) {
    return platform::UserDefaults::standard().stringForKey(key) == QLatin1String("on");
}

// Takes the pop-up's pending form, "1" or "0", not the stored "on" or "off".
QString toggleImage(const QString &pending) {
    return pending == QLatin1String("1") ? QStringLiteral("IMselected") : QStringLiteral("IMunSelect");
}

} // namespace

ui::ViewController *JQXFriendCircleViewController::searchContactPage() {
    return nav::makePage(pages::SearchContact, pages::SearchContactArgs{});
}

JQXFriendCircleViewController::JQXFriendCircleViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("diz"));
}

// The handler is filed under a key made from this object's address, so it must go with the object;
// otherwise a later page at the same address would share its key.
JQXFriendCircleViewController::~JQXFriendCircleViewController() {
    SPKitFacade::sharedInstance().kitStartedHandlers().remove(kitStartKey());
}

// The address keeps the keys of pages alive at the same time apart. It has to give the same text
// for adding and removing.
QString JQXFriendCircleViewController::kitStartKey() const {
    return QStringLiteral("dizChatPage-%1").arg(quintptr(this));
}

void JQXFriendCircleViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableViewController = hostedPage(pages::ConversationList, QStringLiteral("聊天"));
    QPointer<JQXFriendCircleViewController> weak(this);
    if (isStandIn(m_tableViewController)) {
        // The page is built once: the list takes the tip's place when the kit starts later.
        SPKitFacade::sharedInstance().kitStartedHandlers().add(kitStartKey(), 1, [weak] {
            if (weak)
                weak->showConversationsOnceThere();
        });
    }
    ui::BarButtonItem add = ui::BarButtonItem::withTitle(
        QStringLiteral("+"),
        [weak] {
            if (weak)
                weak->rightBarButtonClick();
        },
        QStringLiteral("addBarButton"));
    // Drawn like the bar's white title: the bar under it is dark.
    add.tintColor = Qt::white;
    navigationItem()->setRightBarButtonItem(add);
    navigationItem()->setTitle(QStringLiteral("diz"));
    addheadView();
    addSubviews();
}

// Coming back to the page is a second chance to replace the chat tip, beside the kit's own start
// handler. The dark bar is applied on each appearance and undone in viewWillDisappear(), so pages
// shown next do not inherit it.
void JQXFriendCircleViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    showConversationsOnceThere();
    if (ui::NavigationController *nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
        m_darkBar.apply(nav);
    }
}

void JQXFriendCircleViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

void JQXFriendCircleViewController::addheadView() {
    const qreal w = view()->width();
    m_headerView = new ui::View(view());
    m_headerView->setObjectName(QStringLiteral("tabStripView"));
    m_headerView->setFrame(QRectF(0, 0, w, kStripHeight));
    m_headerView->setBackgroundColor(Design::hex("#f1f0f6"));
    auto *holder = new ui::View(m_headerView);
    holder->setFrame(QRectF(0, 0, w, kStripHeight));
    holder->setBackgroundColor(Design::hex("#f0f0f0"));
    const qreal itemW = w / 4;
    for (int k = 0; k < 4; ++k) {
        auto *item = new ui::Button(holder);
        item->setObjectName(QLatin1String(kTabs[k].name) + QStringLiteral("Button"));
        // Buttons take tags 10000 to 10003 and highlights 10004 to 10007. The ranges touch, so a
        // fifth tab would make a button tag equal to the first highlight tag.
        item->setTag(kItemTag + k);
        item->setFrame(QRectF(k * itemW, 0, itemW, kItemHeight));
        auto *background = new ui::View(item);
        background->setObjectName(QLatin1String(kTabs[k].name) + QStringLiteral("HighlightView"));
        background->setProperty("tag", kHighlightTag + k);
        background->setFrame(QRectF(0, 0, itemW, kItemHeight));
        background->setBackgroundColor(Design::hex(k == 0 ? "#f1f0f6" : "#ffffff"));
        // The highlight covers the whole button; it must not take the touches or the button's
        // action would not run.
        background->setUserInteractionEnabled(false);
        auto *label = new ui::Label(QString::fromUtf8(kTabs[k].title), background);
        label->setFont(ui::Font::systemFont(16));
        label->setTextAlignment(Qt::AlignCenter);
        label->setTextColor(Design::hex("#353535"));
        // The text sits 10 above the item's bottom: 70 - 10 - 16 puts its top at 44.
        label->setFrame(QRectF(0, kItemHeight - 10 - 16, itemW, 16));
        Makers::fitLineHeight(label);
        const QPixmap image = resourceImage(QLatin1String(kTabs[k].image));
        auto *icon = new ui::ImageView(image, background);
        // Pixels are turned into layout units: a 48 by 48 image with a ratio of 2 is drawn 24 by
        // 24. A missing image still gets a 24 by 24 frame.
        const QSizeF size = image.isNull() ? QSizeF(24, 24) : QSizeF(image.size()) / image.devicePixelRatio();
        icon->setFrame(QRectF((itemW - size.width()) / 2, 10, size.width(), size.height()));
        QPointer<JQXFriendCircleViewController> weak(this);
        item->addAction([weak, k] {
            if (weak)
                weak->pressBtn(k);
        });
    }
    m_headerView->show();
}

// layoutPager() has to come before placePage(), which takes the page height from the scroll view.
// Slots 1 and 2 stay empty until their tabs are tapped.
void JQXFriendCircleViewController::addSubviews() {
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("pagerScrollView"));
    m_scrollView->setBackgroundColor(Qt::white);
    // Only the strip moves the pager.
    m_scrollView->setScrollEnabled(false);
    m_scrollView->show();
    layoutPager();
    placePage(m_tableViewController, 0);
    m_tribeVC = hostedPage(pages::Tribes, QStringLiteral("老乡群"));
    placePage(m_tribeVC, 3);
}

// Reports at most the selected page, so the neighbours in the pager are not treated as on screen.
// An empty slot gives an empty list.
QList<ui::ViewController *> JQXFriendCircleViewController::childViewControllersOnScreen() const {
    const QPointer<ui::ViewController> pages[] = {m_tableViewController, m_circleVC, m_addressBookVC, m_tribeVC};
    if (m_selected < 0 || m_selected > 3 || !pages[m_selected])
        return {};
    return {pages[m_selected].data()};
}

void JQXFriendCircleViewController::viewDidLayoutSubviews() {
    layoutPager();
}

// The tab bar lies outside this page's view, so the pager reaches the view's bottom; it
// follows the view's size, which the navigation controller sets after loading.
void JQXFriendCircleViewController::layoutPager() {
    // A layout pass that comes before addSubviews() has no pager to size.
    if (!m_scrollView)
        return;
    const qreal w = view()->width();
    // A view 600 high leaves 510 for the pager; one lower than the strip gives 0 rather than a
    // negative height.
    m_scrollView->setFrame(QRectF(0, kStripHeight, w, std::max<qreal>(0, view()->height() - kStripHeight)));
    m_scrollView->setContentSize(QSizeF(4 * w, m_scrollView->height()));
    const QPointer<ui::ViewController> pages[] = {m_tableViewController, m_circleVC, m_addressBookVC, m_tribeVC};
    // Slots that are empty or whose view is not loaded are passed over; placePage() gives those
    // pages their geometry later.
    for (int k = 0; k < 4; ++k)
        if (pages[k] && pages[k]->isViewLoaded())
            pages[k]->view()->setGeometry(int(k * w), 0, int(w), int(m_scrollView->height()));
    // The offset depends on the width, so it is set again after a resize. With tab 2 selected, a
    // width of 375 needs 750 and a width of 414 needs 828; the old value would show parts of two
    // pages.
    m_scrollView->setContentOffset(QPointF(m_selected * w, 0), false);
}

ui::ViewController *JQXFriendCircleViewController::hostedPage(nav::PageId<> id, const QString &title) {
    ui::ViewController *page = nav::makePage(id);
    if (!page) {
        // The messaging kit did not start: say so where its list would be, not a blank page.
        page = new ui::ViewController;
        page->setTitle(title);
        page->setProperty(kStandInProperty, true);
        auto *why = new ui::Label(Failure::kNetworkTip, page->view());
        why->setObjectName(QStringLiteral("unavailableLabel"));
        why->setFont(ui::Font::systemFont(14));
        why->setTextColor(Design::hex("#888888"));
        why->setTextAlignment(Qt::AlignCenter);
        why->setFrame(QRectF(0, 100, ui::Screen::width(), 40));
        why->show();
    }
    return page;
}

// A page without the property reads as false, as does a null page.
bool JQXFriendCircleViewController::isStandIn(const ui::ViewController *page) {
    return page && page->property(kStandInProperty).toBool();
}

// Reached both from the kit's start handler and from viewWillAppear(). Whichever first gets a real
// list swaps it in and removes the handler; after that the first check ends further calls, so a
// list in use is not rebuilt.
void JQXFriendCircleViewController::showConversationsOnceThere() {
    if (!isStandIn(m_tableViewController) || !m_scrollView)
        return;
    // Made before the old page is dropped, so a failed attempt leaves the tip in place.
    ui::ViewController *list = nav::makePage(pages::ConversationList);
    if (!list)
        return;
    SPKitFacade::sharedInstance().kitStartedHandlers().remove(kitStartKey());
    // Must come before the assignment: dropPage() deletes whatever the member points to and clears
    // it, which would otherwise be the new list.
    dropPage(m_tableViewController);
    m_tableViewController = list;
    placePage(list, 0);
}

// Moves the page's view into the pager at k view widths from the left; slot 3 of a 375 wide view
// starts at 1125. The pager must already exist and have its height.
void JQXFriendCircleViewController::placePage(ui::ViewController *page, int k) {
    if (!page)
        return;
    adoptChild(page);
    ui::View *v = page->view();
    v->setParent(m_scrollView->contentView());
    v->setGeometry(int(k * view()->width()), 0, int(view()->width()), int(m_scrollView->height()));
    v->show();
}

// Takes the member by reference so that it ends up null. The view goes at once and leaves the
// pager, while the controller itself is deleted later from the event loop. An empty slot is left
// alone.
void JQXFriendCircleViewController::dropPage(QPointer<ui::ViewController> &page) {
    if (!page)
        return;
    delete page->view();
    page->deleteLater();
    page = nullptr;
}

// Overwrites m_circleVC without removing an earlier page, so pressBtn() calls dropPage() first.
// addAddressView() relies on the same order.
void JQXFriendCircleViewController::addCircle() {
    m_circleVC = hostedPage(pages::Circle, QStringLiteral("人脉圈"));
    placePage(m_circleVC, 1);
}

void JQXFriendCircleViewController::addAddressView() {
    m_addressBookVC = hostedPage(pages::Contacts, QStringLiteral("通讯录"));
    placePage(m_addressBookVC, 2);
}

void JQXFriendCircleViewController::pressBtn(int k) {
    if (k < 0 || k > 3)
        return;
    // The login check comes before the highlight and m_selected change, so a refused tap leaves
    // the current tab as it was.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (auto *bg =
                m_headerView->findChild<ui::View *>(QLatin1String(kTabs[i].name) + QStringLiteral("HighlightView")))
            bg->setBackgroundColor(Design::hex(i == k ? "#f1f0f6" : "#ffffff"));
    }
    m_selected = k;
    // These two pages are thrown away and made again on each accepted tap, even when their tab is
    // already selected, so state held in them is lost. The chat and tribes pages are kept.
    if (k == 1) {
        dropPage(m_circleVC);
        addCircle();
    } else if (k == 2) {
        dropPage(m_addressBookVC);
        addAddressView();
    }
    m_scrollView->setContentOffset(QPointF(k * view()->width(), 0), false);
}

void JQXFriendCircleViewController::searchBarTextDidEndEditing() {
    if (m_clickCancelBlock)
        m_clickCancelBlock();
}

void JQXFriendCircleViewController::showLoginView() {
    presentLoginGate(this);
}

// Builds the menu's square content: three rows with two lines between them. It has no parent yet;
// rightBarButtonClick() hands it to the menu.
QWidget *JQXFriendCircleViewController::creatPopContentView() {
    const qreal w = ui::Screen::width();
    const qreal side = w / 2 - 10;
    const qreal h = (side - 60) / 3;
    auto *content = new ui::View;
    content->setObjectName(QStringLiteral("popContentView"));
    content->resize(int(side), int(side));
    struct Row {
        const char *icon;
        const char *text;
        const char *name;
        void (JQXFriendCircleViewController::*action)();
    };
    const Row rows[] = {
        {"invitfriend", "邀请朋友", "inviteLabel", &JQXFriendCircleViewController::friendButtonClick},
        {"IMPopFind", "添加老乡", "findLabel", &JQXFriendCircleViewController::circleButtonClick},
        {"IMPopSet", "设置", "settingsLabel", &JQXFriendCircleViewController::setButtonClick},
    };
    const qreal iconSide = h - Design::s(10);
    // Each row's steps down from the line above it (from the top for the first).
    const qreal line1 = 10 + h + 7;
    // On a 380 wide screen side is 180 and h is 40, so the lines lie at 57 and 118 and the labels
    // start at 10, 68 and 126. The last label ends at 166, inside the square.
    const qreal line2 = line1 + 1 + 10 + h + 10;
    const qreal labelTops[] = {10, line1 + 1 + 10, line2 + 1 + 7};
    const qreal iconTops[] = {15, line1 + 1 + 17, line2 + 1 + Design::s(10)};
    QPointer<JQXFriendCircleViewController> weak(this);
    for (int i = 0; i < 3; ++i) {
        const qreal top = labelTops[i];
        auto *icon = new ui::ImageView(resourceImage(QLatin1String(rows[i].icon)), content);
        icon->setFrame(QRectF(Design::s(20), iconTops[i], iconSide, iconSide));
        auto *label = new ui::Label(QString::fromUtf8(rows[i].text), content);
        label->setObjectName(QLatin1String(rows[i].name));
        label->setFont(ui::Font::systemFont(16));
        label->setTextColor(Qt::white);
        const qreal left = icon->frame().right() + 10;
        label->setFrame(QRectF(left, top, side - left, h));
        // Copied out because rows is local and gone by the time a label is tapped.
        const auto action = rows[i].action;
        label->setTapAction([weak, action] {
            if (weak)
                (weak.data()->*action)();
        });
        // The last row has no line under it.
        if (i < 2) {
            auto *line = new ui::View(content);
            line->setBackgroundColor(Design::hex("#5c5c5e"));
            line->setFrame(QRectF(10, i == 0 ? line1 : line2, side - 20, 1));
        }
    }
    return content;
}

// A menu still open is dismissed first, since m_popView can follow only one.
void JQXFriendCircleViewController::rightBarButtonClick() {
    const qreal w = ui::Screen::width();
    if (m_popView)
        m_popView->dismiss();
    auto *menu = HMPopMenu::popMenuWithContentView(creatPopContentView());
    menu->setObjectName(QStringLiteral("plusPopMenu"));
    m_popView = menu;
    // The rectangle has the size creatPopContentView() uses: for a 380 wide screen it starts at
    // 195 and is 180 wide, 5 short of the right edge. Change both together.
    menu->showInRect(QRectF(w / 2 + 5, 0, w / 2 - 10, w / 2 - 10));
    // In the page's own view the menu hangs below the navigation bar instead of over it.
    if (menu->parentWidget())
        menu->moveToView(view());
}

// Like the other menu actions, this closes the menu before it goes on, so the menu does not stay
// open behind what follows.
void JQXFriendCircleViewController::friendButtonClick() {
    if (m_popView)
        m_popView->dismiss();
    startShare();
}

void JQXFriendCircleViewController::circleButtonClick() {
    if (m_popView)
        m_popView->dismiss();
    nav::pushPage(navigationController(), searchContactPage());
}

void JQXFriendCircleViewController::setButtonClick() {
    if (m_popView)
        m_popView->dismiss();
    nav::pushPage(navigationController(),
                  nav::makePage(pages::Settings, pages::SettingsArgs{.from = pages::SettingsArgs::From::Messaging}));
}

void JQXFriendCircleViewController::startShare() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    // Kept so that sendShareBtnWithView() can fall back on this sheet when it is called without a
    // view.
    m_shareView = JQXInviteShare::showSheet(this, this);
}

void JQXFriendCircleViewController::sendShareBtnWithView(JQXShareBottomView *view, int index) {
    JQXInviteShare::share(this, view ? view : m_shareView.data(), index);
}

// Builds the reminder panel as three rows of equal height: two switches and the confirm button. On
// a 420 wide screen it is 360 by 240 with rows of 80, so the second switch lies at x 310 and y 80
// + 25 = 105.
QWidget *JQXFriendCircleViewController::creatPopAlertView() {
    const qreal w = ui::Screen::width();
    const qreal width = w - 60;
    const qreal height = width * 2 / 3;
    auto *alert = new ui::View;
    alert->setObjectName(QStringLiteral("reminderView"));
    alert->setBackgroundColor(Qt::white);
    alert->resize(int(width), int(height));
    // The stored settings are copied into pending "1" or "0" values. Taps change only these
    // copies, so closing the panel without confirming stores nothing, and building it again starts
    // from the stored values.
    m_isSelectedVoice = isOn(kVoiceKey) ? QStringLiteral("1") : QStringLiteral("0");
    m_isSelectedShake = isOn(kShockKey) ? QStringLiteral("1") : QStringLiteral("0");
    const qreal rowH = height / 3;
    QPointer<JQXFriendCircleViewController> weak(this);
    // The helper may capture by reference because it runs only inside this method. The button's
    // action outlives the method, so it takes its own copies.
    auto addRow = [&](int i, const QString &text, const QString &pending, const char *name,
                      void (JQXFriendCircleViewController::*action)()) {
        auto *label = new ui::Label(text, alert);
        label->setFont(ui::Font::systemFont(16));
        label->setTextColor(Qt::black);
        label->setFrame(QRectF(20, i * rowH, width / 2, rowH));
        auto *button = new ui::Button(alert);
        button->setObjectName(QLatin1String(name));
        button->setImage(QIcon(resourceImage(toggleImage(pending))));
        button->setFrame(QRectF(width - 20 - 30, i * rowH + (rowH - 30) / 2, 30, 30));
        button->addAction([weak, action] {
            if (weak)
                (weak.data()->*action)();
        });
        auto *line = new ui::View(alert);
        line->setBackgroundColor(Design::hex("#d8d8d8"));
        line->setFrame(QRectF(0, (i + 1) * rowH, width, 0.5));
        return button;
    };
    // The buttons are kept so that toggle() can change their pictures later.
    m_voiceButton = addRow(0, QStringLiteral("声音提醒"), m_isSelectedVoice, "voiceButton",
                           &JQXFriendCircleViewController::voiceButtonClick);
    m_shockButton = addRow(1, QStringLiteral("震动提醒"), m_isSelectedShake, "shockButton",
                           &JQXFriendCircleViewController::shockButtonClick);
    auto *ok = new ui::Button(QStringLiteral("确定"), alert);
    ok->setObjectName(QStringLiteral("reminderOkButton"));
    ok->setTitleColor(Qt::black);
    ok->setFont(ui::Font::boldSystemFont(18));
    ok->setFrame(QRectF(0, 2 * rowH, width, rowH));
    ok->addAction([weak] {
        if (weak)
            weak->popAlertViewClick();
    });
    return alert;
}

HMPopMenu *JQXFriendCircleViewController::showPopAlertView() {
    auto *menu = HMPopMenu::popMenuWithContentView(creatPopAlertView());
    menu->setObjectName(QStringLiteral("reminderPopMenu"));
    m_popAlertView = menu;
    const qreal w = ui::Screen::width();
    // The size repeats the one computed in creatPopAlertView(); the two have to stay equal for the
    // panel to fit its frame.
    menu->showInRect(QRectF(30, ui::Screen::height() / 3.0, w - 60, (w - 60) * 2 / 3));
    return menu;
}

// Each tap flips the pending choice, so a second tap undoes the first.
void JQXFriendCircleViewController::toggle(QString &pending, ui::Button *button) {
    // Anything but "1" turns into "1". The value flips even if the button is already gone; only
    // the picture needs it.
    pending = pending == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    if (button)
        button->setImage(QIcon(resourceImage(toggleImage(pending))));
}

void JQXFriendCircleViewController::voiceButtonClick() {
    toggle(m_isSelectedVoice, m_voiceButton);
}

void JQXFriendCircleViewController::shockButtonClick() {
    toggle(m_isSelectedShake, m_shockButton);
}

// The one place where the pending choices reach the stored settings. "0" is written as "off" and
// "1" as "on", which isOn() turns back into the same choices the next time the panel is built.
void JQXFriendCircleViewController::popAlertViewClick() {
    if (m_popAlertView)
        m_popAlertView->dismiss();
    auto &defaults = platform::UserDefaults::standard();
    defaults.setString(m_isSelectedVoice == QLatin1String("0") ? QStringLiteral("off") : QStringLiteral("on"),
                       kVoiceKey);
    defaults.setString(m_isSelectedShake == QLatin1String("0") ? QStringLiteral("off") : QStringLiteral("on"),
                       kShockKey);
    JQXLoading::JQXToolTipInWindow(QStringLiteral("设置已保存"), view());
}
