// The area chooser of the profile page and the city chooser of the classifieds lists.
#include "AddressTest.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "shop/address/JQXAreaViewModel.h"
#include "shop/address/JQXSelectAreaViewController.h"
#include "shop/address/JQXSelectCityController.h"

using namespace address_test;

namespace {

class ChooserTest : public AddressTest {
protected:
    void SetUp() override {
        AddressTest::SetUp();
        // The choosers are pushed on this tab's stack, so it has to be the one on screen before
        // they are tapped.
        tabs()->setSelectedIndex(JQXTableBarController::kMineTab);
    }
    template <typename Page> Page *push(Page *page) {
        mineNav()->pushViewController(page, true);
        // Waits out the transition, so that a test's first tap meets a page that is already in
        // place.
        settle();
        return page;
    }
    JQXSelectAreaViewController *openAreaChooser() {
        auto *page = new JQXSelectAreaViewController;
        page->setViewModel(new JQXAreaViewModel);
        // Each call is recorded as one string of id:name pairs joined by commas. The size of sent
        // is thus the number of calls, and one comparison checks ids, names and their order
        // together.
        page->setSendAreaBlock([this](const QList<JQXOrderProvinceModel> &regions) {
            QStringList names;
            for (const auto &r : regions)
                names << r.regionId + QLatin1Char(':') + r.regionName;
            sent << names.join(u',');
        });
        page->setBackAreaBlock([this](const QVariant &value) {
            ++backs;
            EXPECT_FALSE(value.isValid());
        });
        return push(page);
    }
    // Taps the field, waits for its list, picks the entry.
    bool choose(JQXSelectField *field, const QString &name) {
        // Stops before any waiting when the tap does not land, so the caller's ASSERT_TRUE fails
        // at the choice itself.
        if (!test::tap(field->button()))
            return false;
        awaitAnswers();
        // The activity overlay takes touches while it fades, so the pick would not reach the
        // pop-up without this wait.
        hudGone();
        return pick(name);
    }
    // "确定" on the chooser's bar; answers the tip it showed, if any.
    QString confirmArea(JQXSelectAreaViewController *page) {
        // Clears an older tip first, since it would otherwise be read as the answer to this press.
        // The new tip is read before the second wait removes it; an empty text means the chooser
        // accepted the choice.
        tipGone();
        EXPECT_TRUE(tapBarRight(page));
        const QString tip = test::currentTipText();
        tipGone();
        return tip;
    }

