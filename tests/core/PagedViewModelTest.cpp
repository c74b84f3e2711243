/*
 * Checks the paging rules of PagedViewModel alone, then bound to a table's pull controls, then
 * against a server. The first two mostly use ScriptedList, whose streams stay open until a test
 * calls answer() or fail(), so pages can arrive late, out of order or after they were dropped. Its
 * requests vector ties the parts together: a request's index is its place in the sending order,
 * names it in the steps and goes into its row values, so the final rows show which requests filled
 * the list.
 */
#include "core/net/PagedViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"

#include "AppTest.h"
#include "Recorder.h"
#include "ServerTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// With this size an answer of 3 rows is a full page, while 0, 1 or 2 rows mark the end of the
// list.
constexpr int kPageSize = 3;

// A list whose pages answer only when the test says so. Row values tell which
// request brought them: request r's k-th row is r * 100 + k.
class ScriptedList : public PagedViewModel<int> {
public:
    struct Request {
        int page = 0;
        rx::SubscriberPtr<QList<int>> subscriber;
        bool settled = false;
        bool cancelled = false; // ended before it was answered
    };

    ScriptedList() : PagedViewModel(kPageSize) {}

    // Delivers one page and completes the stream. For example, answer(2, 3) sends 200, 201, 202,
    // and answer(1, 0) sends an empty page.
    void answer(int request, int rows) {
        QList<int> values;
        for (int k = 0; k < rows; ++k)
            values << request * 100 + k;
        // Must be set before the subscriber is called: the end of the stream can run the dispose
        // callback, which reads this flag to tell an answered request from a cancelled one.
        requests.at(request).settled = true;
        // A copy, because a handler may send a new request while it is being called, and that can
        // move the elements of the vector.
        auto s = requests.at(request).subscriber;
        s->onNext(values);
        s->onCompleted();
    }
    void fail(int request) {
        requests.at(request).settled = true;
        requests.at(request).subscriber->onError({"net", -1001, "timed out"});
    }

    QList<int> pagesAsked() const {
        QList<int> pages;
        for (const auto &r : requests)
            pages << r.page;
        return pages;
    }
    // Gives request indexes, not page numbers.
    QList<int> cancelled() const {
        QList<int> out;
        for (int i = 0; i < int(requests.size()); ++i)
            if (requests[i].cancelled)
                out << i;
        return out;
    }

    std::vector<Request> requests;

protected:
    rx::Observable<QList<int>> pageStream(int pageNumber, int pageSize) override {
        EXPECT_EQ(pageSize, kPageSize);
        // The request is recorded when the stream is subscribed to, not when pageStream is called,
        // so pagesAsked() lists only the pages really asked for.
        return rx::Observable<QList<int>>::create([this, pageNumber](const rx::SubscriberPtr<QList<int>> &s) {
            // The callback keeps the index and not a reference, since a later push_back can move
            // the entries.
            const std::size_t index = requests.size();
            requests.push_back({pageNumber, s});
            // Runs when the subscription ends, whatever the cause; only a request that was neither
            // answered nor failed by then counts as cancelled.
            return rx::Disposable([this, index] { requests[index].cancelled = !requests[index].settled; });
        });
    }

public:
    // The base ends the subscriptions when it goes, after `requests` is gone; end them first.
    ~ScriptedList() override { dispose(); }
};

// One move in a scripted scenario. Answer and Fail read request, only Answer reads rows, and only
// LoadMore reads sent.
struct Step {
    enum Kind { Refresh, LoadMore, Answer, Fail, Reset } kind;
    int request = 0;
    int rows = 0;
    bool sent = true; // for LoadMore: whether a request went out
};
Step refresh() {
    return {Step::Refresh};
}
// more(false) still calls loadMore(), but expects it to refuse.
Step more(bool sent = true) {
    return {Step::LoadMore, 0, 0, sent};
}
Step answer(int request, int rows) {
    return {Step::Answer, request, rows};
}
Step fail(int request) {
    return {Step::Fail, request};
}
Step reset() {
    return {Step::Reset};
}

