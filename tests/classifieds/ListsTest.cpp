// The three lists of the shake tab: the city they ask for, their rows, where they end,
// and what they show for refusals and failures.
#include "ClassifiedsPageTest.h"

#include "kits/map/FakeLocationKit.h"

#include "classifieds/JQXPublishHouseInfoController.h"
#include "classifieds/JQXRentHouseCell.h"
#include "classifieds/JQXRentHouseDetailViewController.h"
#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondHandCell.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSecondHandPublishViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkCell.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "classifieds/JQXWorkDetailViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "shop/address/JQXSelectCityController.h"

using namespace classifieds_test;

namespace {

// Opens the shake tab and checks its job, second-hand and house lists through their requests,
// their rows and their city headers. The three follow one stored city: a change of it clears their
// rows and makes them ask again. Tests steer the server by setting faults on a list's route,
// before the tab opens to spoil the first load, or afterwards to spoil a later one. Rows are read
// after the answers are awaited, except where the state in between is the point.
class ListsTest : public ClassifiedsPageTest {
protected:
    // Takes the titles from the page's job list and not from cells, so rows outside the screen
    // count as well.
    static QStringList jobTitles(JQXSeekWorkViewController *page) {
        QStringList out;
        for (const auto &job : page->jobLists())
            out << job.jobName;
        return out;
    }
    // Writes straight to the defaults key the pages read their city from, which spares the tests
    // from working the chooser's own controls. Callers then tap back before they look at the
    // lists.
    static void chooseCity(const QString &city) { platform::UserDefaults::standard().setString(city, "city"); }
};

// Each header names the city whose rows it lists.
TEST_F(ListsTest, WithoutAChosenCityEveryListAsksForXianAndSaysSo) {
    ASSERT_TRUE(openShakeTab());
    const auto jobs = requestsTo("main/companyJob/list");
    ASSERT_EQ(jobs.size(), 1) << "asked once, when the tab loaded";
    EXPECT_EQ(fieldOf(jobs.first(), "cityName"), "西安");
    EXPECT_EQ(fieldOf(jobs.first(), "token"), token);
    // Offers come in pages: page 1 with a size of 10 brings ten of the city's twelve, which is why
    // the list below holds 10.
    const auto offers = requestsTo("test/shopUsed/list");
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(fieldOf(offers.first(), "cityName"), "西安");
    EXPECT_EQ(fieldOf(offers.first(), "source"), "ios");
    EXPECT_EQ(fieldOf(offers.first(), "pageNumber"), "1");
    EXPECT_EQ(fieldOf(offers.first(), "pageSize"), "10");
    // Houses are asked for up to 100 at once, so the city's four arrive together. The count of
    // query fields catches any extra one.
    const auto houses = requestsTo("main/renthouse/gethouses");
    ASSERT_EQ(houses.size(), 1);
    EXPECT_EQ(houses.first().query.size(), 3) << "no token, no source";
    EXPECT_EQ(fieldOf(houses.first(), "city"), "西安");
    EXPECT_EQ(fieldOf(houses.first(), "pageSize"), "100");

    // The rows are 西安's: the header says so rather than standing blank over them.
    EXPECT_EQ(jobsPage()->jobLists().size(), 4);
    EXPECT_EQ(jobsPage()->address()->text(), "西安");
    EXPECT_EQ(secondhandPage()->seconLists().size(), 10) << "the first page of twelve";
    EXPECT_EQ(secondhandPage()->placeLabel()->text(), "西安");
    EXPECT_EQ(rentPage()->dataArr().size(), 4);
    EXPECT_EQ(rentPage()->placeLabel()->text(), "西安");
}

// The shake page stores the city it locates: the lists follow it at once, without being
// shown again, so the first visit to 淘二手 names the user's city and lists its offers.
TEST_F(ListsTest, TheLocatedCityReachesEveryListAtOnce) {
    ASSERT_TRUE(openShakeTab());
    // The fake kit answers only when told to, so there has to be a pending request before
    // answerLast can serve it.
    ASSERT_FALSE(fakes.location->requests.isEmpty()) << "the shake page asks where the phone is";
    // Counted before the city is known, so the check below proves exactly one more request:
    // neither missed nor sent twice.
    const int asked = int(requestsTo("test/shopUsed/list").size());
    fakes.location->answerLast(kits::FakeLocationKit::success(30.66, 104.06, QStringLiteral("四川省"),
                                                              QStringLiteral("成都市"), QStringLiteral("锦江区")));
    awaitAnswers();
    EXPECT_EQ(int(requestsTo("test/shopUsed/list").size()), asked + 1);
    // The located "成都市" is asked for and shown as "成都", without its last character. A city stored
    // by the chooser keeps its full form, as the next test shows.
    EXPECT_EQ(fieldOf(requestsTo("test/shopUsed/list").last(), "cityName"), "成都");
    // The segment is chosen only after the request was checked, which proves that the list asked
    // without being on screen.
    chooseSegment(2);
    EXPECT_EQ(secondhandPage()->placeLabel()->text(), "成都");
    EXPECT_EQ(secondhandPage()->seconLists().size(), 2);
    EXPECT_EQ(jobsPage()->address()->text(), "成都");
    EXPECT_EQ(rentPage()->placeLabel()->text(), "成都");
}

TEST_F(ListsTest, ACityChosenInTheChooserRefreshesHeadersAndRows) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(1);
    // The chooser is opened from the jobs page alone, yet the other two lists must change with it.
    ASSERT_TRUE(test::tap(jobsPage()->selectBtn()));
    settle();
    ASSERT_TRUE(topPage<JQXSelectCityController>());
    EXPECT_TRUE(tabs->tabBar()->isVisible()) << "the chooser keeps the tab bar";
    chooseCity("成都市"); // as the chooser's "确定" stores it
    ASSERT_TRUE(tapBack());
    awaitAnswers();
    EXPECT_EQ(jobsPage()->address()->text(), "成都市");
    EXPECT_EQ(secondhandPage()->placeLabel()->text(), "成都市");
    EXPECT_EQ(rentPage()->placeLabel()->text(), "成都市");
    EXPECT_EQ(fieldOf(requestsTo("main/companyJob/list").last(), "cityName"), "成都市");
    EXPECT_EQ(fieldOf(requestsTo("test/shopUsed/list").last(), "cityName"), "成都市");
    EXPECT_EQ(fieldOf(requestsTo("main/renthouse/gethouses").last(), "city"), "成都市");
    // This city has two rows in each list where the first had four or ten, so the counts tell new
    // rows from old ones.
    EXPECT_EQ(jobTitles(jobsPage()).size(), 2);
    EXPECT_EQ(secondhandPage()->seconLists().size(), 2);
    EXPECT_EQ(rentPage()->dataArr().size(), 2);

