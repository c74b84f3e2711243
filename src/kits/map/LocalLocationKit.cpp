/*
 * Answers location requests from the device's configured place after a fixed delay. Each request
 * is a timer in m_pending, keyed by its id; the timer's closure removes the entry, builds the
 * answer and calls the completion. Cancelling removes both timer and entry, so a cancelled request
 * gets no answer at all.
 */
#include "kits/map/LocalLocationKit.h"

#include "platform/foundation/Logging.h"

namespace kits {

// Depends on its arguments alone. Disabled services are tested first, so they decide the message
// even when a place is known.
LocationAnswer localLocationAnswer(bool servicesEnabled, const std::optional<device::Place> &place,
                                   bool withReGeocode) {
    if (!servicesEnabled)
        return {std::nullopt, std::nullopt,
                LocationError{kLocationErrorLocateFailed, QStringLiteral("定位服务未开启")}};
    if (!place)
        return {std::nullopt, std::nullopt, LocationError{kLocationErrorLocateFailed, QStringLiteral("定位失败")}};
    LocationAnswer answer;
    answer.location = Location{{place->latitude, place->longitude}, 0};
    // Missing names are no error for a caller who did not ask for them.
    if (!withReGeocode)
        return answer;
    // If names are missing, the answer carries both a location and an error, so an error does not
    // imply that there is no location.
    if (place->hasNames())
        answer.reGeocode = LocationReGeocode{place->province, place->city, place->district};
    else
        answer.error = LocationError{kLocationErrorReGeocodeFailed, QStringLiteral("地址解析失败")};
    return answer;
}

LocalLocationKit::~LocalLocationKit() {
    // The timers belong to the shared clock and would otherwise remain there after this object.
    for (const auto &[id, timer] : m_pending)
        platform::Clock::current().cancel(timer);
}

bool LocalLocationKit::locationServicesEnabled() const {
    return device::Location::servicesEnabled();
}

LocationRequestId LocalLocationKit::requestLocation(bool withReGeocode, LocationCompletion completion) {
    const LocationRequestId id = nextRequestId();
    // The device is asked when the answer is due, as a receiver takes its time.
    m_pending[id] = platform::Clock::current().after(
        kLocalKitLatencyMs, m_life.guard([this, id, withReGeocode, completion = std::move(completion)] {
            // Removed before the completion runs, so the completion sees this request as done and
            // cancelling it there has no effect.
            m_pending.erase(id);
            const LocationAnswer a = localLocationAnswer(device::Location::servicesEnabled(),
                                                         device::Location::currentPlace(), withReGeocode);
            if (a.error)
                qCDebug(lcKits) << "location: error" << a.error->code;
            if (completion)
                completion(a.location, a.reGeocode, a.error);
        }));
    return id;
}

void LocalLocationKit::cancelLocation(LocationRequestId id) {
    const auto it = m_pending.find(id);
    // An unknown, answered or already cancelled id is ignored.
    if (it == m_pending.end())
        return;
    platform::Clock::current().cancel(it->second);
    m_pending.erase(it);
}

} // namespace kits
