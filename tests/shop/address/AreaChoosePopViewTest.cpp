// The one-wheel pick pop-up: what it answers, when, and what it keeps.
#include "PopTestSupport.h"

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

using namespace address_test;

namespace {

// The id is plain ASCII digits, so Latin-1 reads it correctly. The name needs fromUtf8, because
// each Chinese character takes several bytes and would come out garbled otherwise.
JQXOrderProvinceModel region(const char *id, const char *name) {
    JQXOrderProvinceModel m;
    m.regionId = QLatin1String(id);
    m.regionName = QString::fromUtf8(name);
    return m;
}

class AreaChoosePopViewTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        page = new ui::ViewController;
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        test::processEvents();
        list = {region("11", "北京市"), region("33", "浙江省"), region("44", "广东省")};
    }
    void TearDown() override {
        // The window goes first, and the events run after it let deferred deletions finish while
        // the base fixture is still set up.
        window.reset();
        test::processEvents();
        AppTest::TearDown();
    }
    // Every answer appends one id, so the length of answers also counts how often the block was
    // called. The block captures the fixture, which therefore has to outlive the pop-up.
    JQXAreaChoosePopView *show(const QList<JQXOrderProvinceModel> &entries) {
        return JQXAreaChoosePopView::showPopInView(
            page->view(), [this](const JQXOrderProvinceModel &m) { answers.push_back(m.regionId); }, entries,
            QStringLiteral("请选择省份"));
    }
    std::function<void(qint64)> advancer() {
        return [this](qint64 ms) { advance(ms); };
    }

    std::unique_ptr<ui::Window> window;
    QPointer<ui::ViewController> page;
    QList<JQXOrderProvinceModel> list;
    std::vector<QString> answers;
};

TEST_F(AreaChoosePopViewTest, ConfirmingWithoutTurningGivesTheFirstEntryOnceAndCloses) {
    JQXAreaChoosePopView *pop = show(list);
    ASSERT_TRUE(pop);
    EXPECT_EQ(openPop(window.get()), pop);
    EXPECT_EQ(wheelTitles(pop), QStringList({"北京市", "浙江省", "广东省"}));
    EXPECT_EQ(pop->findChild<ui::Label *>(QStringLiteral("titleLabel"))->text(), "请选择省份");
    // The pop-up leaves the window at once but its object lives until events are processed. That
    // keeps the raw pointer usable for the second press below, and the guard then shows that the
    // object is gone.
    QPointer<JQXAreaChoosePopView> guard(pop);
    ASSERT_TRUE(test::tap(pop->sureButton()));
    EXPECT_EQ(answers, std::vector<QString>{"11"});
    EXPECT_EQ(openPop(window.get()), nullptr);
    pop->sureToobar(); // a late second press, before the pop-up is gone
    EXPECT_EQ(answers.size(), 1u);
    test::processEvents();
    EXPECT_FALSE(guard);
}

TEST_F(AreaChoosePopViewTest, TheWheelPicksWhatConfirmGives) {
    JQXAreaChoosePopView *pop = show(list);
    // Wheel rows count from zero, so row 2 is the third entry, 广东省, whose id is 44.
    ASSERT_TRUE(turnWheelTo(pop, 2, advancer()));
    ASSERT_TRUE(test::tap(pop->sureButton()));
    EXPECT_EQ(answers, std::vector<QString>{"44"});
}

TEST_F(AreaChoosePopViewTest, CancelNeverAnswersEvenAfterTheWheelTurned) {
    JQXAreaChoosePopView *pop = show(list);
    ASSERT_TRUE(turnWheelTo(pop, 1, advancer()));
    ASSERT_TRUE(test::tap(pop->cancelButton()));
    EXPECT_EQ(openPop(window.get()), nullptr);
    // Called directly because the closed pop-up has no button left to tap. A confirm that arrives
    // after the cancel must stay silent too.
    pop->sureToobar();
    test::processEvents();
    EXPECT_TRUE(answers.empty());
}

TEST_F(AreaChoosePopViewTest, ItShowsAndAnswersItsOwnCopyOfTheList) {
    JQXAreaChoosePopView *pop = show(list);
    // Renames the first entry and cuts the caller's list from three to two. A pop-up reading that
    // list would show 改了 and have no row 2 to turn to.
    list[0].regionName = QStringLiteral("改了");
    list.removeLast();
    EXPECT_EQ(wheelTitles(pop), QStringList({"北京市", "浙江省", "广东省"}));
    ASSERT_TRUE(turnWheelTo(pop, 2, advancer()));
    ASSERT_TRUE(test::tap(pop->sureButton()));
    EXPECT_EQ(answers, std::vector<QString>{"44"});
}

TEST_F(AreaChoosePopViewTest, AnEmptyListStaysOpenUntilCancel) {
    JQXAreaChoosePopView *pop = show({});
    ASSERT_TRUE(pop);
    // With no entry there is no model to hand over, so confirming neither calls the block nor
    // closes the pop-up.
    EXPECT_FALSE(pop->chooseModel().has_value());
    ASSERT_TRUE(test::tap(pop->sureButton()));
    EXPECT_EQ(openPop(window.get()), pop);
    ASSERT_TRUE(test::tap(pop->cancelButton()));
    EXPECT_EQ(openPop(window.get()), nullptr);
    EXPECT_TRUE(answers.empty());
}

// It lies over the page in the window's top layer and takes the touches outside its
// card, so the page below never sees them.
TEST_F(AreaChoosePopViewTest, TapsOutsideTheCardReachNothing) {
    int pageTaps = 0;
    page->view()->setTapAction([&] { ++pageTaps; });
    JQXAreaChoosePopView *pop = show(list);
    EXPECT_EQ(pop->geometry(), window->rect());
    // The point is in the pop-up's own coordinates, close to its top left corner and clear of the
    // card.
    ASSERT_TRUE(test::tapAt(pop, QPointF(5, 5)));
    EXPECT_EQ(pageTaps, 0);
    EXPECT_EQ(openPop(window.get()), pop);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AreaChoosePopViewTest, ASecondPopUpLiesOnTopAndEachClosesByItsOwnButtons) {
    JQXAreaChoosePopView *first = show(list);
    // Only the second pop-up is confirmed and the first is cancelled, so the single answer 3301
    // shows that neither acted for the other.
    JQXAreaChoosePopView *second = show({region("3301", "杭州市")});
    EXPECT_EQ(openPop(window.get()), second);
    ASSERT_TRUE(test::tap(second->sureButton()));
    EXPECT_EQ(openPop(window.get()), first);
    ASSERT_TRUE(test::tap(first->cancelButton()));
    EXPECT_EQ(answers, std::vector<QString>{"3301"});
}

TEST_F(AreaChoosePopViewTest, AHostInNoWindowShowsNothing) {
    ui::View loose;
    EXPECT_EQ(JQXAreaChoosePopView::showPopInView(&loose, {}, list, QStringLiteral("地区")), nullptr);
    EXPECT_EQ(openPop(window.get()), nullptr);
}

} // namespace
