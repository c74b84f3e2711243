/*
 * Tests how LocationManager passes requests to whichever location kit is installed and delivers at
 * most one answer for each. With the local kit, a request is answered from the device settings
 * after the kit latency, so the cases move the test's time on. With the fake, an outcome is queued
 * beforehand or given by hand, and processing events is enough for the queued ones. A small
 * recorder takes the place of the caller's callback and counts its calls, because silence after a
 * stop matters as much as the content of an answer.
 */
#include "KitsFixture.h"

#include "kits/map/FakeLocationKit.h"
#include "kits/map/LocalLocationKit.h"
#include "platform/device/Location.h"
#include "platform/foundation/Settings.h"

#include <utility>
#include <vector>

using namespace kits;

namespace {

// What one completion brought.
struct Heard {
    std::optional<Location> location;
    std::optional<LocationReGeocode> reGeocode;
    std::optional<LocationError> error;
    // Counted separately because a second answer would overwrite the values and otherwise go
    // unnoticed.
    int calls = 0;
};

// The completion keeps a reference, so the Heard must still exist whenever an answer can arrive.
LocationCompletion recordInto(Heard &heard) {
    return [&heard](const auto &location, const auto &reGeocode, const auto &error) {
        heard.location = location;
        heard.reGeocode = reGeocode;
        heard.error = error;
        ++heard.calls;
    };
}

class LocationKitTest : public test::KitsTest {};

// The local kit: the device's configured place.

struct LocalCase {
    const char *name;
    std::vector<std::pair<const char *, const char *>> settings; // changed for the case
    bool withReGeocode;
    bool located;
    bool named;
    std::optional<int> errorCode;
};

// Shared by two cases that differ only in whether names are requested: asking gives an error
// beside the location, not asking gives none.
const std::vector<std::pair<const char *, const char *>> kNoNames = {
    {"location/province", ""}, {"location/city", ""}, {"location/district", ""}};

class LocalLocationTest : public LocationKitTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalLocationTest, AnswersOnceAfterTheKitsLatency) {
    const LocalCase &c = GetParam();
    // Only the listed settings change; a case with an empty list runs on the built-in place, whose
    // coordinates and names are compared below.
    for (const auto &[key, value] : c.settings)
        platform::Settings::instance().setOverride(QLatin1String(key), QString::fromUtf8(value));
    LocationManager manager;
    Heard heard;
    manager.requestLocationWithReGeocode(c.withReGeocode, recordInto(heard));
    EXPECT_TRUE(manager.isLocating());

    // One millisecond short of the latency nothing has come, and the next millisecond brings the
    // answer, which fixes the delay exactly.
    advance(kLocalKitLatencyMs - 1);
    EXPECT_EQ(heard.calls, 0);
    advance(1);
    ASSERT_EQ(heard.calls, 1);
    EXPECT_FALSE(manager.isLocating());
    EXPECT_EQ(heard.location.has_value(), c.located);
    if (c.located) {
        // A missing location was caught just above by a non-fatal check, so the expected flag
        // c.located decides whether the fields are read.
        EXPECT_NEAR(heard.location->coordinate.latitude, 38.042307, 1e-9);
        EXPECT_NEAR(heard.location->coordinate.longitude, 114.514860, 1e-9);
    }
    EXPECT_EQ(heard.reGeocode.has_value(), c.named);
    if (c.named) {
        EXPECT_EQ(heard.reGeocode->province, QStringLiteral("河北省"));
        EXPECT_EQ(heard.reGeocode->city, QStringLiteral("石家庄市"));
        EXPECT_EQ(heard.reGeocode->district, QStringLiteral("长安区"));
    }
    // Turns the optional error into an optional code, so one comparison covers both "no error" and
    // "this error".
    EXPECT_EQ(heard.error ? std::optional<int>(heard.error->code) : std::nullopt, c.errorCode);

