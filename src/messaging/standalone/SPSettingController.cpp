#include "messaging/standalone/SPSettingController.h"

#include "kits/Kits.h"
#include "kits/im/ui/IMWebViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPSectionTitleView.h"
#include "messaging/SPUtil.h"
#include "messaging/standalone/SPBlackListViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {

std::function<void()> s_quit;

const QList<std::pair<QString, int>> &environments() {
    static const QList<std::pair<QString, int>> list{{QStringLiteral("测试环境"), 3},
                                                     {QStringLiteral("开发环境"), 4},
                                                     {QStringLiteral("预发环境"), 2},
                                                     {QStringLiteral("线上环境"), 1},
                                                     {QStringLiteral("沙箱环境"), 5}};
    return list;
}

QString setting(const char *key, const char *fallback) {
    return platform::Settings::instance().value(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

} // namespace

SPSettingController::SPSettingController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("更多"));
}

void SPSettingController::setQuitForTesting(std::function<void()> quit) {
    s_quit = std::move(quit);
}

QList<SPSettingItem> SPSettingController::arraySectionSetting() {
    return {SPSettingItem::initWithTitle(QStringLiteral("黑名单"), &SPSettingController::actionBlackList)};
}

QList<SPSettingItem> SPSettingController::arraySectionAbout() {
    return {SPSettingItem::initWithTitle(QStringLiteral("联系我们"), &SPSettingController::actionContactUs),
            SPSettingItem::initWithTitle(QStringLiteral("功能介绍"), &SPSettingController::actionIntro),
            SPSettingItem::initWithTitle(QStringLiteral("反馈"), &SPSettingController::actionFeedback),
            SPSettingItem::initWithTitle(QStringLiteral("关于"), &SPSettingController::actionAbout)};
}

QList<SPSettingItem> SPSettingController::arraySectionLogout() {
    return {SPSettingItem::initWithTitle(QStringLiteral("注销"), &SPSettingController::actionLogout)};
}

QList<QList<SPSettingItem>> SPSettingController::arraySections() const {
    return {arraySectionSetting(), arraySectionAbout(), arraySectionLogout()};
}

QString SPSettingController::footerText() {
    const QLocale en(QStringLiteral("en_US"));
    const QDateTime built =
        en.toDateTime(QStringLiteral(__DATE__ " " __TIME__).simplified(), QStringLiteral("MMM d yyyy HH:mm:ss"));
    return QStringLiteral("Demo:%1 %2-Core:%3-Kit:%4")
        .arg(platform::Settings::instance().value(QStringLiteral("app/buildVersion")),
             QLocale(QStringLiteral("zh_CN")).toString(built, QStringLiteral("MMddHHmm")),
             kits::IMKit::coreCompileDate(), kits::IMKit::kitCompileDate());
}

void SPSettingController::viewDidLoad() {
    m_table = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("settingsTableView"));
    m_table->setSeparatorColor(Qt::transparent);
    m_table->setGeometry(view()->rect());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void SPSettingController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (m_table && m_table->indexPathForSelectedRow())
        m_table->deselectRow(*m_table->indexPathForSelectedRow(), true);
    SPKitFacade::sharedInstance().exampleGetFeedbackUnreadCount(false, this);
}

ui::TableViewCell *SPSettingController::cellForRow(ui::TableView *, const ui::IndexPath &path) {
    auto *cell = new ui::TableViewCell(ui::TableViewCell::Style::Default, QStringLiteral("SettingCell"));
    cell->setBackgroundColor(Qt::white);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    auto *label = new ui::Label(arraySections().value(path.section).value(path.row).itemTitle, cell->contentView());
    label->setObjectName(QStringLiteral("settingTitleLabel"));
    label->setGeometry(14, 0, ui::Screen::width() - 14, 50);
    const int rows = numberOfRows(nullptr, path.section);
    const QColor line(223, 223, 223);
    if (path.row == 0) {
        auto *top = new ui::View(cell);
        top->setObjectName(QStringLiteral("topLine"));
        top->setBackgroundColor(line);
        top->setFrame(QRectF(0, 0, ui::Screen::width(), 0.5));
    }
    auto *bottom = new ui::View(cell);
    bottom->setObjectName(QStringLiteral("bottomLine"));
    bottom->setBackgroundColor(line);
    const qreal left = path.row == rows - 1 ? 0 : 14;
    bottom->setFrame(QRectF(left, 49.5, ui::Screen::width() - left, 0.5));
    return cell;
}

