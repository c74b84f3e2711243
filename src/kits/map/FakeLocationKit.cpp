/*
 * Stores each location request with its completion and answers it by position, either when a test
 * calls answer() or from the script. A scripted outcome is taken when the request is made but
 * delivered on a later turn of the main queue, so the caller has its id first. Requests stay in
 * the list after being answered or cancelled, which keeps their indexes valid.
 */
#include "kits/map/FakeLocationKit.h"

#include "kits/common/CallOnce.h"
#include "platform/foundation/Clock.h"

namespace kits {

FakeLocationKit::Outcome FakeLocationKit::success(double latitude, double longitude, const QString &province,
                                                  const QString &city, const QString &district) {
    return {Location{{latitude, longitude}, 0}, LocationReGeocode{province, city, district}, std::nullopt};
}

FakeLocationKit::Outcome FakeLocationKit::failed() {
    return error(kLocationErrorLocateFailed);
}

// The code also forms the message: 7 gives "error 7".
FakeLocationKit::Outcome FakeLocationKit::error(int code) {
    return {std::nullopt, std::nullopt, LocationError{code, QStringLiteral("error %1").arg(code)}};
}

FakeLocationKit::Outcome FakeLocationKit::noGeocode(double latitude, double longitude) {
    return {Location{{latitude, longitude}, 0}, std::nullopt, std::nullopt};
}

LocationRequestId FakeLocationKit::requestLocation(bool withReGeocode, LocationCompletion completion) {
    const LocationRequestId id = nextRequestId();
    requests.append(Request{id, withReGeocode, false, std::move(completion)});
    if (!script.isEmpty()) {
        const int index = int(requests.size()) - 1;
        // The outcome is bound to this request now, so later requests cannot take it. The guard
        // ties the queued answer to this object's life.
        platform::dispatchMain(m_life.guard([this, index, outcome = script.takeFirst()] { answer(index, outcome); }));
    }
    return id;
}

void FakeLocationKit::cancelLocation(LocationRequestId id) {
    for (Request &r : requests) {
        if (r.id == id) {
            r.cancelled = true;
            // The entry stays for tests to inspect; dropping the completion is what keeps a later
            // answer from reaching the caller.
            r.completion = nullptr;
        }
    }
}

void FakeLocationKit::answer(int index, const Outcome &outcome) {
    if (index < 0 || index >= requests.size())
        return;
    // Names are withheld from a request that did not ask for them, even when the outcome has some.
    const bool names = requests[index].withReGeocode;
    callOnceAt(requests, index, &Request::completion, outcome.location, names ? outcome.reGeocode : std::nullopt,
               outcome.error);
}

} // namespace kits