    QStringList sent;
    int backs = 0;
};

TEST_F(ChooserTest, TheAreaChooserAsksForEachLevelInTurnThenHandsAllThree) {
    JQXSelectAreaViewController *page = openAreaChooser();
    using Tag = JQXSelectAreaViewController::Tag;
    // A level's field does not exist until the level above it has been chosen, so at this point
    // only the province can be tapped.
    EXPECT_FALSE(page->field(Tag::kCityTag));
    EXPECT_EQ(confirmArea(page), "请选择省份");
    ASSERT_TRUE(choose(page->field(Tag::kProvinceTag), "四川省"));
    // The leading spaces belong to the text: three before a chosen name, one before a placeholder
    // such as 选择市.
    EXPECT_EQ(page->field(Tag::kProvinceTag)->text(), "   四川省");
    ASSERT_TRUE(page->field(Tag::kCityTag));
    EXPECT_EQ(page->field(Tag::kCityTag)->text(), " 选择市");
    EXPECT_EQ(confirmArea(page), "请选择城市");
    ASSERT_TRUE(choose(page->field(Tag::kCityTag), "绵阳市"));
    EXPECT_EQ(page->field(Tag::kAreaTag)->text(), " 选择地区");
    EXPECT_EQ(confirmArea(page), "请选择地区");
    ASSERT_TRUE(choose(page->field(Tag::kAreaTag), "涪城区"));
    // Cities and areas come from the same route and differ in the id sent. The last call asked for
    // areas, so it carries the city's 510700 and not the province's 510000.
    EXPECT_EQ(fieldOf(requestsTo("main/address/region").last(), "regionId"), "510700");
    EXPECT_TRUE(confirmArea(page).isEmpty());
    EXPECT_EQ(sent, QStringList{"510000:四川省,510700:绵阳市,510703:涪城区"});
    EXPECT_EQ(backs, 0);
    settle();
    // The page is compared by pointer after the transition, so this holds whatever page is now on
    // top.
    EXPECT_NE(topPage<JQXSelectAreaViewController>(), page);
}

TEST_F(ChooserTest, TheAreaChooserDropsLowerLevelsOnlyForADifferentUpperOne) {
    JQXSelectAreaViewController *page = openAreaChooser();
    using Tag = JQXSelectAreaViewController::Tag;
    ASSERT_TRUE(choose(page->field(Tag::kProvinceTag), "四川省"));
    ASSERT_TRUE(choose(page->field(Tag::kCityTag), "成都市"));
    ASSERT_TRUE(choose(page->field(Tag::kAreaTag), "锦江区"));

    // The province pop-up closed with "取消", then the same province again.
    ASSERT_TRUE(test::tap(page->field(Tag::kProvinceTag)->button()));
    awaitAnswers();
    hudGone();
    // Cancelling must leave the held province and everything below it as they were, which the area
    // text checked after the next choice confirms.
    ASSERT_TRUE(test::tap(openPop(window.get())->cancelButton()));
    ASSERT_TRUE(choose(page->field(Tag::kProvinceTag), "四川省"));
    EXPECT_EQ(page->field(Tag::kAreaTag)->text(), "   锦江区");

    // A different province resets both lower fields to their placeholders but leaves them on the
    // page. The area field can therefore still be tapped while no city is held.
    ASSERT_TRUE(choose(page->field(Tag::kProvinceTag), "重庆市"));
    EXPECT_EQ(page->field(Tag::kCityTag)->text(), " 选择市");
    EXPECT_EQ(page->field(Tag::kAreaTag)->text(), " 选择地区");
    EXPECT_EQ(confirmArea(page), "请选择城市");
    tipGone();
    ASSERT_TRUE(test::tap(page->field(Tag::kAreaTag)->button()));
    EXPECT_EQ(test::currentTipText(), "请先选择城市");
    tipGone();
    // 重庆市 is the name of both the province, 500000, and its city, 500100. Only the ids in the
    // final answer tell the two levels apart.
    ASSERT_TRUE(choose(page->field(Tag::kCityTag), "重庆市"));
    EXPECT_EQ(confirmArea(page), "请选择地区");
    ASSERT_TRUE(choose(page->field(Tag::kAreaTag), "渝中区"));
    EXPECT_TRUE(confirmArea(page).isEmpty());
    EXPECT_EQ(sent, QStringList{"500000:重庆市,500100:重庆市,500103:渝中区"});
}

TEST_F(ChooserTest, TheAreaChoosersBackCallsOnlyItsBackBlock) {
    JQXSelectAreaViewController *page = openAreaChooser();
    // A province is already held when the page is left, so an empty sent shows that going back
    // does not hand over a partial choice.
    ASSERT_TRUE(choose(page->field(JQXSelectAreaViewController::kProvinceTag), "北京市"));
    ASSERT_TRUE(tapBarLeft(page));
    settle();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_NE(topPage<JQXSelectAreaViewController>(), page);
}

// One way to end up with a tip in place of a pop-up. The name labels the generated test and its
// printed parameter; without a fault the service answers normally.
struct AreaTipCase {
    const char *name;
    JQXSelectAreaViewController::Tag tag;
    std::optional<server::FaultKind> fault;
    QString tip;
    friend void PrintTo(const AreaTipCase &c, std::ostream *os) { *os << c.name; }
};

class AreaChooserTipTest : public ChooserTest, public ::testing::WithParamInterface<AreaTipCase> {};

TEST_P(AreaChooserTipTest, ShowsTheTipAndNoPopUp) {
    const AreaTipCase &c = GetParam();
    // The fault is set before the page opens, so it covers the first province request whenever the
    // page makes it.
    if (c.fault)
        server().setFault("main/address/province", {*c.fault});
    JQXSelectAreaViewController *page = openAreaChooser();
    // The tag names the level that is missing, not the field tapped: the city case taps the area
    // field. Going from 北京市 to 重庆市 drops the city but keeps that field on the page.
    if (c.tag == JQXSelectAreaViewController::kCityTag) {
        // A city field shows once a province is held; the area one needs a city first.
        ASSERT_TRUE(choose(page->field(JQXSelectAreaViewController::kProvinceTag), "北京市"));
        ASSERT_TRUE(choose(page->field(JQXSelectAreaViewController::kCityTag), "北京市"));
        ASSERT_TRUE(choose(page->field(JQXSelectAreaViewController::kProvinceTag), "重庆市"));
        tipGone();
        ASSERT_TRUE(test::tap(page->field(JQXSelectAreaViewController::kAreaTag)->button()));
    } else {
        ASSERT_TRUE(test::tap(page->field(c.tag)->button()));
    }
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), c.tip);
    EXPECT_FALSE(openPop(window.get()));
    // The overlay is still fading when the answer has been handled, so the check that it is gone
    // has to wait.
    hudGone();
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

