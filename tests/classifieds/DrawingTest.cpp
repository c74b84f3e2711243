// What the fourth tab's lists and every classifieds page draw, for the demo account, a
// new account and long values, at their top and at their end: no text cut, none in the
// colour under it, nothing covered, nothing at the window's edge, no blank page, no
// warning from Qt.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "classifieds/JQXPreviewHouseInfoViewController.h"
#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "shake/JQXCityGroupViewController.h"
#include "shake/JQXShakeViewController.h"

#include <QPainter>

using namespace drawing_test;

namespace {

constexpr int kShakeTab = JQXTableBarController::kZodTab;

class ClassifiedsDrawingTest : public PageDrawingTest {};

TEST_P(ClassifiedsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

JQXCityGroupViewController *cityGroup(PageDrawingTest &t) {
    ui::NavigationController *nav = t.navOf(kShakeTab);
    return nav ? qobject_cast<JQXCityGroupViewController *>(nav->viewControllers().value(0)) : nullptr;
}

// The fourth tab with its segment `index` chosen by a tap, its list answered.
bool segment(PageDrawingTest &t, int index) {
    if (!t.showTab(kShakeTab))
        return false;
    JQXCityGroupViewController *group = cityGroup(t);
    if (!group)
        return false;
    if (index > 0) {
        ui::SegmentedControl *segments = group->segmentedControl();
        if (!test::tapAt(segments, segments->segmentRect(index).center()))
            return false;
        test::processEvents();
    }
    return t.answered();
}

template <typename List> List *listOf(PageDrawingTest &t, int index) {
    JQXCityGroupViewController *group = cityGroup(t);
    return group ? qobject_cast<List *>(group->pages().value(index)) : nullptr;
}

// The first row of segment `index`'s list, opened with a tap.
template <typename List> bool detail(PageDrawingTest &t, int index) {
    if (!segment(t, index))
        return false;
    List *list = listOf<List>(t, index);
    if (!list || !list->tableView())
        return false;
    ui::TableView *table = list->tableView();
    table->scrollToRow(ui::IndexPath(0, 0));
    test::processEvents();
    return t.tapThrough(table->cellForRow(ui::IndexPath(0, 0)));
}

// Segment `index`'s "发布", tapped.
template <typename List> bool form(PageDrawingTest &t, int index) {
    if (!segment(t, index))
        return false;
    List *list = listOf<List>(t, index);
    return list && t.tapThrough(list->publishBtn());
}

QPixmap photo(const QColor &colour) {
    QPixmap picture(800, 600);
    picture.fill(colour);
    return picture;
}

// Segment `index`'s city, tapped: the city chooser.
template <typename List> bool cityChooser(PageDrawingTest &t, int index) {
    return segment(t, index) && t.actOn(listOf<List>(t, index), [](List *list) { list->openCityChooser(); });
}

// The house preview as the house form pushes it: the photos and a long description.
bool housePreview(PageDrawingTest &t) {
    auto *preview = new JQXPreviewHouseInfoViewController;
    preview->setDescriptInfo(QStringLiteral("南北通透采光好，近地铁二号线，小区绿化率高，拎包入住，"
                                            "家电齐全，楼下就是菜市场和超市，生活十分方便。")
                                 .repeated(4));
    preview->setCarouselArray({photo(Qt::red), photo(Qt::green)});
    return t.push(kShakeTab, preview);
}

// A job's company line is one line of fixed width that ends in "…" when longer; the
// jobs' list lies beside every segment in the tab's pager.
const QStringList kJobRows{QStringLiteral("JQXSeekWorkCell/addressLabel")};

INSTANTIATE_TEST_SUITE_P(
    Pages, ClassifiedsDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"ShakeTab", [](PageDrawingTest &t) { return segment(t, 0); }, kJobRows},
        {"Jobs", [](PageDrawingTest &t) { return segment(t, 1); }, kJobRows},
        {"SecondHand", [](PageDrawingTest &t) { return segment(t, 2); }, kJobRows},
        {"Rent", [](PageDrawingTest &t) { return segment(t, 3); }, kJobRows},
        {"JobDetail", [](PageDrawingTest &t) { return detail<JQXSeekWorkViewController>(t, 1); }},
        {"SecondHandDetail", [](PageDrawingTest &t) { return detail<JQXSecondhandViewController>(t, 2); }},
        {"RentDetail", [](PageDrawingTest &t) { return detail<JQXRentHouseViewController>(t, 3); }},
        {"SecondHandForm", [](PageDrawingTest &t) { return form<JQXSecondhandViewController>(t, 2); }},
        {"HouseForm", [](PageDrawingTest &t) { return form<JQXRentHouseViewController>(t, 3); }},
        {"HousePreview", housePreview},
        {"ShakeMenu",
         [](PageDrawingTest &t) {
             return segment(t, 0) &&
                    t.actOn(cityGroup(t)->shakeViewController(), [](JQXShakeViewController *p) { p->showPullView(); });
         },
         kJobRows},
        {"CityChooser", [](PageDrawingTest &t) { return cityChooser<JQXSecondhandViewController>(t, 2); }},
    })),
    rowName);

} // namespace
