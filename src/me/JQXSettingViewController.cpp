/*
 * Lists one or two switches whose states live in the user defaults as text. The type picks the
 * keys, each key becomes a row, and a row reads its key once when built and writes it on each
 * change, so there is no save step. The type is read in viewDidLoad(), which means setType() has
 * to come before the view loads; a later change adds or removes no row.
 */
#include "me/JQXSettingViewController.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace {
// The stored form is text, not a boolean. Anything but exactly "on" shows the switch as off.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");
} // namespace

JQXSettingViewController::JQXSettingViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setTitle(QStringLiteral("设置"));
    setHidesBottomBarWhenPushed(true);
}

QStringList JQXSettingViewController::keysForType(const QString &type) {
    if (type == QLatin1String("1"))
        return {QStringLiteral("Sound")};
    // Any other type lands here, the empty default included.
    return {QStringLiteral("Voice"), QStringLiteral("Shock")};
}

void JQXSettingViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    if (ui::NavigationController *nav = navigationController()) {
        nav->navigationBar()->setTitleFont(ui::Font::boldSystemFont(20));
        nav->navigationBar()->setTitleColor(Qt::white);
    }
    view()->setBackgroundColor(Design::hex("#f0f0f0"));
    const QStringList keys = keysForType(m_type);
    addRow(0, QStringLiteral("声音提醒"), keys[0]);
    if (keys.size() > 1)
        addRow(1, QStringLiteral("震动提醒"), keys[1]);
}

void JQXSettingViewController::viewWillAppear(bool animated) {
    // The base puts its back item on the page.
    JQXIMRootViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void JQXSettingViewController::addRow(int index, const QString &title, const QString &key) {
    const qreal w = ui::Screen::width();
    const qreal height = Design::s(50);
    auto *band = new ui::View(view());
    band->setBackgroundColor(Qt::white);
    // The extra 1 leaves a thin gap where the grey page shows as a divider: with a height of 50
    // the rows start at 20 and 71.
    band->setFrame(QRectF(0, 20 + index * (height + 1), w, height));
    auto *label = new ui::Label(title, band);
    label->setFont(ui::Font::systemFont(16));
    label->setFrame(QRectF(15, (height - Design::s(30)) / 2, w / 2, Design::s(30)));
    auto *toggle = new ui::Switch(band);
    toggle->setObjectName(key + QStringLiteral("Switch"));
    toggle->setTag(index + 1);
    toggle->setOnTintColor(Design::hex("#09ba07"));
    toggle->setFrame(QRectF(w - 20 - 51, (height - 31) / 2, 51, 31));
    QPointer<ui::Switch> weak(toggle);
    // The key is copied into the closure because the parameter is gone by the time the user moves
    // the switch.
    toggle->addAction(
        [weak, key] {
            if (weak)
                platform::UserDefaults::standard().setString(weak->isOn() ? kOn : kOff, key);
        },
        ui::Control::Event::ValueChanged);
    // Setting it from the store writes nothing back.
    toggle->setOn(platform::UserDefaults::standard().stringForKey(key) == kOn);
}