    // The same city again asks nothing.
    const int asked = int(requestsTo("main/companyJob/list").size());
    ASSERT_TRUE(test::tap(jobsPage()->selectBtn()));
    settle();
    ASSERT_TRUE(tapBack());
    awaitAnswers();
    EXPECT_EQ(requestsTo("main/companyJob/list").size(), asked);
}

// Rows of the city asked for before must not stay under the new city's header.
struct OtherCityRow {
    // Gives the test its suffix, as in Lists/OtherCityAnswers.LeaveNoRowsOfTheLastCity/refused.
    const char *name;
    server::Fault fault;
    QString tip;
};

class OtherCityAnswers : public ListsTest, public ::testing::WithParamInterface<OtherCityRow> {};

TEST_P(OtherCityAnswers, LeaveNoRowsOfTheLastCity) {
    ASSERT_TRUE(openShakeTab());
    // The lists must hold rows first, otherwise finding them empty at the end would prove nothing.
    ASSERT_FALSE(jobsPage()->jobLists().isEmpty());
    ASSERT_FALSE(secondhandPage()->seconLists().isEmpty());
    ASSERT_FALSE(rentPage()->dataArr().isEmpty());
    // Set once the first city's rows are in, and on all three routes, because one change of city
    // makes every list ask again.
    for (const char *route : {"main/companyJob/list", "test/shopUsed/list", "main/renthouse/gethouses"})
        server().setFault(QString::fromLatin1(route), GetParam().fault);
    chooseSegment(1);
    ASSERT_TRUE(test::tap(jobsPage()->selectBtn()));
    settle();
    chooseCity("成都市");
    ASSERT_TRUE(tapBack());
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    EXPECT_EQ(jobsPage()->address()->text(), "成都市");
    EXPECT_TRUE(jobsPage()->jobLists().isEmpty());
    // The table is checked beside the data: a list emptied without reloading its table would still
    // show the old rows.
    EXPECT_EQ(jobsPage()->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(secondhandPage()->seconLists().isEmpty());
    EXPECT_EQ(secondhandPage()->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(rentPage()->dataArr().isEmpty());
    EXPECT_EQ(rentPage()->tableView()->numberOfRows(0), 0);
}

// Builds a refusal in a single expression, so that it can stand inside the parameter tables. The
// message is taken as UTF-8 because it holds Chinese text.
server::Fault refused(const char *message) {
    server::Fault fault{server::FaultKind::Refusal};
    fault.message = QString::fromUtf8(message);
    return fault;
}

// While the new city's rows are on their way (a slow service) the last city's rows are
// gone from under its header already.
TEST_F(ListsTest, RowsOfTheLastCityGoWhileTheNewOnesAreOnTheirWay) {
    ASSERT_TRUE(openShakeTab());
    ASSERT_FALSE(jobsPage()->jobLists().isEmpty());
    server::Fault late{server::FaultKind::Slow};
    for (const char *route : {"main/companyJob/list", "test/shopUsed/list", "main/renthouse/gethouses"})
        server().setFault(QString::fromLatin1(route), late);
    chooseSegment(1);
    ASSERT_TRUE(test::tap(jobsPage()->selectBtn()));
    settle();
    chooseCity("石家庄市");
    ASSERT_TRUE(tapBack());
    // Only the page change is waited for. Waiting for the answers as well would let the new rows
    // in and miss the moment under test.
    settle();
    EXPECT_EQ(jobsPage()->address()->text(), "石家庄市");
    EXPECT_EQ(jobsPage()->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(secondhandPage()->placeLabel()->text(), "石家庄市");
    EXPECT_EQ(secondhandPage()->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(rentPage()->placeLabel()->text(), "石家庄市");
    EXPECT_TRUE(rentPage()->dataArr().isEmpty());
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Lists, OtherCityAnswers,
                         ::testing::Values(OtherCityRow{"refused", refused("城市未开通"), "城市未开通"},
                                           OtherCityRow{"failed", {server::FaultKind::Html500}, kNetworkTip}),
                         [](const auto &info) { return std::string(info.param.name); });

// Segment 1 is jobs, 2 second-hand offers and 3 houses. The tests that take this row treat any
// other number as houses.
struct ListRow {
    const char *name;
    int segment;
};

class ListTables : public ListsTest, public ::testing::WithParamInterface<ListRow> {};

// The pages are as tall as the screen inside the tab's pager: the table must stop at
// the tab bar or its last rows could never be reached.
TEST_P(ListTables, EndAboveTheTabBarSoTheLastRowCanBeReached) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(GetParam().segment);
    settle();
    ui::TableView *table = GetParam().segment == 1   ? jobsPage()->tableView()
                           : GetParam().segment == 2 ? secondhandPage()->tableView()
                                                     : rentPage()->tableView();
    ASSERT_TRUE(table);
    // Table and tab bar have different parents, so their positions can be compared only in the
    // window's coordinates. The point at y = height() is the first line below the table, which may
    // equal the tab bar's top.
    const int tableBottom = table->mapTo(window.get(), QPoint(0, table->height())).y();
    const int tabBarTop = tabs->tabBar()->mapTo(window.get(), QPoint(0, 0)).y();
    EXPECT_LE(tableBottom, tabBarTop);
    // Allows a gap of one pixel for rounding: with the tab bar at 500, a table ending at 499 or
    // 500 passes. A shorter table would waste space above the bar.
    EXPECT_GE(tableBottom, tabBarTop - 1);
    // An empty table gives -1 here, and the next check stops the test before a cell is asked for.
    const int last = table->numberOfRows(0) - 1;
    ASSERT_GE(last, 0);
    ui::TableViewCell *cell = cellAt(table, last);
    ASSERT_TRUE(cell);
    EXPECT_LE(cell->mapTo(window.get(), QPoint(0, cell->height())).y(), tabBarTop);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTables,
                         ::testing::Values(ListRow{"jobs", 1}, ListRow{"secondhand", 2}, ListRow{"houses", 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListsTest, AJobRowOpensItsDetailWithoutTheTabBar) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(1);
    JQXSeekWorkViewController *jobs = jobsPage();
    EXPECT_EQ(jobs->tableView()->numberOfRows(0), 4);
    auto *row = static_cast<JQXSeekWorkCell *>(cellAt(jobs->tableView(), 1));
    // The cell is compared with the entry at the same index, which ties the order of the rows to
    // the order of the data.
    EXPECT_EQ(row->positionLabel()->text(), jobs->jobLists().at(1).jobName);
    EXPECT_NEAR(jobs->heightForRow(jobs->tableView(), ui::IndexPath(0, 1)), 70, 0.01);
    ASSERT_TRUE(tapRow(jobs->tableView(), 1));
    auto *detail = topPage<JQXWorkDetailViewController>();
    ASSERT_TRUE(detail);
    // The tapped row has index 1 but its job has the id 3, so passing on the row number instead of
    // the id would fail here.
    EXPECT_EQ(detail->aid(), "3");
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    awaitAnswers();
    ASSERT_TRUE(tapBack());
    EXPECT_TRUE(tabs->tabBar()->isVisible()) << "back on return";
    EXPECT_EQ(topPage<JQXCityGroupViewController>() != nullptr, true);
}

TEST_F(ListsTest, AnOfferRowShowsItsOfferAndOpensItsDetailWithTheTabBar) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(2);
    JQXSecondhandViewController *list = secondhandPage();
    auto *row = static_cast<JQXSecondHandCell *>(cellAt(list->tableView(), 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), list->seconLists().first().title);
    EXPECT_EQ(row->priceLabel()->text(), list->seconLists().first().price);
    // The price stands as the bare value, with no currency character added by the cell.
    EXPECT_FALSE(row->priceLabel()->text().contains("元"));
    EXPECT_EQ(row->resourceLabel()->text(), "个人");
    ASSERT_TRUE(tapRow(list->tableView(), 2));
    auto *detail = topPage<JQXSecondHandDetailViewController>();
    ASSERT_TRUE(detail);
    // Again index and id differ: the row at index 2 is the offer with id 10.
    EXPECT_EQ(detail->suId(), "10");
    // An offer's detail keeps the tab bar, while the details of jobs and houses hide it.
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    awaitAnswers();
}

TEST_F(ListsTest, AHouseRowOpensItsDescriptionWithoutTheTabBar) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(3);
    JQXRentHouseViewController *list = rentPage();
    auto *row = static_cast<JQXRentHouseCell *>(cellAt(list->tableView(), 3));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "精装一室一厅 拎包入住");
    EXPECT_EQ(row->addressLabel()->text(), "阳光花园一期");
    EXPECT_EQ(row->priceLabel()->text(), "1500.00");
    EXPECT_EQ(row->typeLabel()->text(), "个人");
    // The cell must hold a full address, the image host followed by the picture's path.
    EXPECT_EQ(row->picImageView()->imageUrl(), QUrl(imageHost() + "classifieds/houses/xa-1-1.jpg"));
    ASSERT_TRUE(tapRow(list->tableView(), 2));
    auto *detail = topPage<JQXRentHouseDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->houseId(), "2");
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // The request is looked up only after this wait, so that the last one on the detail route is
    // the page just opened.
    awaitAnswers();
    EXPECT_EQ(fieldOf(requestsTo("main/renthouse/detail").last(), "id"), "2");
}

