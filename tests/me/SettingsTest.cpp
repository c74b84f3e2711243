/*
 * Checks a settings page whose rows are picked by a type string and whose switches mirror strings
 * in the user defaults. A case pairs a type with the keys that must get a switch. SetUp resets the
 * defaults, a test seeds them if it needs to, and only then does open() build the page. One test
 * reads the switches against seeded values, the other taps them and reads the defaults back.
 */
#include "AppTest.h"
#include "UiTest.h"

#include "me/JQXSettingViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SettingsCase {
    const char *name;
    QString type;
    QStringList keys;
};

class SettingsTest : public test::AppTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        platform::UserDefaults::resetForTesting();
    }
    void open() {
        window = std::make_unique<ui::Window>();
        page = new JQXSettingViewController;
        // The type goes in before the page is put in a window, so it is already set when the rows
        // are built.
        page->setType(GetParam().type);
        window->setRootViewController(new ui::NavigationController(page));
        window->makeKeyAndVisible();
        test::processEvents();
    }
    ui::Switch *toggle(const QString &key) {
        // The switch for "Sound" is looked up as "SoundSwitch". A null result means the page has
        // no such row, which the first test relies on.
        return test::find<ui::Switch>(page->view(), key + QStringLiteral("Switch"));
    }

    std::unique_ptr<ui::Window> window;
    JQXSettingViewController *page = nullptr;
};

TEST_P(SettingsTest, RowsFollowTheTypeAndShowTheStore) {
    auto &defaults = platform::UserDefaults::standard();
    defaults.setString(QStringLiteral("on"), QStringLiteral("Sound"));
    defaults.setString(QStringLiteral("on"), QStringLiteral("Voice"));
    // Neither "on" nor "off": the switch must show it as off, and the text must survive the
    // opening.
    defaults.setString(QStringLiteral("maybe"), QStringLiteral("Shock"));
    open();
    EXPECT_EQ(JQXSettingViewController::keysForType(GetParam().type), GetParam().keys);
    for (const QString &key : {QStringLiteral("Sound"), QStringLiteral("Voice"), QStringLiteral("Shock")}) {
        ui::Switch *s = toggle(key);
        // Checks presence and absence together: for type "1" Sound must be found, while Voice and
        // Shock must not.
        ASSERT_EQ(s != nullptr, GetParam().keys.contains(key)) << key.toStdString();
        if (s) {
            EXPECT_EQ(s->isOn(), key != QLatin1String("Shock")) << key.toStdString();
        }
    }
    // Opening wrote nothing.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("Shock")), QStringLiteral("maybe"));
}

TEST_P(SettingsTest, EachFlipWritesAtOnce) {
    open();
    auto &defaults = platform::UserDefaults::standard();
    for (const QString &key : GetParam().keys) {
        ui::Switch *s = toggle(key);
        ASSERT_TRUE(s);
        ASSERT_FALSE(s->isOn()); // absent reads as off
        ASSERT_TRUE(test::tap(s));
        EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("on"));
        // Switching off stores "off" rather than removing the key.
        ASSERT_TRUE(test::tap(s));
        EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("off"));
    }
}

// The null type and the unknown "x" expect the same rows as "2", so this pins the fallback. The
// names become test name suffixes and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Types, SettingsTest,
    ::testing::Values(SettingsCase{"shake", QStringLiteral("1"), {QStringLiteral("Sound")}},
                      SettingsCase{
                          "messaging", QStringLiteral("2"), {QStringLiteral("Voice"), QStringLiteral("Shock")}},
                      SettingsCase{"unset", QString(), {QStringLiteral("Voice"), QStringLiteral("Shock")}},
                      SettingsCase{"other", QStringLiteral("x"), {QStringLiteral("Voice"), QStringLiteral("Shock")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
