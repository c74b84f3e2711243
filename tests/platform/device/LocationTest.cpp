/*
 * Checks when the device has a place and what it holds. Cases change settings by key, or use
 * Location's own setters, then ask currentPlace(), which gives a whole place or nothing. Whether
 * location services are enabled is asked separately, because a place can be missing while they are
 * on.
 */
#include "AppTest.h"

#include "platform/device/Location.h"
#include "platform/foundation/Settings.h"

using device::Location;
using device::Place;

namespace test {
namespace {

class LocationTest : public AppTest {
protected:
    static void set(const char *key, const char *value) {
        platform::Settings::instance().setOverride(QLatin1String(key), QString::fromUtf8(value));
    }
};

TEST_F(LocationTest, TheSettingsFilePlacesTheDevice) {
    // Nothing is overridden here, so the expected values have to match the settings file the tests
    // run with.
    const auto place = Location::currentPlace();
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->latitude, 38.042307, 1e-9);
    EXPECT_NEAR(place->longitude, 114.514860, 1e-9);
    EXPECT_EQ(place->province, QStringLiteral("河北省"));
    EXPECT_EQ(place->city, QStringLiteral("石家庄市"));
    EXPECT_EQ(place->district, QStringLiteral("长安区"));
    EXPECT_TRUE(Location::servicesEnabled());
}

TEST_F(LocationTest, APlaceSetByATestReplacesTheConfiguredOne) {
    // The city is left empty on purpose: the configured one must not show through, or the place
    // would mix names from two cities.
    Location::setPlace(Place{39.9219, 116.4433, QStringLiteral("北京市"), QString(), QStringLiteral("朝阳区")});
    const auto place = Location::currentPlace();
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->latitude, 39.9219, 1e-6);
    EXPECT_EQ(place->province, QStringLiteral("北京市"));
    EXPECT_TRUE(place->city.isEmpty()) << "an empty name stays empty, not the file's";
    EXPECT_EQ(place->district, QStringLiteral("朝阳区"));
}

struct LocationFailureCase {
    const char *name;
    const char *key;
    const char *value;
    // True in all cases but ServicesOff: a failure or a bad coordinate loses the place without
    // switching the services off.
    bool servicesEnabled;
};

class LocationFailureTest : public LocationTest, public ::testing::WithParamInterface<LocationFailureCase> {};

TEST_P(LocationFailureTest, FindsNoPlace) {
    const LocationFailureCase &c = GetParam();
    set(c.key, c.value);
    EXPECT_FALSE(Location::currentPlace());
    EXPECT_EQ(Location::servicesEnabled(), c.servicesEnabled);
}

// Latitude ends at 90 and longitude at -180, so 91 and -180.5 are just outside. Such values, like
// text or an empty one, give no place at all rather than one moved to the nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationFailureTest,
    ::testing::Values(LocationFailureCase{"FailSwitchOn", "location/fail", "true", true},
                      LocationFailureCase{"ServicesOff", "location/enabled", "off", false},
                      LocationFailureCase{"LatitudeNotANumber", "location/latitude", "north", true},
                      LocationFailureCase{"LatitudeBeyondThePole", "location/latitude", "91", true},
                      LocationFailureCase{"LongitudeOffTheMap", "location/longitude", "-180.5", true},
                      LocationFailureCase{"NoLongitude", "location/longitude", "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocationTest, TheFailSwitchSetByATestGoesAgainWhenTurnedOff) {
    Location::setFails(true);
    EXPECT_FALSE(Location::currentPlace());
    Location::setFails(false);
    // Shows that the place is back, so the next failure can only come from switching the services
    // off.
    EXPECT_TRUE(Location::currentPlace());
    Location::setServicesEnabled(false);
    EXPECT_FALSE(Location::currentPlace());
}

TEST_F(LocationTest, APlaceWithoutNamesStillLocates) {
    set("location/province", "");
    set("location/city", "");
    set("location/district", "");
    // The coordinates still come from the settings file; names may be missing, coordinates may
    // not.
    const auto place = Location::currentPlace();
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->hasNames());
}

} // namespace
} // namespace test
