/*
 * Checks the kit registry, the keyed handler lists that kit listeners register in, and the
 * settings the kits are configured from. The registry cases work on the shared instance and depend
 * on the fixture's reset to find local kits at the start. The handler cases build their own lists
 * and need no application state. The settings cases either fill a KitSettings by hand or read the
 * application's built-in values and compare their form.
 */
#include "KitsFixture.h"

#include "kits/ads/AdsKit.h"
#include "kits/common/KeyedHandlers.h"
#include "kits/common/KitSettings.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/LocalIMService.h"
#include "kits/map/FakeLocationKit.h"
#include "kits/map/FakeNaviKit.h"
#include "kits/map/LocalLocationKit.h"
#include "kits/map/LocalNaviKit.h"
#include "kits/map/MapKit.h"
#include "kits/map/SearchKit.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/WeChatPayKit.h"
#include "kits/push/FakePushKit.h"
#include "kits/push/LocalPushKit.h"
#include "kits/share/FakeShareKit.h"
#include "kits/share/LocalShareKit.h"
#include "kits/speech/FakeSpeechKit.h"
#include "kits/speech/LocalSpeechKit.h"
#include "platform/foundation/Settings.h"

#include <QRegularExpression>

using namespace kits;

namespace {

class KitsRegistryTest : public test::KitsTest {};

TEST_F(KitsRegistryTest, AnswersTheLocalKitsUntilOthersAreInstalled) {
    Kits &k = Kits::instance();
    // A dynamic_cast to a pointer gives null for another concrete type, so each line checks which
    // implementation is installed, not merely that one exists.
    EXPECT_NE(dynamic_cast<LocalIMService *>(&k.im()), nullptr);
    EXPECT_NE(dynamic_cast<LocalECommerceKit *>(&k.ecommerce()), nullptr);
    EXPECT_NE(dynamic_cast<LocalPushKit *>(&k.push()), nullptr);
    EXPECT_NE(dynamic_cast<LocalAdsKit *>(&k.ads()), nullptr);
    EXPECT_NE(dynamic_cast<LocalMapKit *>(&k.map()), nullptr);
    EXPECT_NE(dynamic_cast<LocalLocationKit *>(&k.location()), nullptr);
    EXPECT_NE(dynamic_cast<LocalSearchKit *>(&k.search()), nullptr);
    EXPECT_NE(dynamic_cast<LocalNaviKit *>(&k.navi()), nullptr);
    EXPECT_NE(dynamic_cast<LocalSpeechKit *>(&k.speech()), nullptr);
    EXPECT_NE(dynamic_cast<LocalShareKit *>(&k.share()), nullptr);
    EXPECT_NE(dynamic_cast<LocalAlipayKit *>(&k.alipay()), nullptr);
    EXPECT_NE(dynamic_cast<LocalWeChatPayKit *>(&k.weChatPay()), nullptr);
}

TEST_F(KitsRegistryTest, UseFakesSwapsEveryKitAndResetBringsFreshLocalOnesBack) {
    Kits &k = Kits::instance();
    k.im().setEnvironment(5); // the local kit that must not survive the swap
    // The returned pointers give access to the fakes under their concrete types. They are compared
    // by address here and not used again after the reset below.
    const FakeKits f = k.useFakes();
    EXPECT_EQ(&k.im(), f.im);
    EXPECT_EQ(&k.ecommerce(), f.ecommerce);
    EXPECT_EQ(&k.push(), f.push);
    EXPECT_EQ(&k.ads(), f.ads);
    EXPECT_EQ(&k.map(), f.map);
    EXPECT_EQ(&k.location(), f.location);
    EXPECT_EQ(&k.search(), f.search);
    EXPECT_EQ(&k.navi(), f.navi);
    EXPECT_EQ(&k.speech(), f.speech);
    EXPECT_EQ(&k.share(), f.share);
    EXPECT_EQ(&k.alipay(), f.alipay);
    EXPECT_EQ(&k.weChatPay(), f.weChatPay);

    k.reset();
    // The IM kit alone is checked after the reset: it must be neither the fake nor anything but
    // the local type.
    EXPECT_EQ(dynamic_cast<FakeIMService *>(&k.im()), nullptr);
    EXPECT_NE(dynamic_cast<LocalIMService *>(&k.im()), nullptr);
}

TEST_F(KitsRegistryTest, OneKitSwappedAloneLeavesTheOthers) {
    Kits &k = Kits::instance();
    PushKit *pushBefore = &k.push();
    auto fake = std::make_unique<FakeShareKit>();
    // Taken before the move, because the unique_ptr is null once setShare() has received it.
    FakeShareKit *raw = fake.get();
    k.setShare(std::move(fake));
    EXPECT_EQ(&k.share(), raw);
    // An unchanged address proves that the push kit was left in place, not rebuilt as an equal
    // one.
    EXPECT_EQ(&k.push(), pushBefore);
}

// Keyed handlers: what the kits' listeners rely on.

TEST(KeyedHandlersTest, ARegistrationUnderTheSameKeyReplacesTheEarlierOne) {
    KeyedHandlers<int> handlers;
    QStringList got;
    handlers.add(QStringLiteral("facade"), 1, [&](int v) { got << QStringLiteral("old %1").arg(v); });
    handlers.add(QStringLiteral("facade"), 1, [&](int v) { got << QStringLiteral("new %1").arg(v); });
    // The argument reaches the handler as it is, and the replaced handler adds nothing, so the
    // list holds "new 1004" alone.
    handlers.call(1004);
    EXPECT_EQ(got, QStringList{QStringLiteral("new 1004")});
    EXPECT_EQ(handlers.keys(), QStringList{QStringLiteral("facade")});
}

TEST(KeyedHandlersTest, HigherPrioritiesRunFirstThenRegistrationOrder) {
    KeyedHandlers<> handlers;
    QStringList got;
    // Priorities 1, 5 and 1 give the order b, a, c: b outranks the others, and a stays ahead of c
    // because it was added earlier.
    handlers.add(QStringLiteral("a"), 1, [&] { got << QStringLiteral("a"); });
    handlers.add(QStringLiteral("b"), 5, [&] { got << QStringLiteral("b"); });
    handlers.add(QStringLiteral("c"), 1, [&] { got << QStringLiteral("c"); });
    handlers.call();
    EXPECT_EQ(got, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(KeyedHandlersTest, AHandlerRemovedDuringACallDoesNotRunAfterwards) {
    KeyedHandlers<> handlers;
    QStringList got;
    // Priority 2 puts this handler ahead of "second" at 1, so it removes "second" while the same
    // call has yet to reach it. A list that ran a copy of its handlers without checking for
    // removal would still run "second".
    handlers.add(QStringLiteral("first"), 2, [&] {
        got << QStringLiteral("first");
        handlers.remove(QStringLiteral("second"));
        handlers.remove(QStringLiteral("first")); // itself, while running
    });
    handlers.add(QStringLiteral("second"), 1, [&] { got << QStringLiteral("second"); });
    handlers.call();
    // By now both keys are gone, so this call adds nothing and "first" stays in the list once.
    handlers.call();
    EXPECT_EQ(got, QStringList{QStringLiteral("first")});
}

// Settings of the kits.

struct EnvironmentCase {
    const char *name;
    int environment;
    bool firstKey;
};

class ImAppKeyTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ImAppKeyTest, EnvironmentsOneAndTwoTakeTheFirstKey) {
    KitSettings s;
    s.imAppKey = QStringLiteral("11111111");
    s.imAppKeyOther = QStringLiteral("22222222");
    // Environments 1 and 2 give "11111111"; 0, 3 and 5 give "22222222", so a number outside the
    // known pair falls to the other key and not to an empty one.
    EXPECT_EQ(s.imAppKeyForEnvironment(GetParam().environment), GetParam().firstKey ? s.imAppKey : s.imAppKeyOther);
}

INSTANTIATE_TEST_SUITE_P(Environments, ImAppKeyTest,
                         ::testing::Values(EnvironmentCase{"One", 1, true}, EnvironmentCase{"Two", 2, true},
                                           EnvironmentCase{"Zero", 0, false}, EnvironmentCase{"Three", 3, false},
                                           EnvironmentCase{"Five", 5, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FormatCase {
    const char *key;
    const char *pattern;
};

// Uses WithParamInterface because AppTest already brings in ::testing::Test; TestWithParam would
// add a second copy of that base.
class KitSettingFormatTest : public test::AppTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(KitSettingFormatTest, TheBuiltInValueHasTheFormTheKitExpects) {
    // The test sets no override, so it reads the value the application itself supplies under
    // "kits/" plus the key.
    const QString value = platform::Settings::instance().value(QStringLiteral("kits/") + QLatin1String(GetParam().key));
    // The group makes both anchors apply to the whole pattern, even if a pattern contains
    // alternatives. For example, "[0-9]{8}" becomes "^(?:[0-9]{8})$" and refuses nine digits.
    const QRegularExpression form(QStringLiteral("^(?:%1)$").arg(QLatin1String(GetParam().pattern)));
    EXPECT_TRUE(form.match(value).hasMatch()) << GetParam().key << " = " << value.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KitSettingFormatTest,
    ::testing::Values(FormatCase{"mapApiKey", "[0-9a-f]{32}"}, FormatCase{"speechAppId", "[0-9a-f]{8}"},
                      FormatCase{"shareAppKey", "[0-9a-f]{24}"}, FormatCase{"weChatAppId", "wx[0-9a-f]{16}"},
                      FormatCase{"weChatAppSecret", "[0-9a-f]{32}"}, FormatCase{"qqAppId", "[0-9]{10}"},
                      FormatCase{"qqAppKey", "[A-Za-z0-9]{16}"}, FormatCase{"shareRedirectUrl", "https?://\\S+"},
                      FormatCase{"weiboRedirectUrl", "https?://\\S+"}, FormatCase{"imAppKey", "[0-9]{8}"},
                      FormatCase{"imAppKeyOther", "[0-9]{8}"}),
    [](const auto &info) { return std::string(info.param.key); });

TEST(KitSettingsTest, SpeechParametersCarryTheIdAndTheFixedTimeout) {
    KitSettings s;
    s.speechAppId = QStringLiteral("5a3e9c1f");
    EXPECT_EQ(s.speechUtilityParameters(), QStringLiteral("appid=5a3e9c1f,timeout=20000"));
}

TEST(KitSettingsTest, TheLogFormOfASecretNeverHoldsIt) {
    const QString secret = QStringLiteral("9c4da986c0e733e11d7fb54de0e03d8a");
    // Even the first four characters must be missing, so a shortened prefix would not pass. Only
    // the length, 32 here, is shown.
    EXPECT_FALSE(redacted(secret).contains(QStringLiteral("9c1e")));
    EXPECT_EQ(redacted(secret), QStringLiteral("<32 chars>"));
}

} // namespace
