#include "posts/JQXPostPages.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "community/JQXCommunityPages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/ResourceImage.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QPlainTextEdit>

QColor JQXPostPages::hex(const char *text) {
    return CommUtls::colorWithHexString(QLatin1String(text));
}

qreal JQXPostPages::S(qreal design) {
    return ui::Screen::scaledY(design);
}

QString JQXPostPages::token() {
    return JQXUserInfoManagerShared::sharedInstance().readToken();
}

bool JQXPostPages::isLoggedIn() {
    return JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin();
}

void JQXPostPages::showLoginView(ui::ViewController *from) {
    JQXCommunityPages::showLoginView(from);
}

void JQXPostPages::tip(const QString &text, QWidget *view) {
    JQXCommunityPages::tip(text, view);
}

void JQXPostPages::setPlaceholder(ui::TextView *box, const QString &text, const QColor &color) {
    box->setPlaceholder(text);
    QPalette palette = box->textEdit()->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    box->textEdit()->setPalette(palette);
}

void JQXPostPages::alert(ui::ViewController *from, const QString &title, const QString &message) {
    auto *alert = new ui::AlertController(title, message);
    alert->addAction(QStringLiteral("确定"));
    alert->present(from);
}

ui::BarButtonItem JQXPostPages::returnItem(ui::ViewController *page) {
    QPointer<ui::ViewController> weak(page);
    return ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("jqx_return"))),
        [weak] {
            if (weak && weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        QStringLiteral("backButton"));
}

ui::BarButtonItem JQXPostPages::backItem(ui::ViewController *page) {
    return JQXCommunityPages::backItem(page);
}

void JQXBarLook::apply(ui::NavigationController *navigation, bool light) {
    // The white title needs a coloured bar under it.
    apply(navigation, light ? QColor(Qt::white) : JQXPostPages::hex("#09ba07"),
          light ? QColor(Qt::black) : QColor(Qt::white));
}

void JQXBarLook::apply(ui::NavigationController *navigation, const QColor &tint, const QColor &title) {
    restore();
    if (!navigation)
        return;
    ui::NavigationBar *bar = navigation->navigationBar();
    m_navigation = navigation;
    m_tint = bar->barTintColor();
    m_title = bar->titleLabel() ? bar->titleLabel()->textColor() : QColor(Qt::black);
    m_font = bar->titleLabel() ? bar->titleLabel()->font() : QFont();
    m_applied = true;
    bar->setBarTintColor(tint);
    bar->setTitleColor(title);
    bar->setTitleFont(ui::Font::systemFont(20));
}

void JQXBarLook::restore() {
    if (!m_applied)
        return;
    m_applied = false;
    if (!m_navigation)
        return;
    ui::NavigationBar *bar = m_navigation->navigationBar();
    bar->setBarTintColor(m_tint);
    bar->setTitleColor(m_title);
    bar->setTitleFont(m_font);
}

JQXPostsPage::JQXPostsPage(const QString &title, QObject *parent) : ui::ViewController(parent) {
    setTitle(title);
    setHidesBottomBarWhenPushed(true);
}

JQXPostsPage::~JQXPostsPage() {
    m_barLook.restore();
}

void JQXPostsPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto *nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        m_barLook.apply(nav, lightBar());
    }
}

void JQXPostsPage::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_barLook.restore();
}

void JQXPostsPage::popLater(qint64 ms) {
    QPointer<JQXPostsPage> self(this);
    m_popTimer.after(ms, [self] {
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
    });
}
