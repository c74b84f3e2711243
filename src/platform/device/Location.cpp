/*
 * Reports a location that is kept entirely in the settings. The setters write overrides under the
 * same keys that the getters read, so no place is cached here and a change shows at the next
 * currentPlace call. The two switches are checked before the coordinates.
 */
#include "platform/device/Location.h"

#include "platform/device/DeviceSupport.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <cmath>

namespace device {

namespace {
const QString kLatitude = QStringLiteral("location/latitude");
const QString kLongitude = QStringLiteral("location/longitude");
const QString kProvince = QStringLiteral("location/province");
const QString kCity = QStringLiteral("location/city");
const QString kDistrict = QStringLiteral("location/district");
const QString kEnabled = QStringLiteral("location/enabled");
const QString kFail = QStringLiteral("location/fail");

std::optional<double> coordinate(const QString &key, double limit) {
    bool ok = false;
    const double v = platform::Settings::instance().value(key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit)
        return std::nullopt;
    return v;
}
} // namespace

bool Location::servicesEnabled() {
    return settingFlag(kEnabled, true);
}

std::optional<Place> Location::currentPlace() {
    if (!servicesEnabled() || settingFlag(kFail, false))
        return std::nullopt;
    const auto lat = coordinate(kLatitude, 90);
    const auto lon = coordinate(kLongitude, 180);
    if (!lat || !lon) {
        qCWarning(lcUi) << "the configured location is not a coordinate";
        return std::nullopt;
    }
    const auto &s = platform::Settings::instance();
    return Place{*lat, *lon, s.value(kProvince).trimmed(), s.value(kCity).trimmed(), s.value(kDistrict).trimmed()};
}

void Location::setPlace(const Place &place) {
    auto &s = platform::Settings::instance();
    // Fixed notation with six decimals, so 39.9042 is stored as "39.904200". The range is not
    // checked on writing; currentPlace returns none for a stored value out of range.
    s.setOverride(kLatitude, QString::number(place.latitude, 'f', 6));
    s.setOverride(kLongitude, QString::number(place.longitude, 'f', 6));
    s.setOverride(kProvince, place.province);
    s.setOverride(kCity, place.city);
    s.setOverride(kDistrict, place.district);
}

void Location::setServicesEnabled(bool on) {
    setSettingFlag(kEnabled, on);
}

void Location::setFails(bool fails) {
    setSettingFlag(kFail, fails);
}

} // namespace device