// A scenario and the state expected once all its steps have run. pagesAnnounced counts values on
// the content signal and failuresAnnounced those on the error signal, so a dropped request must
// add to neither.
struct PagingRow {
    const char *name;
    std::vector<Step> steps;
    QList<int> pagesAsked;
    QList<int> rows;
    // The last page that brought rows, or 1 when there is none. In emptyPageIsTheEnd page 2 is
    // asked for but comes back empty, so this ends at 1.
    int pageNO;
    bool noMoreData;
    int pagesAnnounced;
    int failuresAnnounced;
    QList<int> cancelled;

    // googletest finds this by argument lookup and prints the name in place of the raw bytes of
    // the row.
    friend void PrintTo(const PagingRow &row, std::ostream *os) { *os << row.name; }
};

class PagingRules : public ::testing::TestWithParam<PagingRow> {};

TEST_P(PagingRules, Hold) {
    const PagingRow &row = GetParam();
    ScriptedList list;
    // Both recorders subscribe before the first step, otherwise early pages and failures would be
    // missing from the counts.
    test::Recorder<QVariant> content(list.updatedContentSignal());
    test::Recorder<rx::Error> errors(list.errorSignal());
    for (const Step &step : row.steps) {
        switch (step.kind) {
        case Step::Refresh:
            list.refresh();
            break;
        case Step::LoadMore:
            // Compared during the run, because the end state alone would not show which of several
            // load-more calls was refused.
            EXPECT_EQ(list.loadMore(), step.sent) << "load-more #" << list.requests.size();
            break;
        case Step::Answer:
            list.answer(step.request, step.rows);
            break;
        case Step::Fail:
            list.fail(step.request);
            break;
        case Step::Reset:
            list.resetPages();
            break;
        }
    }
    EXPECT_EQ(list.pagesAsked(), row.pagesAsked);
    EXPECT_EQ(list.dataArray(), row.rows);
    EXPECT_EQ(list.pageNO(), row.pageNO);
    EXPECT_EQ(list.isNoMoreData(), row.noMoreData);
    EXPECT_EQ(int(content.count()), row.pagesAnnounced);
    EXPECT_EQ(int(errors.count()), row.failuresAnnounced);
    EXPECT_EQ(list.cancelled(), row.cancelled);
    // No scenario leaves a request open: each one is answered, failed or dropped, so the loading
    // flags must be down again.
    EXPECT_FALSE(list.isPageLoading());
    EXPECT_FALSE(list.isLoading());
}