TEST_F(ListsTest, ThePublishButtonsOpenTheForms) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(2);
    ASSERT_TRUE(test::tap(secondhandPage()->publishBtn()));
    settle();
    ASSERT_TRUE(topPage<JQXSecondHandPublishViewController>());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    ASSERT_TRUE(tapBack());
    // The segment is chosen anew after each return, so the test does not depend on which list the
    // tab shows when a form closes.
    chooseSegment(3);
    ASSERT_TRUE(test::tap(rentPage()->publishBtn()));
    settle();
    ASSERT_TRUE(topPage<JQXPublishHouseInfoController>());
    // The house form hides the tab bar, unlike the second-hand form above.
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    ASSERT_TRUE(tapBack());
    chooseSegment(3);
    // The place button of the house list leads to the same city chooser as the button on the jobs
    // page.
    ASSERT_TRUE(test::tap(rentPage()->placeBtn()));
    settle();
    EXPECT_TRUE(topPage<JQXSelectCityController>());
}

// Asks the server for an answer with null where its arrays belong. The lists must report that as a
// failure and not pass it off as a city without rows.
server::Fault unreadableList() {
    server::Fault fault{server::FaultKind::Mistyped};
    fault.mistype = server::Mistype::ArraysAsNull;
    return fault;
}

struct AnswerRow {
    const char *name;
    // Serves twice: it names the route that fails, and the test works out from it which list to
    // look at.
    const char *route;
    server::Fault fault;
    QString tip;
};

