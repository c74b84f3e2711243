#pragma once

#include "kits/common/AnswerLater.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kits {

// Error codes of a location answer. Pages single out 2, "locating failed".
inline constexpr int kLocationErrorLocateFailed = 2;
inline constexpr int kLocationErrorReGeocodeFailed = 3;

struct LocationCoordinate {
    double latitude = 0;
    double longitude = 0;
};

struct Location {
    LocationCoordinate coordinate;
    double horizontalAccuracy = 0; // metres
};

// The names of the place at a location.
struct LocationReGeocode {
    QString province;
    QString city;     // empty in some places: the province stands for it
    QString district; // may be empty
};

struct LocationError {
    int code = kLocationErrorLocateFailed;
    QString message;
};

// The three parts of one answer, kept together.
struct LocationAnswer {
    std::optional<Location> location;
    std::optional<LocationReGeocode> reGeocode;
    std::optional<LocationError> error;
};

// One answer to a one-shot location: a location unless it failed, the names when they
// were asked for and found, an error when anything went wrong (code 2: no location at
// all; another code may come with a location).
using LocationCompletion =
    std::function<void(const std::optional<Location> &location, const std::optional<LocationReGeocode> &reGeocode,
                       const std::optional<LocationError> &error)>;

using LocationRequestId = quint64;

// The location service of the map kit.
class LocationKit {
public:
    virtual ~LocationKit() = default;

    virtual bool locationServicesEnabled() const = 0;
    // Starts one location; the completion runs once, later, on the main thread, unless
    // the request is cancelled first.
    virtual LocationRequestId requestLocation(bool withReGeocode, LocationCompletion completion) = 0;
    virtual void cancelLocation(LocationRequestId id) = 0;

protected:
    // Ids are unique across kits, so a cancel reaching a kit that never issued the id
    // (after a test swapped kits) does nothing.
    static LocationRequestId nextRequestId();
};

// What a page holds to locate the phone: one request at a time, through whichever
// location kit is installed when it asks. Ending the manager stops its request.
class LocationManager {
public:
    LocationManager() = default;
    ~LocationManager();
    LocationManager(const LocationManager &) = delete;
    LocationManager &operator=(const LocationManager &) = delete;

    // Kept for the pages that set them; the local kit's one place meets any accuracy.
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setPausesLocationUpdatesAutomatically(bool on) { m_pausesAutomatically = on; }
    bool pausesLocationUpdatesAutomatically() const { return m_pausesAutomatically; }

    // One location, with the place's names when withReGeocode. A request still pending
    // is dropped: only the newest one answers. The completion runs once, on the main
    // thread, and never after stopUpdatingLocation() or the manager's end.
    void requestLocationWithReGeocode(bool withReGeocode, LocationCompletion completion);
    void stopUpdatingLocation();
    bool isLocating() const { return m_request != 0; }

    static bool locationServicesEnabled();

private:
    double m_desiredAccuracy = 100;
    bool m_pausesAutomatically = true;
    LocationRequestId m_request = 0;
    platform::LifeToken m_life;
};

} // namespace kits
