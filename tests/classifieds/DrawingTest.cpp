// What the fourth tab and the classifieds pages draw with the seed's data: no text cut,
// none in the colour under it, nothing covered, no blank page, no warning from Qt.
#include "ClassifiedsPageTest.h"
#include "DrawingCheck.h"

#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "platform/ui/TableView.h"

#include <functional>

using namespace classifieds_test;

namespace {

class ClassifiedsDrawingTest;
// Each opens its page from the tab bar.
using DrawnPage = test::DrawnPage<ClassifiedsDrawingTest>;

class ClassifiedsDrawingTest : public ClassifiedsPageTest, public ::testing::WithParamInterface<DrawnPage> {
public:
    bool segment(int index) {
        if (!openShakeTab())
            return false;
        if (index > 0)
            chooseSegment(index);
        return awaitAnswers();
    }
    // Row `row` of the segment's list, opened.
    bool detail(int index, ui::TableView *(ClassifiedsDrawingTest::*list)(), int row) {
        if (!segment(index) || !tapRow((this->*list)(), row))
            return false;
        settle();
        return awaitAnswers();
    }
    ui::TableView *jobs() { return jobsPage()->tableView(); }
    ui::TableView *offers() { return secondhandPage()->tableView(); }
    ui::TableView *houses() { return rentPage()->tableView(); }

    // The page on top of the tab's stack, or the list of the segment shown.
    QWidget *shownPage() const {
        ui::ViewController *top = shakeNav() ? shakeNav()->topViewController() : nullptr;
        return top ? top->view() : nullptr;
    }
};

TEST_P(ClassifiedsDrawingTest, DrawsWithoutFaults) {
    test::WarningCatcher warnings;
    ASSERT_TRUE(GetParam().open(*this));
    tipGone();
    QWidget *page = shownPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(test::hasVisibleContent(page)) << "a blank page";
    // A job's company line is one line of fixed width that ends in "…" when longer.
    test::DrawingCheck check{{QStringLiteral("JQXSeekWorkCell/addressLabel")}};
    const QStringList faults = check.faults(window.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(QLatin1Char('\n')).toStdString();
}

const DrawnPage kPages[] = {
    {"ShakeTab", [](ClassifiedsDrawingTest &t) { return t.segment(0); }},
    {"Jobs", [](ClassifiedsDrawingTest &t) { return t.segment(1); }},
    {"SecondHand", [](ClassifiedsDrawingTest &t) { return t.segment(2); }},
    {"Rent", [](ClassifiedsDrawingTest &t) { return t.segment(3); }},
    {"JobDetail", [](ClassifiedsDrawingTest &t) { return t.detail(1, &ClassifiedsDrawingTest::jobs, 0); }},
    {"SecondHandDetail", [](ClassifiedsDrawingTest &t) { return t.detail(2, &ClassifiedsDrawingTest::offers, 0); }},
    {"RentDetail", [](ClassifiedsDrawingTest &t) { return t.detail(3, &ClassifiedsDrawingTest::houses, 0); }},
};

INSTANTIATE_TEST_SUITE_P(Pages, ClassifiedsDrawingTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<DrawnPage> &info) { return std::string(info.param.name); });

} // namespace
