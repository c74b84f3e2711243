/*
 * Free functions behind the pages' city choice, navigation bar, labels, tips and visible height.
 * They keep no state: the city is read from the user defaults on every call, and the rest work on
 * the page, view or answer they are given. For a list answer, tipUnreadableList and tipRefusal
 * complement each other: the first leaves a readable refusal to the second.
 */
#include "classifieds/ClassifiedsUi.h"

#include "core/net/BaseModel.h"
#include "core/net/ClientMapping.h"
#include "core/net/Failure.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace classifieds {

QString storedCity() {
    return platform::UserDefaults::standard().stringForKey(kCityKey).trimmed();
}

// storedCity trims, so a stored value of nothing but spaces also falls back to the default.
QString requestCity() {
    const QString city = storedCity();
    return city.isEmpty() ? kDefaultCity : city;
}

void configNavgationBar(ui::ViewController *page, const QString &title, bool boldTitle, std::function<void()> back) {
    ui::NavigationItem *item = page->navigationItem();
    item->setTitle(title);
    item->setLeftBarButtonItem(ui::BarButtonItem::withImage(QIcon(resourceImage(QStringLiteral("jqx_return_press"))),
                                                            std::move(back), QStringLiteral("backButton")));
    // A page outside a navigation controller gets its title and button but no colour or font.
    // Those two belong to the controller's bar, not to the page's item, so they stay until
    // something sets them again.
    if (ui::NavigationController *nav = page->navigationController()) {
        nav->navigationBar()->setTitleColor(Qt::white);
        nav->navigationBar()->setTitleFont(boldTitle ? ui::Font::boldSystemFont(20) : ui::Font::systemFont(20));
    }
}

ui::Label *label(QWidget *parent, const QString &text, qreal fontSize, const QColor &color, bool bold) {
    auto *l = new ui::Label(text, parent);
    l->setFont(bold ? ui::Font::boldSystemFont(fontSize) : ui::Font::systemFont(fontSize));
    l->setTextColor(color);
    return l;
}

bool tipRefusal(const SuccessBaseModel &answer, QWidget *view) {
    if (answer.isSuccess())
        return false;
    tipMessage(answer, view);
    return true;
}

void tipMessage(const SuccessBaseModel &answer, QWidget *view) {
    JQXLoading::JQXToolTipInWindow(answer.message.isEmpty() ? Failure::kNetworkTip : answer.message, view);
}

void tipFailure(QWidget *view) {
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view);
}

// False means the caller goes on: either a mapped refusal or a success with a list. An answer that
// was not mapped gets the network tip whatever its code.
bool tipUnreadableList(const SuccessBaseModel &answer, QWidget *view) {
    if (answer.mapped && (!answer.isSuccess() || mapping::isListPayload(answer.resultCode)))
        return false;
    tipFailure(view);
    return true;
}

// Each step up adds the widget's offset and keeps the tightest limit. A widget 568 high at y 64 in
// a page 568 high gives 504; with that page at y 0 in a pager 519 high, it gives 455. A widget
// wholly below the cut gives 0.
qreal visibleBottom(const QWidget *widget) {
    int bottom = widget->height();
    int top = 0; // of `widget` in the ancestor's coordinates
    for (const QWidget *w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        top += w->y();
        bottom = std::min(bottom, w->parentWidget()->height() - top);
    }
    return std::max(0, bottom);
}

} // namespace classifieds