// Take nextPageAfterNewerRefreshIsDropped: request 0 fills the list with 0, 1, 2 and request 1
// asks for page 2. The refresh then sends request 2 for page 1 and cancels request 1, so the late
// answer 100, 101, 102 goes nowhere and 200, 201, 202 replace the rows. That makes two announced
// pages and {1} as the cancelled index. The function at the end turns row names into test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PagedViewModel, PagingRules,
    ::testing::Values(PagingRow{"firstPageFills", {refresh(), answer(0, 3)}, {1}, {0, 1, 2}, 1, false, 1, 0, {}},
                      PagingRow{"laterPagesAppend",
                                {refresh(), answer(0, 3), more(), answer(1, 3)},
                                {1, 2},
                                {0, 1, 2, 100, 101, 102},
                                2,
                                false,
                                2,
                                0,
                                {}},
                      PagingRow{"pageOneReplaces",
                                {refresh(), answer(0, 3), more(), answer(1, 3), refresh(), answer(2, 3)},
                                {1, 2, 1},
                                {200, 201, 202},
                                1,
                                false,
                                3,
                                0,
                                {}},
                      PagingRow{"emptyFirstPageEmptiesTheList",
                                {refresh(), answer(0, 3), refresh(), answer(1, 0), more(false)},
                                {1, 1},
                                {},
                                1,
                                true,
                                2,
                                0,
                                {}},
                      PagingRow{
                          "shortPageIsTheEnd", {refresh(), answer(0, 2), more(false)}, {1}, {0, 1}, 1, true, 1, 0, {}},
                      PagingRow{"emptyPageIsTheEnd",
                                {refresh(), answer(0, 3), more(), answer(1, 0), more(false)},
                                {1, 2},
                                {0, 1, 2},
                                1,
                                true,
                                2,
                                0,
                                {}},
                      PagingRow{"failureKeepsThePage",
                                {refresh(), answer(0, 3), more(), fail(1), more(), answer(2, 3)},
                                {1, 2, 2},
                                {0, 1, 2, 200, 201, 202},
                                2,
                                false,
                                2,
                                1,
                                {}},
                      PagingRow{"failedFirstPageLeavesTheListEmpty", {refresh(), fail(0)}, {1}, {}, 1, false, 0, 1, {}},
                      PagingRow{"failedRefreshKeepsWhatIsShown",
                                {refresh(), answer(0, 3), more(), answer(1, 1), refresh(), fail(2)},
                                {1, 2, 1},
                                {0, 1, 2, 100},
                                2,
                                true,
                                2,
                                1,
                                {}},
                      PagingRow{"loadMoreWaitsForThePageOnItsWay",
                                {refresh(), more(false), answer(0, 3)},
                                {1},
                                {0, 1, 2},
                                1,
                                false,
                                1,
                                0,
                                {}},
                      PagingRow{"nextPageAfterNewerRefreshIsDropped",
                                {refresh(), answer(0, 3), more(), refresh(), answer(1, 3), answer(2, 3)},
                                {1, 2, 1},
                                {200, 201, 202},
                                1,
                                false,
                                2,
                                0,
                                {1}},
                      PagingRow{"olderRefreshIsDropped",
                                {refresh(), refresh(), answer(1, 2), answer(0, 3)},
                                {1, 1},
                                {100, 101},
                                1,
                                true,
                                1,
                                0,
                                {0}},
                      PagingRow{"failureOfADroppedRequestIsNotReported",
                                {refresh(), answer(0, 3), more(), refresh(), fail(1), answer(2, 3)},
                                {1, 2, 1},
                                {200, 201, 202},
                                1,
                                false,
                                2,
                                0,
                                {1}},
                      PagingRow{"refreshLiftsTheEnd",
                                {refresh(), answer(0, 1), more(false), refresh(), answer(1, 3), more(), answer(2, 3)},
                                {1, 1, 2},
                                {100, 101, 102, 200, 201, 202},
                                2,
                                false,
                                3,
                                0,
                                {}},
                      PagingRow{"resetEmptiesAndDropsWhatIsOnItsWay",
                                {refresh(), answer(0, 2), refresh(), reset(), answer(1, 3)},
                                {1, 1},
                                {},
                                1,
                                false,
                                1,
                                0,
                                {1}}),
    [](const auto &info) { return std::string(info.param.name); });

// The page number already reads 2 while page 2 is on its way. Disposing cancels that request and
// must take the number back to 1; otherwise the next loadMore would ask for page 3 and leave a
// gap. Here pages 1, 2 and again 2 are asked for, which also shows that the list can be used after
// dispose().
TEST(PagedViewModel, DisposingEndsThePageOnItsWaySoLoadMoreCanAskAgain) {
    ScriptedList list;
    list.refresh();
    list.answer(0, 3);
    ASSERT_TRUE(list.loadMore());
    EXPECT_EQ(list.pageNO(), 2);
    list.dispose();
    EXPECT_EQ(list.cancelled(), QList<int>{1});
    EXPECT_FALSE(list.isPageLoading());
    EXPECT_EQ(list.pageNO(), 1);
    EXPECT_TRUE(list.loadMore());
    EXPECT_EQ(list.pagesAsked(), (QList<int>{1, 2, 2}));
}