class ListAnswers : public ListsTest, public ::testing::WithParamInterface<AnswerRow> {};

// Every list reports a refusal by its message and a failure by the network tip, and
// keeps no rows of it.
TEST_P(ListAnswers, ShowTheirTipAndNoRows) {
    // Set before the tab opens, so the very first load meets the fault. The other two routes stay
    // healthy, which leaves one list to account for the tip.
    server().setFault(QString::fromLatin1(GetParam().route), GetParam().fault);
    ASSERT_TRUE(openShakeTab());
    const QString route = QString::fromLatin1(GetParam().route);
    // A route with neither "companyJob" nor "shopUsed" in it counts as the house list, so a row
    // for a new list needs its own branch here and in the check below.
    if (route.contains("companyJob"))
        chooseSegment(1);
    else if (route.contains("shopUsed"))
        chooseSegment(2);
    else
        chooseSegment(3);
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    if (route.contains("companyJob"))
        EXPECT_TRUE(jobsPage()->jobLists().isEmpty());
    else if (route.contains("shopUsed"))
        EXPECT_TRUE(secondhandPage()->seconLists().isEmpty());
    else
        EXPECT_TRUE(rentPage()->dataArr().isEmpty());
}

// Each list meets a refusal, a failure and an unreadable list. A refusal brings its own message; a
// server error, a broken body and null arrays all end in the same network tip.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListAnswers,
    ::testing::Values(AnswerRow{"jobsRefused", "main/companyJob/list", refused("城市未开通"), "城市未开通"},
                      AnswerRow{"jobsFail", "main/companyJob/list", {server::FaultKind::Html500}, kNetworkTip},
                      AnswerRow{"offersRefused", "test/shopUsed/list", refused("暂无货源"), "暂无货源"},
                      AnswerRow{"offersFail", "test/shopUsed/list", {server::FaultKind::BrokenBody}, kNetworkTip},
                      AnswerRow{"housesRefused", "main/renthouse/gethouses", refused("房源维护中"), "房源维护中"},
                      AnswerRow{"housesFail", "main/renthouse/gethouses", {server::FaultKind::Html500}, kNetworkTip},
                      AnswerRow{"jobsUnreadable", "main/companyJob/list", unreadableList(), kNetworkTip},
                      AnswerRow{"offersUnreadable", "test/shopUsed/list", unreadableList(), kNetworkTip},
                      AnswerRow{"housesUnreadable", "main/renthouse/gethouses", unreadableList(), kNetworkTip}),
    [](const auto &info) { return std::string(info.param.name); });

