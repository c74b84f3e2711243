/*
 * Checks what the start page does between launch and the tab bar: whether it shows the guide,
 * offers an update or reports a failed version check. Tests prepare the stored guide version and
 * the version answer before launching, because the launch uses both. Those that need the answer
 * wait for it to be handled, while the transport tests launch and then advance the clock until the
 * request fails. The results are read from the window's root controller, the current alert or tip,
 * and the addresses recorded by the fixture.
 */
#include "ShellFixture.h"

#include "app/JQXRootViewController.h"
#include "app/JQXRootViewModel.h"
#include "app/JQXTableBarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"

#include <QJsonArray>

namespace {

const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// An undefined update leaves the key out altogether, while an empty string keeps the key with an
// empty value; the "Missing" and "Empty" cases depend on this difference.
QJsonObject answerWith(const QJsonValue &update,
                       const QString &path = QStringLiteral("https://dl.example.com/yd.ipa")) {
    QJsonObject result{{QStringLiteral("update_log"), QStringLiteral("1. 新功能")}, {QStringLiteral("path"), path}};
    if (!update.isUndefined())
        result.insert(QStringLiteral("update"), update);
    return QJsonObject{{QStringLiteral("code"), 10000},
                       {QStringLiteral("message"), QStringLiteral("成功")},
                       {QStringLiteral("resultCode"), result}};
}

class StartPageTest : public test::ShellTest {
protected:
    // Null before a launch, or when the first controller on the stack is of another type.
    JQXRootViewController *startPage() const {
        auto *nav = delegate ? delegate->navVC() : nullptr;
        return nav ? qobject_cast<JQXRootViewController *>(nav->viewControllers().value(0)) : nullptr;
    }
    void failVersionCheckInTransport() {
        useStandIn();
        server().setFault(QStringLiteral("main/version/checkversion"), server::Fault{server::FaultKind::Slow});
    }
    // The last call to the main host; the first tab's pages ask the community host too.
    QString lastMainRoute() {
        const auto all = server().requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (it->host == QLatin1String("main"))
                return it->route();
        }
        return QString();
    }
};

// What a version answer leads to.
struct VersionCase {
    const char *name;
    QJsonObject answer;
    bool offersUpdate;
    // Empty when no tip is expected: the test compares it with the current tip text in every case.
    QString tip;
};

class VersionAnswerTest : public StartPageTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionAnswerTest, OffersTheUpdateOnlyOnYes) {
    guideAlreadySeen();
    // Replaces the "no" set in SetUp, and must come before the launch that asks for it.
    answerVersionCheckWith(GetParam().answer);
    launchAndAwaitVersion();

    const auto alert = test::currentAlert();
    // Compared both ways, so an unexpected alert fails as surely as a missing one. The texts are
    // read only when an alert is both there and expected.
    EXPECT_EQ(bool(alert), GetParam().offersUpdate);
    if (alert && GetParam().offersUpdate) {
        EXPECT_EQ(alert->title, QStringLiteral("发现新版本"));
        EXPECT_EQ(alert->message, QStringLiteral("1. 新功能"));
        EXPECT_EQ(alert->buttons, (QStringList{QStringLiteral("稍后再说"), QStringLiteral("现在更新")}));
    }
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    // The guide counts as seen, so the tab bar is already the root when the answer arrives, and it
    // has to stay the root under an alert or a tip.
    EXPECT_TRUE(qobject_cast<JQXTableBarController *>(root())) << "the answer moved the program off the tab bar";
}

// The result is an empty string here, not an object, so the message is the one thing the page can
// show.
QJsonObject refusal(const QString &message) {
    return QJsonObject{{QStringLiteral("code"), 20001},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("resultCode"), QString()}};
}

