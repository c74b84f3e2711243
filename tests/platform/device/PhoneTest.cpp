/*
 * Checks which addresses count as phone numbers and what a call does with them. An accepted
 * address is reduced to its bare number, and an empty result means it was refused. The call cases
 * run with a key window for alerts and an opener that records each address, so they can tell a
 * number handed on from one shown on the screen.
 */
#include "DeviceFixture.h"
#include "UiTest.h"

#include "platform/foundation/Settings.h"
#include "platform/ui/Window.h"

#include <QList>
#include <QUrl>

using device::Phone;

namespace test {
namespace {

struct NumberCase {
    const char *name;
    QString address;
    QString number; // empty: refused
};

class PhoneNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PhoneNumberTest, TakesOnlyAPhoneNumber) {
    const NumberCase &c = GetParam();
    EXPECT_EQ(Phone::numberFromAddress(c.address), c.number);
    // canCall() must agree with the number found, or a page could offer a call that is then
    // refused.
    EXPECT_EQ(Phone::canCall(c.address), !c.number.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneNumberTest,
    ::testing::Values(NumberCase{"TelAddress", QStringLiteral("tel:10086"), QStringLiteral("10086")},
                      NumberCase{"TelWithSlashes", QStringLiteral("tel://0311-8765 4321"),
                                 QStringLiteral("031187654321")},
                      NumberCase{"BareNumberWithSeparators", QStringLiteral(" +86 (138) 0013.8000 "),
                                 QStringLiteral("+8613800138000")},
                      NumberCase{"EscapedPlus", QStringLiteral("tel:%2B8610086"), QStringLiteral("+8610086")},
                      NumberCase{"ServiceCode", QStringLiteral("*100#"), QStringLiteral("*100#")},
                      NumberCase{"PlusInsideTheNumber", QStringLiteral("10+086"), QString()},
                      NumberCase{"TrailingParameters", QStringLiteral("tel:10086;ext=1"), QString()},
                      NumberCase{"AnotherScheme", QStringLiteral("sms:10086"), QString()},
                      NumberCase{"WebAddress", QStringLiteral("tel:http://evil.example/"), QString()},
                      NumberCase{"WideDigits", QStringLiteral("１００８６"), QString()},
                      NumberCase{"NoDigits", QStringLiteral("tel:--"), QString()},
                      NumberCase{"Empty", QString(), QString()},
                      NumberCase{"TooLong", QString(33, QLatin1Char('1')), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

class PhoneCallTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Made after the base SetUp(), and taken down before the base TearDown(), so the window
        // lives inside the fixture's lifetime.
        window = std::make_unique<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<ui::Window> window;
};

TEST_F(PhoneCallTest, ACallHandsACleanTelAddressToTheOpenerAndDialsNothing) {
    QList<QUrl> opened;
    // Refers to a local list, so it mustn't outlive the case; DeviceTest::TearDown() removes it.
    Phone::setOpenerForTesting([&](const QUrl &url) { opened << url; });

    EXPECT_TRUE(Phone::call(QStringLiteral("tel://0311-8765 4321")));
    EXPECT_TRUE(Phone::call(QStringLiteral("*100#")));
    // The characters after the number refuse it, so the opener is not called and the list stays at
    // two.
    EXPECT_FALSE(Phone::call(QStringLiteral("tel:10086&rm -rf")));

    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), QStringLiteral("tel:031187654321"));
    // A bare '#' would start the URL's fragment and cut the number short, so it travels as %23.
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded), QStringLiteral("tel:*100%23")) << "'#' stays in the number";
    EXPECT_FALSE(currentAlert());
}

TEST_F(PhoneCallTest, WithoutADiallerTheNumberIsShown) {
    QList<QUrl> opened;
    // Installed although it shouldn't be used: the empty list afterwards shows that nothing was
    // handed on.
    Phone::setOpenerForTesting([&](const QUrl &url) { opened << url; });
    platform::Settings::instance().setOverride(QStringLiteral("device/dialer"), QStringLiteral("none"));

    // Showing the number counts as success too, so the result doesn't tell whether a dialler was
    // opened.
    EXPECT_TRUE(Phone::call(QStringLiteral("tel:400-123-4567")));
    EXPECT_TRUE(opened.isEmpty());
    const auto alert = currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, QStringLiteral("4001234567"));
    EXPECT_TRUE(pressAlertButton(QStringLiteral("好")));
}

} // namespace
} // namespace test
