// Every tab walked while every call of the service goes wrong in one way: the program
// stays up, never shows "成功" as its tip, keeps the lists it showed when the new ones
// cannot be had, and shows them again once the network is good.
#include "../community/CommunityUiTest.h"

#include "app/JQXTableBarController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QHash>

namespace {

struct WalkCase {
    const char *name;
    server::FaultKind kind;
    server::Mistype mistype = server::Mistype::NumbersAsText;
};

constexpr int kTabs = 5;

class FaultWalk : public community_test::CommunityUiTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    void SetUp() override {
        CommunityUiTest::SetUp();
        logIn();
        showProgramTabBar();
    }
    void TearDown() override {
        server().clearFaults();
        CommunityUiTest::TearDown();
    }

    QWidget *tabPage(int tab) {
        auto *nav = qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(tab));
        return nav && nav->topViewController() ? nav->topViewController()->view() : nullptr;
    }
    QList<ui::CollectionViewBase *> listsOf(int tab) {
        QWidget *page = tabPage(tab);
        return page ? page->findChildren<ui::CollectionViewBase *>() : QList<ui::CollectionViewBase *>();
    }
    static int rows(ui::CollectionViewBase *list) {
        int n = 0;
        if (auto *table = qobject_cast<ui::TableView *>(list)) {
            for (int s = 0; s < table->numberOfSections(); ++s)
                n += table->numberOfRows(s);
        } else if (auto *grid = qobject_cast<ui::CollectionView *>(list)) {
            for (int s = 0; s < grid->numberOfSections(); ++s)
                n += grid->numberOfItems(s);
        }
        return n;
    }
    // The rows of every list on the tab's page, by the list's place among them.
    QList<int> rowsOn(int tab) {
        QList<int> counts;
        for (ui::CollectionViewBase *list : listsOf(tab))
            counts << rows(list);
        return counts;
    }
    // Opens the tab and pulls every list on it that can be pulled, as a user would.
    void visit(int tab) {
        tabs->setSelectedIndex(tab);
        settle();
        runOut();
        for (ui::CollectionViewBase *list : listsOf(tab)) {
            if (list->refreshHeader() && list->isVisible())
                list->refreshHeader()->beginRefreshing();
        }
        runOut();
        noSuccessTip(tab);
    }
    // The calls under way end: late ones once the request's time has run out, and the
    // calls they lead to after them. Time runs on only while answers are held back: a
    // good call still on its way would otherwise time out and leave its list empty.
    void runOut() {
        test::processEvents();
        if (faulty && GetParam().kind == server::FaultKind::Late) {
            for (int i = 0; i < 10 && net::requestsInFlight() > 0; ++i) {
                advance(10'000);
                test::processEvents();
            }
        }
        awaitAnswers();
        settle();
    }
    bool faulty = false;

    void noSuccessTip(int tab) {
        EXPECT_FALSE(test::currentTipText().contains(QStringLiteral("成功")))
            << "tab " << tab << ": " << test::currentTipText().toStdString();
    }
};

TEST_P(FaultWalk, EveryTabKeepsWhatItShowedAndRecovers) {
    QList<QList<int>> good;
    for (int tab = 0; tab < kTabs; ++tab) {
        visit(tab);
        good << rowsOn(tab);
    }
    ASSERT_GT(good[JQXTableBarController::kRezTab].value(0), 0) << "the walk starts from shown lists";

    server::Fault fault{GetParam().kind};
    fault.delayMs = 15'000;
    fault.mistype = GetParam().mistype;
    server().setFault(QStringLiteral("*"), fault);
    faulty = true;
    for (int tab = 0; tab < kTabs; ++tab) {
        visit(tab);
        const QList<int> now = rowsOn(tab);
        for (int i = 0; i < std::min(now.size(), good[tab].size()); ++i) {
            if (good[tab][i] > 0) {
                EXPECT_GT(now[i], 0) << "tab " << tab << ", list " << i << " emptied";
            }
        }
        tipGone();
    }

    server().clearFaults();
    faulty = false;
    for (int tab = 0; tab < kTabs; ++tab) {
        visit(tab);
        EXPECT_EQ(rowsOn(tab), good[tab]) << "tab " << tab << " back as it was";
        for (ui::CollectionViewBase *list : listsOf(tab)) {
            if (list->refreshHeader()) {
                EXPECT_FALSE(list->refreshHeader()->isRefreshing()) << "tab " << tab;
            }
        }
        tipGone();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultWalk,
    ::testing::Values(WalkCase{"Late", server::FaultKind::Late}, WalkCase{"Reset", server::FaultKind::Reset},
                      WalkCase{"ErrorStatus", server::FaultKind::ErrorStatus},
                      WalkCase{"Truncated", server::FaultKind::Truncated},
                      WalkCase{"Mistyped", server::FaultKind::Mistyped, server::Mistype::ArraysAsNull}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