// The word counts in any mix of capitals but has to match whole: "yEs" offers the update, "yes!"
// does not. A refusal offers nothing and shows its own message as the tip.
INSTANTIATE_TEST_SUITE_P(Answers, VersionAnswerTest,
                         ::testing::Values(VersionCase{"Yes", answerWith(QStringLiteral("yes")), true, {}},
                                           VersionCase{"YesInCapitals", answerWith(QStringLiteral("YES")), true, {}},
                                           VersionCase{"YesMixedCase", answerWith(QStringLiteral("yEs")), true, {}},
                                           VersionCase{"No", answerWith(QStringLiteral("no")), false, {}},
                                           VersionCase{"YesWithMore", answerWith(QStringLiteral("yes!")), false, {}},
                                           VersionCase{"Empty", answerWith(QString()), false, {}},
                                           VersionCase{"Missing", answerWith(QJsonValue::Undefined), false, {}},
                                           VersionCase{"Refused", refusal(QStringLiteral("版本服务维护中")), false,
                                                       QStringLiteral("版本服务维护中")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartPageTest, StandInOffersItsNewerVersionAndUpdateOpensItsAddress) {
    guideAlreadySeen();
    useStandIn();
    // Set before the launch, because the version request goes out during it.
    server().setOfferUpdate(true);
    launchAndAwaitVersion();

    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("发现新版本"));
    EXPECT_TRUE(alert->message.contains(QStringLiteral("拼团"))) << alert->message.toStdString();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("现在更新")));
    // The whole list is compared, so the address must be opened exactly once and nothing else with
    // it.
    EXPECT_EQ(openedUrls,
              QList<QUrl>{QUrl(QStringLiteral("https://www.yunduoli.com/download/ios/yunduoli-1.1.0.ipa"))});
    // Pressing the button leads to no further call to the main host: the version check is still
    // the last one.
    EXPECT_EQ(lastMainRoute(), QStringLiteral("main/version/checkversion"));
}

TEST_F(StartPageTest, APlainStandInOffersNoUpdate) {
    guideAlreadySeen();
    useStandIn();
    launchAndAwaitVersion();
    EXPECT_FALSE(test::currentAlert());
    EXPECT_EQ(lastMainRoute(), QStringLiteral("main/version/checkversion"));
}

TEST_F(StartPageTest, StandInRefusalShowsItsMessage) {
    guideAlreadySeen();
    useStandIn();
    server().setFault(QStringLiteral("main/version/checkversion"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("暂无版本信息"), 20001});
    launchAndAwaitVersion();
    EXPECT_FALSE(test::currentAlert());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("暂无版本信息"));
}

// "现在更新" hands only web addresses to the desktop.
struct AddressCase {
    const char *name;
    QString path;
    bool opens;
};

class UpdateAddressTest : public StartPageTest, public ::testing::WithParamInterface<AddressCase> {};

// The update is offered for every path, even an unusable one; the address is judged when the
// button is pressed. A rejected path must leave the recorded list empty.
TEST_P(UpdateAddressTest, OpensOnlyWebAddresses) {
    guideAlreadySeen();
    answerVersionCheckWith(answerWith(QStringLiteral("yes"), GetParam().path));
    launchAndAwaitVersion();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("现在更新")));
    EXPECT_EQ(openedUrls, GetParam().opens ? QList<QUrl>{QUrl(GetParam().path)} : QList<QUrl>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, UpdateAddressTest,
                         ::testing::Values(AddressCase{"Https", QStringLiteral("https://dl.example.com/a.ipa"), true},
                                           AddressCase{"Http", QStringLiteral("http://dl.example.com/a.ipa"), true},
                                           AddressCase{"Empty", QString(), false},
                                           AddressCase{"LocalFile", QStringLiteral("file:///etc/passwd"), false},
                                           AddressCase{"Script", QStringLiteral("javascript:alert(1)"), false},
                                           AddressCase{"OtherScheme",
                                                       QStringLiteral("itms-services://?action=download"), false},
                                           AddressCase{"NoHost", QStringLiteral("https://"), false},
                                           AddressCase{"ShellText", QStringLiteral("; rm -rf ~"), false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartPageTest, TransportFailureWhileTheGuideShowsEntersOnce) {
    // The guide is not marked as seen, so it is the root while the request is still pending.
    failVersionCheckInTransport();
    launch();
    ASSERT_TRUE(qobject_cast<NewFeatureGuide *>(root()));

    // The failure itself takes the program from the guide to the tab bar, without a press on the
    // guide's button, and the start page records that it has entered.
    advance(10000); // the request layer gives up

    auto *tabs = qobject_cast<JQXTableBarController *>(root());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_TRUE(startPage()->hasEntered());
}

TEST_F(StartPageTest, TransportFailureLeavesARunningTabBarAlone) {
    guideAlreadySeen();
    failVersionCheckInTransport();
    launch();
    // A guarded pointer turns null if the tab bar is destroyed, so a replaced tab bar is noticed
    // without touching freed memory.
    QPointer<JQXTableBarController> tabs = qobject_cast<JQXTableBarController *>(root());
    ASSERT_TRUE(tabs);
    // Another tab is chosen before the failure, so a tab bar that was kept but reset would show in
    // the index below.
    tabs->selectTabByUser(JQXTableBarController::kHometasteTab);

    advance(10000);

    EXPECT_EQ(root(), tabs.data()) << "the running tab bar was replaced";
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->selectedIndex(), int(JQXTableBarController::kHometasteTab));
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
}

// The guide shows on the first run of each version.
struct GuideCase {
    const char *name;
    QVariant stored; // invalid: nothing stored
    bool showsGuide;
};

class GuideOncePerVersionTest : public StartPageTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideOncePerVersionTest, ShowsTheGuideOnlyOnAVersionsFirstRun) {
    // An invalid value stores nothing, which stands for a program that has never run here.
    if (GetParam().stored.isValid())
        platform::UserDefaults::standard().setObject(GetParam().stored, NewFeatureGuide::kVersionKey);
    launch();