// A page from a stream that answers at once (a cache, a test double) and never
// completes still ends its request.
TEST(PagedViewModel, AnImmediateAnswerEndsItsRequest) {
    struct Immediate : PagedViewModel<int> {
        Immediate() : PagedViewModel(2) {}
        int cancels = 0;
        rx::Observable<QList<int>> pageStream(int pageNumber, int) override {
            return rx::Observable<QList<int>>::create([this, pageNumber](const rx::SubscriberPtr<QList<int>> &s) {
                // This runs while the subscribe call is still in progress, before the disposable
                // below has been returned. The view model has to remember that the page has
                // already come and end the subscription once it gets hold of it. Two rows are a
                // full page here, so loading more stays possible.
                s->onNext({pageNumber, pageNumber});
                return rx::Disposable([this] { ++cancels; });
            });
        }
    } list;
    list.refresh();
    EXPECT_FALSE(list.isPageLoading());
    EXPECT_EQ(list.cancels, 1);
    EXPECT_TRUE(list.loadMore());
    EXPECT_EQ(list.dataArray(), (QList<int>{1, 1, 2, 2}));
    // Neither of the two requests may leave its subscription behind, though their streams never
    // completed.
    EXPECT_TRUE(list.getDisposeArray().empty());
}

// The list binding: a table whose pull controls drive the paged view model.
class IntRows : public ui::TableViewDataSource {
public:
    // Keeps a reference and reads the rows from the list on each call, so the list must outlive
    // this source.
    explicit IntRows(const ScriptedList &list) : m_list(list) {}
    int numberOfRows(ui::TableView *, int) override { return int(m_list.dataArray().size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &) override {
        auto *cell = table->dequeueReusableCell(QStringLiteral("row"));
        return cell ? cell : new ui::TableViewCell(QStringLiteral("row"));
    }

private:
    const ScriptedList &m_list;
};

class PagedListBindingTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        table = std::make_unique<ui::TableView>();
        table->setFrame(QRectF(0, 0, 320, 568));
        table->setDataSource(&rows);
        table->show();
    }
    // The order matters: the bindings end while the table and the list still exist, and the table
    // goes before the base fixture is torn down. The list and its row source are members and live
    // until after this method.
    void TearDown() override {
        bag.dispose();
        table.reset();
        AppTest::TearDown();
    }
    ui::RefreshHeader *header() const { return table->refreshHeader(); }
    ui::RefreshFooter *footer() const { return table->refreshFooter(); }

    ScriptedList list;
    // Declared after list, because it is built from it.
    IntRows rows{list};
    std::unique_ptr<ui::TableView> table;
    rx::DisposeBag bag;
};

TEST_F(PagedListBindingTest, PullsDriveThePagesAndTheControlsFollow) {
    // Requests here are numbered by pull: 0 fills the table, 1 fails, 2 brings the last row and 3
    // starts over.
    bindPagedList(table.get(), &list, bag);
    ASSERT_TRUE(header());
    ASSERT_TRUE(footer());
    EXPECT_TRUE(footer()->isHidden()); // nothing to load more of yet

    header()->beginRefreshing();
    EXPECT_EQ(list.pagesAsked(), QList<int>{1});
    EXPECT_TRUE(header()->isRefreshing());
    list.answer(0, 3);
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_FALSE(footer()->isHidden());

    footer()->beginLoadingMore();
    EXPECT_EQ(list.pagesAsked(), (QList<int>{1, 2}));
    // The failure must put the footer back to idle, or the next pull could not ask for page 2
    // again.
    list.fail(1);
    EXPECT_EQ(footer()->state(), ui::RefreshControl::State::Idle);

    footer()->beginLoadingMore();
    // One row is less than a page: the table grows from 3 to 4 rows and the footer shows the end.
    list.answer(2, 1);
    EXPECT_EQ(table->numberOfRows(0), 4);
    EXPECT_TRUE(footer()->hasNoMoreData());
    footer()->beginLoadingMore(); // the end: nothing more is asked
    EXPECT_EQ(list.pagesAsked(), (QList<int>{1, 2, 2}));

    header()->beginRefreshing();
    // A full first page replaces the 4 rows with 3 and lifts the end, so the footer can load
    // again.
    list.answer(3, 3);
    EXPECT_FALSE(footer()->hasNoMoreData());
    EXPECT_EQ(table->numberOfRows(0), 3);
}

