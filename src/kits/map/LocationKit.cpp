/*
 * Runs a page's one-shot location through the installed location kit. A new request first drops
 * the one before it, then keeps the id the kit returns, and an answer must match that id to reach
 * the page. Stopping and destruction share one path.
 */
#include "kits/map/LocationKit.h"

#include "kits/Kits.h"

namespace kits {

LocationRequestId LocationKit::nextRequestId() {
    static LocationRequestId next = 0;
    // Counts from 1, which leaves 0 free to mean that no request is pending.
    return ++next;
}

LocationManager::~LocationManager() {
    stopUpdatingLocation();
}

void LocationManager::requestLocationWithReGeocode(bool withReGeocode, LocationCompletion completion) {
    stopUpdatingLocation();
    // The id is known only once requestLocation returns; a kit answers later, never
    // inside the call, so the completion always finds it set.
    auto id = std::make_shared<LocationRequestId>(0);
    auto answer =
        m_life.guard([this, id, completion = std::move(completion)](const std::optional<Location> &location,
                                                                    const std::optional<LocationReGeocode> &reGeocode,
                                                                    const std::optional<LocationError> &error) {
            // If request 7 was replaced by 8, a late answer to 7 finds 8 here and is dropped.
            if (m_request != *id)
                return;
            // Cleared before the completion runs, so a completion that asks again keeps its new
            // id.
            m_request = 0;
            if (completion)
                completion(location, reGeocode, error);
        });
    *id = Kits::instance().location().requestLocation(withReGeocode, std::move(answer));
    m_request = *id;
}

void LocationManager::stopUpdatingLocation() {
    if (!m_request)
        return;
    const LocationRequestId id = m_request;
    m_request = 0;
    Kits::instance().location().cancelLocation(id);
}

bool LocationManager::locationServicesEnabled() {
    return Kits::instance().location().locationServicesEnabled();
}

} // namespace kits
