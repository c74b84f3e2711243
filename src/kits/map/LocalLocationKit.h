#pragma once

#include "kits/map/LocationKit.h"
#include "platform/device/Location.h"
#include "platform/foundation/Clock.h"

#include <map>

namespace kits {

// The answer the local kit gives for what the device found (none: locating failed).
LocationAnswer localLocationAnswer(bool servicesEnabled, const std::optional<device::Place> &place, bool withReGeocode);

// Locates through the device: the configured place and its names, after the kits'
// latency. Services off and a failing device answer code 2; a place configured without
// names answers its location and code 3 when names were asked for.
class LocalLocationKit : public LocationKit {
public:
    ~LocalLocationKit() override;

    bool locationServicesEnabled() const override;
    LocationRequestId requestLocation(bool withReGeocode, LocationCompletion completion) override;
    void cancelLocation(LocationRequestId id) override;

    std::size_t pendingCount() const { return m_pending.size(); }

private:
    std::map<LocationRequestId, platform::TimerId> m_pending;
    platform::LifeToken m_life;
};

} // namespace kits