QWidget *SPSettingController::viewForFooter(ui::TableView *table, int section) {
    const QString title = titleForFooter(table, section);
    if (title.isEmpty())
        return nullptr;
    return new SPSectionTitleView(title, QColor(0x80, 0x80, 0x80), 28);
}

void SPSettingController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path, true);
    const SPSettingItem item = arraySections().value(path.section).value(path.row);
    if (item.itemSelector)
        (this->*item.itemSelector)();
}

void SPSettingController::actionBlackList() {
    if (navigationController())
        navigationController()->pushViewController(new SPBlackListViewController, true);
}

void SPSettingController::actionContactUs() {
    SPKitFacade::sharedInstance().exampleOpenEServiceConversationWithPersonId(SPUtil::customerServicePersonId(),
                                                                              navigationController());
}

void SPSettingController::actionIntro() {
    auto *web =
        new kits::IMWebViewController(QUrl(setting("messaging/introUrl", "https://www.yunduoli.com/im/intro.html")),
                                      SPKitFacade::sharedInstance().imKitObject());
    web->setHidesBottomBarWhenPushed(true);
    web->setTitle(QStringLiteral("功能介绍"));
    if (navigationController())
        navigationController()->pushViewController(web, true);
    else
        delete web;
}

void SPSettingController::actionFeedback() {
    SPKitFacade::sharedInstance().exampleOpenFeedbackViewController(false, this);
}

void SPSettingController::actionAbout() {
    auto *web =
        new kits::IMWebViewController(QUrl(setting("messaging/aboutUrl", "https://www.yunduoli.com/im/about.html")),
                                      SPKitFacade::sharedInstance().imKitObject());
    web->setHidesBottomBarWhenPushed(true);
    auto *title = new ui::Button(QStringLiteral("关于"));
    title->setObjectName(QStringLiteral("aboutTitleButton"));
    QPointer<SPSettingController> self(this);
    title->addAction([self] {
        if (self)
            self->actionSwitchEnvironment();
    });
    web->navigationItem()->setTitleView(title);
    if (navigationController())
        navigationController()->pushViewController(web, true);
    else
        delete web;
}

void SPSettingController::actionSwitchEnvironment() {
    auto *sheet =
        new ui::AlertController(QStringLiteral("切换环境"), QString(), ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("environmentSheet"));
    for (const auto &[title, number] : environments()) {
        const int environment = number;
        sheet->addAction(title, ui::AlertController::ActionStyle::Default, [environment] {
            kits::IMService &im = kits::Kits::instance().im();
            im.setEnvironment(environment);
            // The choice is kept before the program ends, so the next start uses it.
            setLastEnvironment(im.currentEnvironment());
            if (s_quit)
                s_quit();
            else
                QCoreApplication::quit();
        });
    }
    // "取消" changes nothing and keeps the program running.
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(tabBarController() ? static_cast<ui::ViewController *>(tabBarController()) : this);
}

void SPSettingController::setLastEnvironment(int environment) {
    platform::UserDefaults::standard().setObject(environment, QStringLiteral("lastEnvironment"));
}

void SPSettingController::actionLogout() {
    auto *sheet = new ui::AlertController(QStringLiteral("退出后您将收不到新消息，是否确认退出?"), QString(),
                                          ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("logoutSheet"));
    sheet->addAction(QStringLiteral("退出当前帐号"), ui::AlertController::ActionStyle::Destructive,
                     [] { SPKitFacade::sharedInstance().callThisBeforeISVAccountLogout(); });
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(tabBarController() ? static_cast<ui::ViewController *>(tabBarController()) : this);
}
