/*
 * Checks what happens to requests when their view model finishes, fails, is disposed or is
 * deleted, and how LoadDataService picks between local data, the network and an error.
 * PendingRequest hands its subscriber to the test, which can then answer at a chosen moment, even
 * after the view model is gone. Its counters show whether the stream was started and ended. The
 * service tests drive the shared network status, so their fixture puts it back after each test.
 */
#include "core/net/BaseViewModel.h"
#include "core/net/LoadDataService.h"
#include "core/net/NetStatusHelper.h"

#include "AppTest.h"
#include "Recorder.h"

#include <gtest/gtest.h>

namespace {

// A request that answers only when the test says so.
struct PendingRequest {
    rx::SubscriberPtr<int> subscriber;
    int started = 0;
    // Counts each time a subscription is let go, which includes the clean-up after a normal
    // completion as well as a real cancel.
    int cancelled = 0;

    // The stream keeps the address of this object, so a PendingRequest must not move or go away
    // while a subscription is alive. Nothing is counted until someone subscribes.
    rx::Observable<int> stream() {
        return rx::Observable<int>::create([this](const rx::SubscriberPtr<int> &s) {
            ++started;
            subscriber = s;
            return rx::Disposable([this] { ++cancelled; });
        });
    }
};

class CountingViewModel : public BaseViewModel {
public:
    QList<int> dataArray;
    int pageNO = 1;

    void requestPage(PendingRequest &r) {
        // The view model comes in as an argument instead of being captured, which lets the request
        // drop an answer whose view model has been deleted. The page number is read when the
        // answer arrives, not when the request is made.
        request<int, CountingViewModel>(r.stream(), this, [](CountingViewModel *self, const int &value) {
            if (self->pageNO == 1)
                self->dataArray.clear();
            self->dataArray.append(value);
            self->updatedContentSignal().onNext(QStringLiteral("page"));
        });
    }
};

TEST(BaseViewModel, ReleasedWhileWaitingCancelsAndEmitsNothing) {
    PendingRequest r;
    auto *vm = new CountingViewModel;
    test::Recorder<QVariant> content(vm->updatedContentSignal());
    vm->requestPage(r);
    // Without a subscription there would be no subscriber to answer through further down.
    ASSERT_EQ(r.started, 1);
    delete vm;
    EXPECT_EQ(r.cancelled, 1);
    r.subscriber->onNext(5);
    EXPECT_TRUE(content.values.empty());
}

TEST(BaseViewModel, WithoutAutoDisposeTheRequestRunsOnButItsAnswerIsDropped) {
    PendingRequest r;
    auto *vm = new CountingViewModel;
    vm->setAutoDispose(false);
    vm->requestPage(r);
    delete vm;
    // Deleting the view model leaves this request running; it is let go when the stream completes.
    EXPECT_EQ(r.cancelled, 0);
    r.subscriber->onNext(5); // must not touch the released view model
    r.subscriber->onCompleted();
    EXPECT_EQ(r.cancelled, 1);
}

TEST(BaseViewModel, FirstPageReplacesLaterPagesAppendAndFailuresGoToErrorSignal) {
    CountingViewModel vm;
    test::Recorder<QVariant> content(vm.updatedContentSignal());
    test::Recorder<rx::Error> errors(vm.errorSignal());
    PendingRequest a;
    // The old content must vanish with page one: {9, 9} becomes {1}, and page two then appends to
    // give {1, 2}.
    vm.dataArray = {9, 9};
    vm.requestPage(a);
    a.subscriber->onNext(1);
    vm.pageNO = 2;
    PendingRequest b;
    vm.requestPage(b);
    b.subscriber->onNext(2);
    PendingRequest c;
    vm.requestPage(c);
    c.subscriber->onError({"net", 1, "down"});
    EXPECT_EQ(vm.dataArray, (QList<int>{1, 2}));
    // Two answers, two content events: the failed third request reports through the error signal
    // and leaves the list alone.
    EXPECT_EQ(content.count(), 2u);
    EXPECT_EQ(content.last().toString(), "page");
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.last().message, "down");
}

TEST(BaseViewModel, DisposeEndsKeptSubscriptionsAndClearsLoading) {
    CountingViewModel vm;
    PendingRequest a;
    PendingRequest b;
    vm.requestPage(a);
    vm.requestPage(b);
    vm.addDisposeSignal(rx::Disposable()); // nothing kept for no subscription
    vm.setLoading(true);
    EXPECT_EQ(vm.getDisposeArray().size(), 2u);
    vm.dispose();
    EXPECT_EQ(a.cancelled + b.cancelled, 2);
    EXPECT_FALSE(vm.isLoading());
    EXPECT_TRUE(vm.getDisposeArray().empty());
}

