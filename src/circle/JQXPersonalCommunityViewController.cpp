/*
 * Shows one person's posts under a header filled from the values the opener passed in. Those
 * values must be set before the view loads, as viewDidLoad picks the header and back item from
 * them and creatHeardView copies them into labels. Each appearance sets the bar's look, and
 * leaving restores it. The header's request changes no label; its answer only reports a refusal. A
 * shared session flag decides whether a return to the page reloads the list.
 */
#include "circle/JQXPersonalCommunityViewController.h"

#include "circle/CirclePages.h"
#include "community/JQXCommunitClient.h"
#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QIcon>

JQXPersonalCommunityViewController::JQXPersonalCommunityViewController(QObject *parent)
    : JQXTimelineViewController(parent) {
    setTitle(QStringLiteral("空间"));
}

JQXPersonalCommunityViewController::~JQXPersonalCommunityViewController() {
    m_barLook.restore();
}

// Stars the characters at index 3 to 6 and keeps the length: "ABCDEFGHIJK" becomes "ABC****HIJK",
// "ABCDE" becomes "ABC**". Texts of up to three characters come back unchanged, since the loop
// stops at the text's end.
QString JQXPersonalCommunityViewController::maskedAccount(const QString &accountId) {
    QString masked = accountId;
    for (qsizetype i = 3; i < std::min<qsizetype>(7, masked.size()); ++i)
        masked[i] = QLatin1Char('*');
    return masked;
}

// Both texts are escaped because they go into markup: a count of "<5" is shown as written and not
// read as a tag. The two-argument arg fills both places at once, so a "%2" inside the word is not
// replaced.
QString JQXPersonalCommunityViewController::countHtml(const QString &word, const QString &count) {
    return QStringLiteral("<span style=\"color:#586b95\">%1</span>&nbsp;&nbsp;%2")
        .arg(word.toHtmlEscaped(), count.toHtmlEscaped());
}

void JQXPersonalCommunityViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // With mark "1" the page has no header, and viewWillAppear then skips the header's request
    // too.
    if (m_mark != QLatin1String("1"))
        creatHeardView();
    if (m_navColor == QLatin1String("2"))
        setLeftNavButtonItem();
    else
        setupNavgationBar();
    setupTimeline();
}

void JQXPersonalCommunityViewController::viewDidLayoutSubviews() {
    if (!m_tableView)
        return;
    // Without a header the list starts one gap below the top. The height is held at 0 or more: a
    // top of 140 in a view 100 high would otherwise give -40.
    const qreal top = (m_heardView ? m_heardView->frame().bottom() : 0) + Design::s(20);
    m_tableView->setFrame(QRectF(0, top, view()->width(), std::max<qreal>(0, view()->height() - top)));
}

void JQXPersonalCommunityViewController::setupNavgationBar() {
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
}

void JQXPersonalCommunityViewController::setLeftNavButtonItem() {
    navigationItem()->setLeftBarButtonItem(Makers::returnItem(this));
}

void JQXPersonalCommunityViewController::creatHeardView() {
    const qreal w = ui::Screen::width();
    m_heardView = new ui::View(view());
    m_heardView->setObjectName(QStringLiteral("spaceHeaderView"));
    m_heardView->setBackgroundColor(Qt::white);
    m_heardView->setFrame(QRectF(0, 0, w, Design::s(120)));
    auto *top = new ui::View(m_heardView);
    top->setBackgroundColor(Design::hex("#dedede"));
    top->setFrame(QRectF(0, 0, w, 1));
    // The rest of the header is measured from this frame. Unscaled it spans 10 to 70 across and 11
    // to 71 down, so the texts start at x 85.
    const QRectF avatarFrame(Design::s(10), 1 + Design::s(10), Design::s(60), Design::s(60));
    auto *avatar = new ui::ImageView(m_heardView);
    avatar->setObjectName(QStringLiteral("avatarImageView"));
    avatar->setCornerRadius(Design::s(5));
    avatar->setFrame(avatarFrame);
    avatar->setImageUrl(Design::imageUrl(m_imageUrl), avatarPlaceholder());
    const qreal textX = avatarFrame.right() + 15;
    auto *name = new ui::Label(m_nickName, m_heardView);
    name->setObjectName(QStringLiteral("nickNameLabel"));
    QFont bold = ui::Font::systemFont(16);
    bold.setBold(true);
    name->setFont(bold);
    name->setTextColor(m_type == QLatin1String("110") ? Design::hex("#ed604f") : Design::hex("#000000"));
    name->setFrame(QRectF(textX, avatarFrame.top() + Design::s(10), w - Design::s(20) - textX, Design::s(16)));
    Makers::fitLineHeight(name);
    // Only the label gets the masked text; m_accountId stays whole for addFriend.
    auto *account = new ui::Label(QStringLiteral("账号： %1").arg(maskedAccount(m_accountId)), m_heardView);
    account->setObjectName(QStringLiteral("accountLabel"));
    account->setFont(ui::Font::systemFont(13));
    account->setTextColor(Design::hex("#888888"));
    // Tall enough for its line; its bottom sits 5 above the avatar's.
    const qreal accountHeight = std::max<qreal>(Design::s(5), 16);
    account->setFrame(
        QRectF(textX, avatarFrame.bottom() - Design::s(5) - accountHeight, w - Design::s(20) - textX, accountHeight));
    auto *line = new ui::View(m_heardView);
    line->setBackgroundColor(Design::hex("#dedede"));
    // Unscaled the line lies at 81, which leaves the counts the strip from 82 to 120. The gap of
    // 10 is not scaled, so the strip's height is worked out from the line and not fixed.
    const qreal lineY = avatarFrame.bottom() + 10;
    line->setFrame(QRectF(0, lineY, w, 1));
    const std::pair<QString, QString> counts[] = {{QStringLiteral("人脉"), m_friendCount},
                                                  {QStringLiteral("发帖"), m_topicCount},
                                                  {QStringLiteral("收桃"), m_peachCount}};
    const char *names[] = {"friendCountLabel", "topicCountLabel", "peachCountLabel"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new ui::Label(m_heardView);
        label->setObjectName(QLatin1String(names[i]));
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(Design::hex("#353535"));
        label->setTextAlignment(Qt::AlignCenter);
        label->setAttributedText(countHtml(counts[i].first, counts[i].second));
        // Three equal cells: on a width of 375 they start at 0, 125 and 250.
        label->setFrame(QRectF(w / 3 * i, lineY + 1, w / 3, Design::s(120) - lineY - 1));
    }
    // Covers the third cell exactly. It is made after the labels and so lies above them and takes
    // the clicks on the peach count.
    auto *peaches = new ui::Button(m_heardView);
    peaches->setObjectName(QStringLiteral("peachRecordsButton"));
    peaches->setFrame(QRectF(w / 3 * 2, lineY + 1, w / 3, Design::s(120) - lineY - 1));
    QPointer<JQXPersonalCommunityViewController> self(this);
    peaches->addAction([self] {
        if (self)
            self->goFlowerdetailVc();
    });
}

