// What the shake's pop-ups draw over the fourth tab, for the demo account, a new account
// and long values: the found box's pop-up, the "nothing found" pop-up and the peaches
// shown after it. Each comes as a shake brings it: located, shaken, answered. The
// pop-ups lie over the whole window and do not scroll: the window is what is looked at.
#include "../app/PageDrawing.h"

#include "DrawingCheck.h"
#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "kits/map/FakeLocationKit.h"
#include "platform/device/Shake.h"
#include "platform/ui/PopupPresenter.h"
#include "shake/JQXCityGroupViewController.h"
#include "shake/JQXShakeAdvViewController.h"
#include "shake/JQXShakeViewController.h"

#include <QRegularExpression>

using namespace drawing_test;

namespace {

constexpr int kShakeTab = JQXTableBarController::kZodTab;

class ShakeDrawingTest : public PageDrawingTest {
public:
    // The shake page located in that district of the seed's city, then shaken; the
    // service's answer shown as the page shows it (after the shake's two seconds).
    JQXShakeViewController *shakeIn(const QString &district) {
        if (!showTab(kShakeTab))
            return nullptr;
        auto *group = qobject_cast<JQXCityGroupViewController *>(navOf(kShakeTab)->viewControllers().value(0));
        JQXShakeViewController *page = group ? group->shakeViewController() : nullptr;
        if (!page || fakes.location->requests.isEmpty())
            return nullptr;
        fakes.location->answerLast(kits::FakeLocationKit::success(38.0423, 114.5149, QStringLiteral("河北省"),
                                                                  QStringLiteral("石家庄市"), district));
        test::processEvents();
        if (!answered())
            return nullptr;
        device::Shake::instance().shake(window.get());
        test::processEvents();
        if (!answered())
            return nullptr;
        advance(2000 + ui::PopupPresenter::kAnimationMs);
        return answered() ? page : nullptr;
    }
    static ShakeDrawingTest &of(PageDrawingTest &t) { return static_cast<ShakeDrawingTest &>(t); }
};

TEST_P(ShakeDrawingTest, DrawsWithoutFaults) {
    test::WarningCatcher warnings;
    ASSERT_TRUE(GetParam().page.open(*this)) << "the pop-up did not come";
    EXPECT_TRUE(test::hasVisibleContent(window.get())) << "a blank window";
    test::DrawingCheck check;
    for (const QString &name : GetParam().page.allowed)
        check.allowed.insert(name);
    const QStringList faults = check.faults(window.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The shake's sounds find no sound server where the tests run.
    const QStringList said = warnings.warnings().filter(QRegularExpression(QStringLiteral("^(?!PulseAudioService)")));
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
}

bool foundBox(PageDrawingTest &t) {
    JQXShakeViewController *page = ShakeDrawingTest::of(t).shakeIn(QStringLiteral("长安区"));
    return page && page->popView();
}

JQXShakeViewController *nothingFound(PageDrawingTest &t) {
    JQXShakeViewController *page = ShakeDrawingTest::of(t).shakeIn(QStringLiteral("裕华区"));
    return page && page->popViewNo() ? page : nullptr;
}

// "继续" on the "nothing found" pop-up: without an advert the peaches come two seconds on.
bool peaches(PageDrawingTest &t) {
    JQXShakeViewController *page = nothingFound(t);
    if (!page || !t.tapThrough(page->popViewNo()->continueBtn()))
        return false;
    t.advance(JQXShakeAdvViewController::kRequestDelayMs);
    if (!t.answered())
        return false;
    t.settle();
    auto *reward = qobject_cast<JQXShakeAdvViewController *>(t.shownPage());
    return reward && reward->peachOverlay() && t.answered();
}

// Under a pop-up's card the page's texts leave no mark, as they should; the jobs' list
// lies beside the shake page in the tab's pager (its company line ends in "…").
const QStringList kUnderTheCard{QStringLiteral("areaLabel"), QStringLiteral("merchantLabel"), QStringLiteral("adLabel"),
                                QStringLiteral("citySegmentedControl"), QStringLiteral("JQXSeekWorkCell/addressLabel")};

QStringList underTheCardAnd(const QStringList &more) {
    return kUnderTheCard + more;
}

INSTANTIATE_TEST_SUITE_P(Popups, ShakeDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             // The found box's pop-up is drawn at 0.7 opacity as a whole, so the shake page
                             // shows through it by design.
                             {"FoundBox", foundBox, underTheCardAnd({QStringLiteral("popupOverlayView")})},
                             {"NothingFound", [](PageDrawingTest &t) { return nothingFound(t) != nullptr; },
                              kUnderTheCard},
                             // The peach floats over a light dim of the window, as it is meant to.
                             {"Peaches", peaches, underTheCardAnd({QStringLiteral("peachBackView")})},
                         })),
                         rowName);

} // namespace
