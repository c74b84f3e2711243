#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <any>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

namespace nav {

// A page another feature may open, named once and typed by what its factory takes.
// The owning feature registers the factory; the others only know the id.
template <typename... Args> struct PageId { const char *name; };

// Page ids to factories. Each feature adds its own pages in its install function,
// which the shell calls at start-up (and a test calls for the features it opens).
class PageRouter {
public:
    template <typename... Args> using Factory = std::function<ui::ViewController *(Args...)>;

    static PageRouter &shared();

    template <typename... Args> void add(PageId<Args...> id, std::type_identity_t<Factory<Args...>> factory) {
        m_factories.insert(QByteArray(id.name), std::any(std::move(factory)));
    }

    // The page, or null when its feature did not install it (or took other arguments).
    template <typename... Args, typename... Given> ui::ViewController *make(PageId<Args...> id, Given &&...args) const {
        const auto it = m_factories.constFind(QByteArray::fromRawData(id.name, qstrlen(id.name)));
        if (it == m_factories.cend())
            return missing(id.name);
        const auto *factory = std::any_cast<Factory<Args...>>(&*it);
        if (!factory || !*factory)
            return missing(id.name);
        return (*factory)(std::forward<Given>(args)...);
    }

    template <typename... Args> bool has(PageId<Args...> id) const { return m_factories.contains(QByteArray(id.name)); }

    template <typename... Args> void remove(PageId<Args...> id) { m_factories.remove(QByteArray(id.name)); }

    QStringList installed() const;
    void clear();

private:
    static ui::ViewController *missing(const char *name);
    QHash<QByteArray, std::any> m_factories;
};

// Shorthands for the one router.
template <typename... Args>
void addPage(PageId<Args...> id, std::type_identity_t<PageRouter::Factory<Args...>> factory) {
    PageRouter::shared().add(id, std::move(factory));
}

template <typename... Args, typename... Given> ui::ViewController *makePage(PageId<Args...> id, Given &&...args) {
    return PageRouter::shared().make(id, std::forward<Given>(args)...);
}

// Pushes a page the router made; a missing page is skipped, a page without a stack to
// go on is deleted.
void pushPage(ui::NavigationController *navigation, ui::ViewController *page, bool animated = true);

} // namespace nav
