/*
 * Turns addresses into coordinates, with a table-driven kit, a test double and the object a page
 * holds. A page's search goes to the installed kit, which returns an id at once and answers later
 * through the completion. The ids still waiting are kept on both sides: the page's object cancels
 * its own when it ends, and the local kit cancels its clock timers.
 */
#include "kits/map/SearchKit.h"

#include "kits/Kits.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"

namespace kits {

SearchRequestId SearchKit::nextRequestId() {
    static SearchRequestId next = 0;
    return ++next;
}

// Local

LocalSearchKit::~LocalSearchKit() {
    for (const auto &[id, timer] : m_pending)
        platform::Clock::current().cancel(timer);
}

GeocodeSearchResponse LocalSearchKit::lookUp(const QString &address) {
    GeocodeSearchResponse response;
    const QString wanted = address.trimmed();
    if (wanted.isEmpty())
        return response;
    const QString table = platform::Settings::instance().value(QStringLiteral("map/geocodeAddresses"));
    for (const QString &entry : table.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        // The address must match whole and with its case; an entry without exactly three parts is
        // skipped.
        if (parts.size() != 3 || parts[0].trimmed() != wanted)
            continue;
        bool latOk = false;
        bool lonOk = false;
        const double latitude = parts[1].trimmed().toDouble(&latOk);
        const double longitude = parts[2].trimmed().toDouble(&lonOk);
        // An entry "A|31.2|121.5" yields a place, while "A|95|121.5" is dropped because latitude
        // ends at 90. Repeated entries for one address each add a place, in table order.
        if (latOk && lonOk && qAbs(latitude) <= 90 && qAbs(longitude) <= 180)
            response.geocodes.append(Geocode{wanted, {latitude, longitude}});
    }
    return response;
}

SearchRequestId LocalSearchKit::geocodeSearch(const QString &address, GeocodeCompletion completion) {
    const SearchRequestId id = nextRequestId();
    m_pending[id] = platform::Clock::current().after(
        kLocalKitLatencyMs, m_life.guard([this, id, address, completion = std::move(completion)] {
            // The timer has fired, so its entry goes before the completion runs; a cancel of this
            // id from then on finds nothing.
            m_pending.erase(id);
            if (completion)
                completion(address, lookUp(address));
        }));
    return id;
}

void LocalSearchKit::cancelSearch(SearchRequestId id) {
    const auto it = m_pending.find(id);
    // An id already answered, cancelled or issued by another kit ends here.
    if (it == m_pending.end())
        return;
    platform::Clock::current().cancel(it->second);
    m_pending.erase(it);
}

// Fake

SearchRequestId FakeSearchKit::geocodeSearch(const QString &address, GeocodeCompletion completion) {
    const SearchRequestId id = nextRequestId();
    requests.append(Request{id, address, false, std::move(completion)});
    return id;
}

void FakeSearchKit::cancelSearch(SearchRequestId id) {
    for (Request &r : requests) {
        // The request stays in the list, only marked, so the indexes used by answer() do not
        // shift.
        if (r.id == id)
            r.cancelled = true;
    }
}

void FakeSearchKit::answer(int index, const GeocodeSearchResponse &response) {
    if (index < 0 || index >= requests.size())
        return;
    Request &r = requests[index];
    if (r.cancelled || !r.completion)
        return;
    // Taken out before it is called, so a second answer to the same index stops at the check
    // above.
    const GeocodeCompletion completion = std::move(r.completion);
    r.completion = nullptr;
    completion(r.address, response);
}

// The page's search object

SearchAPI::~SearchAPI() {
    for (SearchRequestId id : std::as_const(m_pending))
        Kits::instance().search().cancelSearch(id);
}

void SearchAPI::geocodeSearch(const QString &address, GeocodeCompletion completion) {
    // The answer is built before the kit has issued the id, so both share this slot, filled when
    // the call returns. Unlike a location request, a new search leaves earlier ones pending.
    auto id = std::make_shared<SearchRequestId>(0);
    auto answer =
        m_life.guard([this, id, completion = std::move(completion)](const QString &a, const GeocodeSearchResponse &r) {
            m_pending.removeOne(*id);
            if (completion)
                completion(a, r);
        });
    *id = Kits::instance().search().geocodeSearch(address, std::move(answer));
    m_pending.append(*id);
}

} // namespace kits
