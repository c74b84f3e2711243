#pragma once

#include "kits/map/LocationKit.h"

#include <QList>

namespace kits {

// The location service's test double: records each request; answers it when the test
// says so, or from a script of outcomes on the next turn of the main queue.
class FakeLocationKit : public LocationKit {
public:
    using Outcome = LocationAnswer;
    static Outcome success(double latitude, double longitude, const QString &province, const QString &city,
                           const QString &district);
    static Outcome failed();                                     // code 2, no location
    static Outcome error(int code);                              // another code, no location
    static Outcome noGeocode(double latitude, double longitude); // a location without names

    bool locationServicesEnabled() const override { return servicesEnabled; }
    LocationRequestId requestLocation(bool withReGeocode, LocationCompletion completion) override;
    void cancelLocation(LocationRequestId id) override;

    // Answers request `index` (in the order asked) once; names reach only a request
    // that asked for them. Cancelled or answered requests take nothing.
    void answer(int index, const Outcome &outcome);
    // Answers the newest request.
    void answerLast(const Outcome &outcome) { answer(int(requests.size()) - 1, outcome); }

    struct Request {
        LocationRequestId id = 0;
        bool withReGeocode = false;
        bool cancelled = false;
        LocationCompletion completion;
    };

    bool servicesEnabled = true;
    QList<Outcome> script; // taken from the front, one per request
    QList<Request> requests;

private:
    platform::LifeToken m_life;
};

} // namespace kits