// A long-lived view model keeps only what still runs.
TEST(BaseViewModel, FinishedSubscriptionsLeaveTheDisposeArray) {
    CountingViewModel vm;
    // The vector gets its full size at once, so its elements keep the addresses that their streams
    // capture.
    std::vector<PendingRequest> requests(50);
    for (PendingRequest &r : requests) {
        vm.requestPage(r);
        r.subscriber->onNext(1);
        r.subscriber->onCompleted();
    }
    PendingRequest failing;
    vm.requestPage(failing);
    failing.subscriber->onError({"net", 1, "down"});
    PendingRequest running;
    vm.requestPage(running);
    // This stream emits and completes while it is being subscribed to, so its entry must not be
    // left behind when the request call returns.
    vm.request<int, CountingViewModel>(rx::Observable<int>::just(3), &vm, [](CountingViewModel *, const int &) {});
    // The fifty completed requests, the failed one and the immediate one are gone; the one still
    // running remains.
    ASSERT_EQ(vm.getDisposeArray().size(), 1u);
    vm.dispose();
    EXPECT_EQ(running.cancelled, 1);
}

// The network status belongs to a shared instance and would leak into later tests if it were not
// set back to no network.
class LoadDataServiceTest : public test::AppTest {
protected:
    void TearDown() override {
        NetStatusHelper::sharedInstance().setNetStatus(NetStatusHelper::kNoNetwork);
        AppTest::TearDown();
    }
};

struct OfflineService : LoadDataService {
    int cache = kNoLocalCopy;
    int getCacheInfo(int, const QVariantMap &) override { return cache; }
    rx::Observable<QJsonValue> loadLocalData(int, const QVariantMap &) override {
        return rx::Observable<QJsonValue>::just(QStringLiteral("local"));
    }
    rx::Observable<QJsonValue> loadNetData(int, const QVariantMap &) override {
        return rx::Observable<QJsonValue>::just(QStringLiteral("net"));
    }
};

TEST_F(LoadDataServiceTest, ChoosesBetweenLocalCopyNetworkAndErrors) {
    struct Row {
        int cache;
        int status;
        QString value;
        // Zero means that a value is expected; otherwise the stream must fail with this code.
        int errorCode;
    };
    // A local copy marked for use wins even offline, while one kept for offline use gives way to
    // the network when there is one. With neither source the code is -999. An unknown cache answer
    // such as 7 gives -1000 even on Wi-Fi.
    const Row rows[] = {
        {LoadDataService::kUseLocalCopy, NetStatusHelper::kNoNetwork, "local", 0},
        {LoadDataService::kNoLocalCopy, NetStatusHelper::kWifi, "net", 0},
        {LoadDataService::kLocalCopyWhenOffline, NetStatusHelper::kMobile, "net", 0},
        {LoadDataService::kLocalCopyWhenOffline, NetStatusHelper::kNoNetwork, "local", 0},
        {LoadDataService::kNoLocalCopy, NetStatusHelper::kNoNetwork, "", -999},
        {7, NetStatusHelper::kWifi, "", -1000},
    };
    for (const Row &row : rows) {
        // Packs both inputs into one number for the failure message: cache 7 shows as 700000 plus
        // the status.
        SCOPED_TRACE(row.cache * 100000 + row.status);
        OfflineService service;
        service.cache = row.cache;
        NetStatusHelper::sharedInstance().setNetStatus(row.status);
        test::Recorder<QJsonValue> rec(service.loadData(0, {}));
        if (row.errorCode) {
            ASSERT_EQ(rec.errors.size(), 1u);
            EXPECT_EQ(rec.errors[0].code, row.errorCode);
            EXPECT_EQ(rec.errors[0].domain, "com.yunduoli.netRequesterror");
        } else {
            ASSERT_EQ(rec.count(), 1u);
            EXPECT_EQ(rec.last().toString(), row.value);
        }
    }
    NetStatusHelper::sharedInstance().setNetStatus(NetStatusHelper::kNoNetwork);
    // The plain base class, with nothing overridden, must also report being offline through its
    // stream.
    test::Recorder<QJsonValue> base(LoadDataService().loadData(0, {}));
    ASSERT_EQ(base.errors.size(), 1u);
    EXPECT_EQ(base.errors[0].message, "is a error no net");
}

} // namespace