    auto *guide = qobject_cast<NewFeatureGuide *>(root());
    EXPECT_EQ(bool(guide), GetParam().showsGuide);
    // One of the two must be the root: the tab bar exactly when the guide is not.
    EXPECT_EQ(bool(qobject_cast<JQXTableBarController *>(root())), !GetParam().showsGuide);
    // Stored before the guide is left, so a restart now does not show it again.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(NewFeatureGuide::kVersionKey),
              NewFeatureGuide::currentVersion());
    if (!guide)
        return;
    // Read before the second launch, which destroys the delegate and may take the guide with it.
    EXPECT_EQ(guide->imageNames(), JQXRootViewController::guideImageNames());
    launch(); // a restart with the guide on screen
    EXPECT_TRUE(qobject_cast<JQXTableBarController *>(root()));
}

// The stored text is compared with the current version: "0.9.0" differs from it and brings the
// guide back, while the current version goes straight to the tab bar.
INSTANTIATE_TEST_SUITE_P(Runs, GuideOncePerVersionTest,
                         ::testing::Values(GuideCase{"FirstRunEver", QVariant(), true},
                                           GuideCase{"FirstRunOfANewVersion", QStringLiteral("0.9.0"), true},
                                           GuideCase{"LaterRunOfTheSameVersion", NewFeatureGuide::currentVersion(),
                                                     false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartPageTest, GuidePagesThroughToTheEnterButton) {
    launch();
    auto *guide = qobject_cast<NewFeatureGuide *>(root());
    ASSERT_TRUE(guide);
    ui::Button *enter = guide->enterButton();
    ASSERT_TRUE(enter);
    // The button sits on the last page, centred at 0.85 of the height.
    const int pageWidth = ui::Screen::width();
    const QPointF centre = QRectF(enter->geometry()).center();
    // Positions are measured along the whole strip of pages, so two page widths are taken off
    // first. With a width of 400 the centre must lie at 800 + 200 = 1000, give or take 1.
    EXPECT_NEAR(centre.x() - pageWidth * 2, pageWidth / 2.0, 1);
    EXPECT_NEAR(centre.y(), ui::Screen::height() * 0.85, 1);

    // A tap on the pages moves one page on. The clock is advanced after each tap so that the move
    // is over before the page number is read; numbers start at 0, so 2 is the third page.
    ASSERT_TRUE(test::tap(guide->scrollView()));
    advance(1000);
    EXPECT_EQ(guide->currentPage(), 1);
    ASSERT_TRUE(test::tap(guide->scrollView()));
    advance(1000);
    EXPECT_EQ(guide->currentPage(), 2);

    // Tapped after paging to the end, since the button lies on the last page and is out of view
    // before that.
    ASSERT_TRUE(test::tap(enter));
    test::processEvents();
    EXPECT_TRUE(qobject_cast<JQXTableBarController *>(root()));
}

// The guide is not marked as seen, so the answer arrives while it is the root. The alert must
// leave it in place, both while it shows and after "稍后再说", which opens no address.
TEST_F(StartPageTest, UpdateAlertComesOverTheGuide) {
    answerVersionCheckWith(answerWith(QStringLiteral("yes")));
    launchAndAwaitVersion();
    EXPECT_TRUE(qobject_cast<NewFeatureGuide *>(root()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("发现新版本"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("稍后再说")));
    EXPECT_TRUE(openedUrls.isEmpty());
    EXPECT_TRUE(qobject_cast<NewFeatureGuide *>(root()));
}

} // namespace
