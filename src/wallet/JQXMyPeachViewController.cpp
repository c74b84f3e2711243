/*
 * Lists the user's peach counts by grade and leads to the sell page. createUI builds the rows with
 * fixed names and prices; the counts arrive through getRequestPeach, which runs each time the page
 * appears or disappears. The sell button sends a check first, and only a successful answer opens
 * the sell page. Both answers come through contentUpdated, which tells them apart by tag. The
 * ordinary count of the last good answer is kept in m_sellableCount and handed to the sell page.
 */
#include "wallet/JQXMyPeachViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "wallet/JQXMyPeachViewModel.h"
#include "wallet/JQXSellMyPeachViewModel.h"
#include "wallet/JQXSellPeachViewController.h"
#include "wallet/JQXWalletRules.h"

namespace {

constexpr qreal kGroupGap = 10;

} // namespace

JQXMyPeachViewController::JQXMyPeachViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyPeachViewController::~JQXMyPeachViewController() = default;

JQXMyPeachViewModel *JQXMyPeachViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXMyPeachViewController::setViewModel(JQXMyPeachViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXMyPeachViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    createUI();
    m_viewModel.bind(this, m_bag, &JQXMyPeachViewController::contentUpdated, &JQXMyPeachViewController::requestFailed);
    // Comes after createUI, which makes the button; it ties the button to the flag of a running
    // sell check.
    Makers::restWhileBusy(m_sellButton, m_viewModel->sellChecking(), m_bag);
}

void JQXMyPeachViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

void JQXMyPeachViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    getRequestPeach();
}

// Asks on the way out too; the answer can still reach the rows if the page stays on the navigation
// stack, under the sell page for example.
void JQXMyPeachViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    getRequestPeach();
}

void JQXMyPeachViewController::configNavigationBar() {
    Makers::configBackBar(this, kTitle, ui::Font::systemFont(20));
}

void JQXMyPeachViewController::createUI() {
    struct RowEntry {
        QPointer<JQXRowsView> *field;
        const char *name;
        const char *icon;
        const char *title;
        const char *price;
        qreal gapAbove;
    };
    const RowEntry rows[] = {
        {&m_norPeach, "norPeachView", "myAccount_pt_pt", "普通蟠桃", "0.01元/枚", 0},
        {&m_hundredPeach, "hundredPeachView", "myAccount_bn_pt", "百年蟠桃", "0.1元/枚", 0},
        {&m_thousandPeach, "thousandPeachView", "myAccount_qn_pt", "千年蟠桃", "1.0元/枚", kGroupGap},
        {&m_tenThousandPeach, "tenThousandPeachView", "myAccount_wn_pt", "万年蟠桃", "10元/枚", 0},
        {&m_freezePeach, "freezePeachView", "myAccount_dj_pt", "冻结蟠桃", "不可出售", kGroupGap},
    };
    const int w = ui::Screen::width();
    const qreal rowHeight = Design::s(55);
    qreal top = Design::kFirstRowTop;
    QPointer<JQXMyPeachViewController> self(this);
    for (const RowEntry &entry : rows) {
        // With a row height of 55, the rows start at 0, 55, 120, 175 and 240 below kFirstRowTop:
        // the third and the fifth have 10 more above them.
        top += entry.gapAbove;
        JQXRowsView *row =
            Makers::makeRow(view(), JQXRowsView::PeachRow, QLatin1String(entry.icon), QString::fromUtf8(entry.title),
                            QRectF(0, top, w, rowHeight), QLatin1String(entry.name));
        row->subTitleLabel()->setText(QString::fromUtf8(entry.price));
        // Every row opens the same notice; the guarded pointer covers a click that comes after the
        // controller is gone.
        row->setViewClick([self](QObject *) {
            if (self)
                self->announcementButtonClick();
        });
        *entry.field = row;
        top += rowHeight;
    }
    m_freezePeach->subTitleLabel()->setTextColor(Design::hex("#ed604f"));

    m_sellButton = JQXAccountForm::greenButton(QStringLiteral("我要卖桃"), 18, 4, view());
    m_sellButton->setObjectName(QStringLiteral("sellButton"));
    m_sellButton->setFrame(QRectF(20, top + 20, w - 40, 47));
    m_sellButton->addAction([self] {
        if (self)
            self->sellPeachButton();
    });
}

void JQXMyPeachViewController::getRequestPeach() {
    if (m_viewModel)
        m_viewModel->requestMyPeachNum(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

void JQXMyPeachViewController::sellPeachButton() {
    // This method is public, so a running check is tested here as well as by the resting button.
    if (!m_viewModel || m_viewModel->sellChecking().value())
        return;
    m_viewModel->requestSellPeach({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

void JQXMyPeachViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    if (tag.toString() == JQXMyPeachViewModel::kMyPeach) {
        // Filled whenever this tag arrives, because the view model stores the answer before it
        // signals.
        const JQXMyPeachModel &answer = *m_viewModel->peachModel();
        // A refusal leaves the rows and m_sellableCount at the last good answer.
        if (!answer.isSuccess()) {
            JQXLoading::JQXToolTipInWindow(answer.message, view());
            return;
        }
        const std::pair<JQXRowsView *, QString> counts[] = {
            {m_norPeach, answer.peachNum},           {m_hundredPeach, answer.hundredPeach},
            {m_thousandPeach, answer.thousandPeach}, {m_tenThousandPeach, answer.tenthousandPeach},
            {m_freezePeach, answer.frozenPeach},
        };
        for (const auto &[row, count] : counts)
            row->rightTitleLabel()->setText(JQXWalletRules::peachCountText(count));
        m_sellableCount = JQXWalletRules::peachCountText(answer.peachNum);
        return;
    }
    // Any other tag is taken as the sell check's, so a new tag in the view model needs its own
    // branch before this.
    const JQXSellPeachModel &check = *m_viewModel->sellModel();
    if (!check.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(check.message, view());
        return;
    }
    openSellPage();
}

void JQXMyPeachViewController::openSellPage() {
    ui::NavigationController *nav = navigationController();
    // Tested before anything is created, so no page is left without an owner.
    if (!nav)
        return;
    auto *page = new JQXSellPeachViewController;
    page->setViewModel(new JQXSellMyPeachViewModel);
    // Set before the push, since the sell page reads the count when it builds its view; "0" is
    // used until a good answer has come.
    page->setPeachCount(m_sellableCount.isEmpty() ? QStringLiteral("0") : m_sellableCount);
    nav->pushViewController(page, true);
}

void JQXMyPeachViewController::announcementButtonClick() {
    auto *notice = new JQXMyInfoHTML5ViewController;
    // The two are joined as they are, and kNoticePath has no leading slash, so the host has to end
    // in one.
    notice->setUrlString(platform::Settings::instance().communityHost() + kNoticePath);
    notice->setTitleString(kNoticeTitle);
    Makers::pushHidingTabBar(this, notice);
}

void JQXMyPeachViewController::showLoginView() {
    presentLoginGate(this);
}
