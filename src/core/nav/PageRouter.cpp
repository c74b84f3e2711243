/*
 * Holds the untemplated part of the page registry: the single instance, the listing, and the
 * handling of pages that cannot be made or shown.
 */
#include "core/nav/PageRouter.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/NavigationController.h"

namespace nav {

PageRouter &PageRouter::shared() {
    static PageRouter router;
    return router;
}

QStringList PageRouter::installed() const {
    QStringList names;
    for (auto it = m_factories.cbegin(); it != m_factories.cend(); ++it)
        names << QString::fromLatin1(it.key());
    // QHash has no fixed order, so sorting makes the list the same from run to run.
    names.sort();
    return names;
}

void PageRouter::clear() {
    m_factories.clear();
}

ui::ViewController *PageRouter::missing(const char *name) {
    qCDebug(lcUi) << "no page installed for" << name;
    return nullptr;
}

void pushPage(ui::NavigationController *navigation, ui::ViewController *page, bool animated) {
    if (!page)
        return;
    if (!navigation) {
        // The caller has handed the page over, so without a stack to take it, it would leak.
        delete page;
        return;
    }
    navigation->pushViewController(page, animated);
}

} // namespace nav