INSTANTIATE_TEST_SUITE_P(
    Tips, AreaChooserTipTest,
    ::testing::Values(AreaTipCase{"AreaWithoutCity", JQXSelectAreaViewController::kCityTag, {}, "请先选择城市"},
                      AreaTipCase{"RefusedList", JQXSelectAreaViewController::kProvinceTag, server::FaultKind::Refusal,
                                  "没有数据"},
                      AreaTipCase{"TransportFailure", JQXSelectAreaViewController::kProvinceTag,
                                  server::FaultKind::Html500, "请检查您的网络,稍后再试"}),
    [](const auto &info) { return std::string(info.param.name); });

// This chooser shares the tab's navigation bar, so its buttons are looked up there by object name
// and not on the page.
class CityChooserTest : public ChooserTest {
protected:
    JQXSelectCityController *openCityChooser() { return push(new JQXSelectCityController); }
    QString confirmCity() {
        tipGone();
        auto *button = mineNav()->navigationBar()->findChild<ui::Button *>("sureButton");
        // The null check comes first, so a missing button fails the expectation and is never
        // tapped.
        EXPECT_TRUE(button && test::tap(button));
        const QString tip = test::currentTipText();
        tipGone();
        return tip;
    }
    static QString storedCity() { return platform::UserDefaults::standard().stringForKey("city"); }
};

TEST_F(CityChooserTest, ConfirmAsksForProvinceThenCityAndStoresTheCityName) {
    // Seeds a city that is not chosen in this test, so a refused confirm that wrote to the
    // defaults would show.
    platform::UserDefaults::standard().setString("南充市", "city");
    JQXSelectCityController *page = openCityChooser();
    EXPECT_EQ(mineNav()->navigationBar()->title(), "选择城市");
    EXPECT_EQ(confirmCity(), "请选择省份");
    ASSERT_TRUE(choose(page->provinceLabel(), "广东省"));
    EXPECT_EQ(page->provinceLabel()->text(), "  广东省");
    EXPECT_TRUE(requestsTo("main/address/province").first().query.isEmpty()) << "the province call carries nothing";
    EXPECT_EQ(confirmCity(), "请选择城市");
    ASSERT_TRUE(choose(page->cityLabel(), "深圳市"));
    const auto cityCall = requestsTo("main/address/region");
    ASSERT_EQ(cityCall.size(), 1);
    // Comparing the whole query also rules out extra fields: the city call carries the province's
    // id and nothing else.
    EXPECT_EQ(cityCall.first().query, (server::NameValues{{"regionId", "440000"}}));

    // Another province asks for a city again, though the old name is still held.
    ASSERT_TRUE(choose(page->provinceLabel(), "四川省"));
    EXPECT_EQ(page->cityLabel()->text(), " 选择市");
    EXPECT_EQ(confirmCity(), "请选择城市");
    // Two confirms have been refused after a city was picked or missing, and the seeded name is
    // still stored.
    EXPECT_EQ(storedCity(), "南充市");
    ASSERT_TRUE(choose(page->cityLabel(), "成都市"));
    EXPECT_TRUE(confirmCity().isEmpty());
    EXPECT_EQ(storedCity(), "成都市");
    settle();
    EXPECT_NE(topPage<JQXSelectCityController>(), page);
}

