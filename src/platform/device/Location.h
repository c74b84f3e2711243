#pragma once

#include <QString>

#include <optional>

namespace device {

// Where the device is, with the names of its province, city and district.
struct Place {
    double latitude = 0;
    double longitude = 0;
    QString province;
    QString city;     // may be empty (the province stands for it)
    QString district; // may be empty
    bool hasNames() const { return !province.isEmpty() || !city.isEmpty() || !district.isEmpty(); }
};

// The device's location: a place configured in the settings ([location] latitude,
// longitude, province, city, district), since a desktop has no receiver. The settings
// also switch the location services off ("enabled") or make locating fail ("fail");
// tests and a settings page change all of it through overrides.
class Location {
public:
    static bool servicesEnabled();
    // The place the device finds now; none when the services are off, locating is
    // set to fail, or the configured coordinate is not a place on earth.
    static std::optional<Place> currentPlace();

    // Overrides of the settings until platform::Settings::clearOverrides().
    static void setPlace(const Place &place);
    static void setServicesEnabled(bool on);
    static void setFails(bool fails);
};

} // namespace device