// Another answer of the view model on the same stream (a deletion) leaves the rows
// and their selection alone; the next page reloads them.
TEST_F(PagedListBindingTest, OnlyAPageReloadsTheList) {
    bindPagedList(table.get(), &list, bag);
    header()->beginRefreshing();
    list.answer(0, 3);
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true);
    table->selectRow(ui::IndexPath(0, 1));
    // Stands for an answer that is not a page. The selected row would be lost if the binding
    // reloaded on everything that comes through this signal.
    list.updatedContentSignal().onNext(QStringLiteral("DeleteCollect"));
    EXPECT_EQ(table->indexPathsForSelectedRows(), QList<ui::IndexPath>{ui::IndexPath(0, 1)});
    header()->beginRefreshing();
    list.answer(1, 2);
    EXPECT_EQ(table->numberOfRows(0), 2);
}

TEST_F(PagedListBindingTest, APullThatMayNotLoadStopsAtOnce) {
    bool loggedIn = false;
    // The condition is asked at each pull, not once when binding: it captures the flag by
    // reference, and the second pull goes through after the flag changes.
    bindPagedList(table.get(), &list, bag, [&] { return loggedIn; });
    header()->beginRefreshing();
    // No request went out, so no answer would come to stop the header; the binding has to stop it
    // itself.
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_TRUE(list.requests.empty());
    loggedIn = true;
    header()->beginRefreshing();
    EXPECT_EQ(list.pagesAsked(), QList<int>{1});
}

// Over the wire: the saved offers of the seeded account (12 of them) in pages of 5.
class SavedOffers : public PagedViewModel<JQXCollectModel> {
    Q_OBJECT // as the feature view models have it: their streams carry their own name
        public : explicit SavedOffers(QString token)
        : PagedViewModel(5), m_token(std::move(token)) {}

protected:
    // Called for one page at a time; the view model supplies the number and size, and the token
    // stays the same for the whole list.
    rx::Observable<QList<JQXCollectModel>> pageStream(int pageNumber, int pageSize) override {
        return m_service.serviceRequestCollectList({{QStringLiteral("token"), m_token},
                                                    {QStringLiteral("pageNumber"), pageNumber},
                                                    {QStringLiteral("pageSize"), QString::number(pageSize)}});
    }

private:
    JQXMyInfoService m_service;
    QString m_token;
};

class PagedOverTheWire : public test::ServerTest {};

TEST_F(PagedOverTheWire, PagesOfTheServiceFillTheListUntilTheEnd) {
    SavedOffers offers(server().issueTokenForTesting(QStringLiteral("13800138000")));
    // The name starts with the derived class, which Q_OBJECT makes known at run time; without the
    // macro the class would report the name of its base.
    EXPECT_EQ(offers.updatedContentSignal().name(), "SavedOffers updatedContentSignal");
    test::Recorder<QVariant> content(offers.updatedContentSignal());
    offers.refresh();
    // The first page must be in before the loop starts, since loadMore() refuses while a page is
    // on its way and the loop would end at once. The wait inside the loop is there for the same
    // reason.
    ASSERT_TRUE(test::waitUntil([&] { return content.count() == 1; }));
    while (offers.loadMore())
        ASSERT_TRUE(test::waitUntil([&] { return !offers.isPageLoading(); }));
    // The 12 offers come as pages of 5, 5 and 2. The third is short, so it marks the end,
    // loadMore() refuses and the page number stays at 3. The first and last ids show that the
    // pages were appended in order.
    ASSERT_EQ(offers.dataArray().size(), 12);
    EXPECT_EQ(offers.dataArray().first().collectId, "12");
    EXPECT_EQ(offers.dataArray().last().collectId, "1");
    EXPECT_EQ(offers.pageNO(), 3);
    EXPECT_TRUE(offers.isNoMoreData());
}

} // namespace

#include "PagedViewModelTest.moc"