TEST_F(CityChooserTest, BackLeavesTheStoredCityAloneAndTheBarAsItWas) {
    platform::UserDefaults::standard().setString("南充市", "city");
    ui::NavigationBar *bar = mineNav()->navigationBar();
    // Both colours are read before the push, because the page recolours a bar that the other pages
    // of this stack use too.
    const QColor barBefore = bar->barTintColor();
    const QColor titleBefore = bar->titleLabel()->textColor();
    JQXSelectCityController *page = openCityChooser();
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(choose(page->provinceLabel(), "广东省"));
    ASSERT_TRUE(choose(page->cityLabel(), "广州市"));
    // Province and city are both chosen here but not confirmed, so the stored name must survive a
    // complete choice as well.
    ASSERT_TRUE(test::tap(mineNav()->navigationBar()->findChild<ui::Button *>("backButton")));
    settle();
    EXPECT_NE(topPage<JQXSelectCityController>(), page);
    EXPECT_EQ(storedCity(), "南充市");
    EXPECT_EQ(bar->barTintColor(), barBefore);
    EXPECT_EQ(bar->titleLabel()->textColor(), titleBefore);
}

// A refusal is handled differently from the area chooser, which shows a tip and no pop-up. Here
// the refused list counts as an empty one, and only a failed call opens nothing.
TEST_F(CityChooserTest, ARefusedListOpensAnEmptyPopUpAndAFailureNothing) {
    JQXSelectCityController *page = openCityChooser();
    server().setFault("main/address/province", {server::FaultKind::Refusal});
    ASSERT_TRUE(test::tap(page->provinceLabel()->button()));
    awaitAnswers();
    JQXAreaChoosePopView *pop = openPop(window.get());
    ASSERT_TRUE(pop);
    EXPECT_TRUE(wheelTitles(pop).isEmpty());
    // Closes the empty pop-up, as the check after the failed call would otherwise find this one.
    ASSERT_TRUE(test::tap(pop->cancelButton()));

    server().setFault("main/address/province", {server::FaultKind::Html500});
    ASSERT_TRUE(test::tap(page->provinceLabel()->button()));
    awaitAnswers();
    EXPECT_FALSE(openPop(window.get()));
    EXPECT_TRUE(test::currentTipText().isEmpty());
}

TEST_F(CityChooserTest, TwoTapsBeforeTheAnswerOpenTwoPopUps) {
    JQXSelectCityController *page = openCityChooser();
    ASSERT_TRUE(test::tap(page->provinceLabel()->button()));
    // Nothing waits between the taps, so both land before an answer is handled. Each tap sends its
    // own request, and each answer opens a pop-up.
    ASSERT_TRUE(test::tap(page->provinceLabel()->button()));
    awaitAnswers();
    test::processEvents();
    // Pop-ups are direct children of the window, so the search needs to go no deeper.
    EXPECT_EQ(window->findChildren<JQXAreaChoosePopView *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

} // namespace