void JQXPersonalCommunityViewController::viewWillAppear(bool animated) {
    JQXTimelineViewController::viewWillAppear(animated);
    if (auto *nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        // The dark variant writes its title in white: on the tint the opener left when
        // that is dark, else on the circle's dark bar, so that the title stays readable.
        const bool dark = m_navColor == QLatin1String("2");
        // The tint is read before apply, which may change the bar, so that the opener's colour can
        // be put back below.
        const QColor tint = nav->navigationBar()->barTintColor();
        m_barLook.apply(nav, !dark);
        // A tint of #37363b has lightness 56 and is kept; white has 255 and gives way to the
        // circle's dark bar. An invalid colour, which means no tint was set, takes the dark bar as
        // well.
        if (dark && tint.isValid() && tint.lightness() < 128)
            nav->navigationBar()->setBarTintColor(tint);
        else if (dark)
            CirclePages::darkenBar(nav);
    }
    if (m_mark != QLatin1String("1"))
        requestPersonalCommunityInfo();
    // Back from the photo browser the list stays where it was; the first showing loads
    // whatever a browser closed on another page left behind.
    if (!m_hasAppeared || !JQXUserInfoManagerShared::sharedInstance().isDismiss()) {
        loadCommunitInfoList();
        view()->setBackgroundColor(Design::hex("#f1f0f6"));
    }
    m_hasAppeared = true;
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
    JQXUserInfoManagerShared::CellAutoLayout();
}

void JQXPersonalCommunityViewController::viewWillDisappear(bool animated) {
    JQXTimelineViewController::viewWillDisappear(animated);
    m_barLook.restore();
}

void JQXPersonalCommunityViewController::loadCommunitInfoList() {
    // The service is told whose space it is: type 1 if the uid is the session's own, 2 for another
    // person.
    const bool own = m_uid == JQXUserInfoManagerShared::sharedInstance().readUid();
    m_viewModel->requestPersonalCommunitInfoList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("uid"), m_uid},
         {QStringLiteral("pageSize"), QString::number(kPageSize)},
         {QStringLiteral("pageNumber"), 1},
         {QStringLiteral("type"), own ? 1 : 2}});
}

// Asks by uid alone, without a token; the answer is handled in otherAnswer under the kPersonal
// tag.
void JQXPersonalCommunityViewController::requestPersonalCommunityInfo() {
    m_viewModel->requestPersonalInfo({{QStringLiteral("uid"), m_uid}});
}

void JQXPersonalCommunityViewController::otherAnswer(const QString &tag) {
    // Answers under other tags are not this page's to handle.
    if (tag != JQXCommunityInfoViewModel::kPersonal)
        return;
    // The header keeps the opener's counts; only a refusal speaks.
    const JQXPersonalModel &answer = m_viewModel->personalInfoModel();
    if (!answer.isSuccess())
        tip(answer.message);
}

// The records are opened for the person shown, not for the logged-in user. Type 2 is used for the
// received list and the peach button, type 1 for the sent list.
void JQXPersonalCommunityViewController::pushFlowerRecords(int type) {
    if (!navigationController())
        return;
    nav::pushPage(navigationController(), nav::makePage(pages::FlowerRecords, type, m_uid));
}

void JQXPersonalCommunityViewController::goFlowerdetailVc() {
    pushFlowerRecords(2);
}

void JQXPersonalCommunityViewController::intoGetFlowerlist() {
    pushFlowerRecords(2);
}

void JQXPersonalCommunityViewController::intoSendFlowerlist() {
    pushFlowerRecords(1);
}

void JQXPersonalCommunityViewController::addFriend() {
    // The class name is needed: this class's own addFriend hides the base version that takes an
    // account id.
    JQXTimelineViewController::addFriend(m_accountId);
}

void JQXPersonalCommunityViewController::gotoIntroduce() {
    if (!navigationController())
        return;
    auto *page = new JQXMyInfoHTML5ViewController;
    page->setHidesBottomBarWhenPushed(true);
    // Address and title are set before the push, so the page has them when its view loads.
    page->setUrlString(JQXCommunitClient::urlFor("public/getscore"));
    page->setTitleString(QStringLiteral("等级规则"));
    navigationController()->pushViewController(page, true);
}