// After a failure a list is not left empty for good: pulled down, it asks again.
class ListsAfterFailure : public ListsTest, public ::testing::WithParamInterface<ListRow> {};

// The page itself says that its list failed (a tip in the window may have gone by while
// another page showed), until a list is had.
TEST_P(ListsAfterFailure, PullDownAsksAgainAndShowsTheRows) {
    server::Fault badGateway{server::FaultKind::ErrorStatus};
    badGateway.status = 502;
    // All three routes fail, so whichever segment the parameter picks, its first load has gone
    // wrong.
    for (const char *route : {"main/companyJob/list", "test/shopUsed/list", "main/renthouse/gethouses"})
        server().setFault(QString::fromLatin1(route), badGateway);
    ASSERT_TRUE(openShakeTab());
    chooseSegment(GetParam().segment);
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    // The casts give the three branches one common type, since pointers to different page classes
    // cannot be mixed in a conditional expression. From here on the test needs only what the list
    // pages share.
    ClassifiedsListPage *page = GetParam().segment == 1   ? static_cast<ClassifiedsListPage *>(jobsPage())
                                : GetParam().segment == 2 ? static_cast<ClassifiedsListPage *>(secondhandPage())
                                                          : static_cast<ClassifiedsListPage *>(rentPage());
    ASSERT_TRUE(page->failedStrip());
    // Visibility is judged relative to the page's own view, so the result does not depend on
    // whether the views around the page are shown.
    EXPECT_TRUE(page->failedStrip()->isVisibleTo(page->view()));
    EXPECT_EQ(page->failedStrip()->text(), ClassifiedsListPage::kLoadFailedText);
    // The faults have to go before the pull, or the second request would fail like the first.
    server().clearFaults();
    ui::TableView *table = page->tableView();
    ASSERT_TRUE(table) << "a list that failed has its table, to pull";
    ASSERT_TRUE(table->refreshHeader());
    // Starts the refresh from code in place of a drag; the request that follows is the one awaited
    // next.
    table->refreshHeader()->beginRefreshing();
    awaitAnswers();
    EXPECT_GT(table->numberOfRows(0), 0);
    // A good answer must also end the spinner and hide the strip, or the page would still look
    // busy or failed above its fresh rows.
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_FALSE(page->failedStrip()->isVisibleTo(page->view()));
}

INSTANTIATE_TEST_SUITE_P(Lists, ListsAfterFailure,
                         ::testing::Values(ListRow{"jobs", 1}, ListRow{"offers", 2}, ListRow{"houses", 3}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