    // Ten more latencies leave ample time for a repeated answer to appear.
    advance(10 * kLocalKitLatencyMs);
    EXPECT_EQ(heard.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLocationTest,
    ::testing::Values(
        LocalCase{"WithNames", {}, true, true, true, std::nullopt},
        LocalCase{"WithoutNames", {}, false, true, false, std::nullopt},
        LocalCase{"DeviceFails", {{"location/fail", "true"}}, true, false, false, kLocationErrorLocateFailed},
        LocalCase{"ServicesOff", {{"location/enabled", "false"}}, false, false, false, kLocationErrorLocateFailed},
        LocalCase{"PlaceHasNoNames", kNoNames, true, true, false, kLocationErrorReGeocodeFailed},
        LocalCase{"PlaceHasNoNamesNoneAsked", kNoNames, false, true, false, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocationKitTest, APlaceWithoutItsProvinceIsStillNamed) {
    // Only the province is blanked. The city and district remain, so names are still delivered,
    // unlike in the case where all three are empty.
    platform::Settings::instance().setOverride(QStringLiteral("location/province"), QString());
    Heard heard;
    LocationManager manager;
    manager.requestLocationWithReGeocode(true, recordInto(heard));
    advance(kLocalKitLatencyMs);
    ASSERT_TRUE(heard.reGeocode);
    EXPECT_TRUE(heard.reGeocode->province.isEmpty());
    EXPECT_EQ(heard.reGeocode->city, QStringLiteral("石家庄市"));
}

TEST_F(LocationKitTest, TheDeviceIsAskedWhenTheAnswerIsDue) {
    LocationManager manager;
    Heard heard;
    manager.requestLocationWithReGeocode(true, recordInto(heard));
    // Set after the request was made. The failure still decides the answer, so the kit reads the
    // device when the latency ends and not when it is asked.
    device::Location::setFails(true);
    advance(kLocalKitLatencyMs);
    ASSERT_TRUE(heard.error);
    EXPECT_EQ(heard.error->code, kLocationErrorLocateFailed);
    EXPECT_FALSE(heard.location);
}

TEST_F(LocationKitTest, ServicesOnFollowsTheSetting) {
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
    device::Location::setServicesEnabled(false);
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
}

// The manager: one answer at a time, none after it stopped or ended.

TEST_F(LocationKitTest, StoppingBeforeTheAnswerSilencesIt) {
    LocationManager manager;
    Heard heard;
    manager.requestLocationWithReGeocode(true, recordInto(heard));
    manager.stopUpdatingLocation();
    EXPECT_FALSE(manager.isLocating());
    advance(kLocalKitLatencyMs);
    EXPECT_EQ(heard.calls, 0);
    // Stopping also removes the request from the kit, not just the callback from the manager. The
    // cast depends on the fixture having left the local kit installed.
    EXPECT_EQ(static_cast<LocalLocationKit &>(Kits::instance().location()).pendingCount(), 0u);
}

TEST_F(LocationKitTest, AManagerThatEndedHearsNothing) {
    Heard heard;
    {
        LocationManager manager;
        manager.requestLocationWithReGeocode(false, recordInto(heard));
    }
    advance(kLocalKitLatencyMs);
    EXPECT_EQ(heard.calls, 0);
}

TEST_F(LocationKitTest, ANewRequestReplacesOneStillPending) {
    LocationManager manager;
    Heard first, second;
    manager.requestLocationWithReGeocode(true, recordInto(first));
    // With half a latency here and a full one after the second request, the time runs past the
    // moment the first answer was due and just reaches the second. The first must still be silent.
    advance(kLocalKitLatencyMs / 2);
    manager.requestLocationWithReGeocode(false, recordInto(second));
    advance(kLocalKitLatencyMs);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    // The first request asked for names and the second did not, so their absence shows that the
    // answer belongs to the second.
    EXPECT_FALSE(second.reGeocode);
}

TEST_F(LocationKitTest, AKitSwappedOutNeverAnswersItsRequests) {
    LocationManager manager;
    Heard heard;
    manager.requestLocationWithReGeocode(true, recordInto(heard));
    // Swapping takes the local kit away together with its pending request, so the wait below
    // brings no answer.
    const FakeKits fakes = Kits::instance().useFakes();
    advance(kLocalKitLatencyMs);
    EXPECT_EQ(heard.calls, 0);
    manager.stopUpdatingLocation(); // reaches the fake, which never saw the id
    EXPECT_TRUE(fakes.location->requests.isEmpty());
}

// The test double.

struct FakeCase {
    const char *name;
    FakeLocationKit::Outcome outcome;
    bool withReGeocode;
    bool located;
    bool named;
    std::optional<int> errorCode;
};

class FakeLocationTest : public LocationKitTest, public ::testing::WithParamInterface<FakeCase> {};

TEST_P(FakeLocationTest, AScriptedOutcomeAnswersTheNextRequestOnTheMainQueue) {
    const FakeCase &c = GetParam();
    FakeLocationKit *fake = Kits::instance().useFakes().location;
    // Queued before the request, which takes it from the list; the script is empty again at the
    // end.
    fake->script << c.outcome;
    LocationManager manager;
    Heard heard;
    manager.requestLocationWithReGeocode(c.withReGeocode, recordInto(heard));
    // Even a scripted answer does not arrive inside the request call. Processing events then
    // delivers it without advancing the time, so the fake adds no latency.
    EXPECT_EQ(heard.calls, 0);
    test::processEvents();

    ASSERT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.location.has_value(), c.located);
    EXPECT_EQ(heard.reGeocode.has_value(), c.named);
    EXPECT_EQ(heard.error ? std::optional<int>(heard.error->code) : std::nullopt, c.errorCode);
    ASSERT_EQ(fake->requests.size(), 1);
    EXPECT_EQ(fake->requests[0].withReGeocode, c.withReGeocode);
    EXPECT_TRUE(fake->script.isEmpty());
}

// Shared by the scripted cases and the answers given by hand; the district tells the tests which
// answer arrived.
const auto kBeijing = FakeLocationKit::success(39.9219, 116.4433, QStringLiteral("北京市"), QStringLiteral("北京市"),
                                               QStringLiteral("朝阳区"));

// NoGeocode reports a location without names and without an error even though names were asked
// for. The local kit reports an error in that situation, so tests can cover both kinds of answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeLocationTest,
    ::testing::Values(FakeCase{"Success", kBeijing, true, true, true, std::nullopt},
                      FakeCase{"SuccessNamesNotAsked", kBeijing, false, true, false, std::nullopt},
                      FakeCase{"Failed", FakeLocationKit::failed(), true, false, false, kLocationErrorLocateFailed},
                      FakeCase{"AnotherError", FakeLocationKit::error(4), true, false, false, 4},
                      FakeCase{"NoGeocode", FakeLocationKit::noGeocode(39.9, 116.4), true, true, false, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocationKitTest, TheFakeAnswersByHandOnceAndNeverAStoppedRequest) {
    FakeLocationKit *fake = Kits::instance().useFakes().location;
    fake->servicesEnabled = false;
    EXPECT_FALSE(LocationManager::locationServicesEnabled());

    LocationManager manager;
    Heard stopped, answered;
    // Leaves two recorded requests: index 0 stopped and index 1 waiting. A stopped request keeps
    // its place in the list and is only marked as cancelled, so the indexes stay valid.
    manager.requestLocationWithReGeocode(true, recordInto(stopped));
    manager.stopUpdatingLocation();
    manager.requestLocationWithReGeocode(true, recordInto(answered));
    ASSERT_EQ(fake->requests.size(), 2);
    EXPECT_TRUE(fake->requests[0].cancelled);

    // Of these three answers only the second is delivered: index 0 was stopped, and the last
    // request has already been answered by the time the failure comes. Delivery happens inside the
    // call, so no events are processed before the checks.
    fake->answer(0, kBeijing);
    fake->answerLast(kBeijing);
    fake->answerLast(FakeLocationKit::failed());
    EXPECT_EQ(stopped.calls, 0);
    ASSERT_EQ(answered.calls, 1);
    EXPECT_EQ(answered.reGeocode->district, QStringLiteral("朝阳区"));
}

} // namespace
