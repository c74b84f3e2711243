// The small additions to views, controls and texts that the feature pages call.
#include "AppTest.h"

#include "core/CommonUtls/NSStringTL.h"
#include "core/CommonUtls/UIControlBlockSupport.h"
#include "core/CommonUtls/UIViewAdditions.h"
#include "core/CommonUtls/UIViewCircle.h"
#include "core/CommonUtls/UIViewTL.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace {

// One picture of NSStringTL::pinyin's contract per row. The name only labels the test, so it must
// hold letters, digits or underscores; the other two are the input and the exact answer.
struct PinyinRow {
    const char *name;
    QString text;
    QString expected;
};

class Pinyin : public ::testing::TestWithParam<PinyinRow> {};

// The comparison is exact, so a tone mark, a capital or a space left in the answer fails. "Tom 李"
// must give "Tomli": Latin letters keep their case and the space between the two scripts goes. In
// the empty row a null and an empty QString compare equal, so either answer passes.
TEST_P(Pinyin, LatinLettersWithoutTonesOrSpaces) {
    EXPECT_EQ(NSStringTL::pinyin(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Extensions, Pinyin,
                         ::testing::Values(PinyinRow{"greeting", QStringLiteral("你好"), QStringLiteral("nihao")},
                                           PinyinRow{"appName", QStringLiteral("云朵狸"), QStringLiteral("yunduoli")},
                                           PinyinRow{"mixed", QStringLiteral("Tom 李"), QStringLiteral("Tomli")},
                                           PinyinRow{"empty", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

// The setter call is kept as a function so that setters with different argument types can share
// one test body.
struct FrameRow {
    const char *name;
    std::function<void(QWidget *)> change;
    QRect expected;
};

class FrameSetters : public ::testing::TestWithParam<FrameRow> {};

// The view is a child so that its geometry is relative to the parent and no window manager can
// move it; the parent on the stack deletes it.
TEST_P(FrameSetters, ChangeOnlyTheirOwnPart) {
    QWidget parent;
    auto *view = new QWidget(&parent);
    view->setGeometry(10, 20, 100, 50);
    GetParam().change(view);
    EXPECT_EQ(view->geometry(), GetParam().expected);
}

// Every row starts from x 10, y 20, width 100, height 50. The right and bottom setters move the
// view and keep its size: right 300 gives x = 300 - 100 = 200, and bottom 100 gives y = 100 - 50 =
// 50.
INSTANTIATE_TEST_SUITE_P(
    Extensions, FrameSetters,
    ::testing::Values(FrameRow{"originX", [](QWidget *v) { UIViewTL::setOriginX(v, 30); }, QRect(30, 20, 100, 50)},
                      FrameRow{"originY", [](QWidget *v) { UIViewTL::setOriginY(v, 5); }, QRect(10, 5, 100, 50)},
                      FrameRow{"width", [](QWidget *v) { UIViewTL::setFrameWidth(v, 60); }, QRect(10, 20, 60, 50)},
                      FrameRow{"height", [](QWidget *v) { UIViewTL::setFrameHeight(v, 80); }, QRect(10, 20, 100, 80)},
                      FrameRow{"right", [](QWidget *v) { UIViewTL::setFrameRight(v, 300); }, QRect(200, 20, 100, 50)},
                      FrameRow{"bottom", [](QWidget *v) { UIViewTL::setFrameBottom(v, 100); }, QRect(10, 50, 100, 50)},
                      FrameRow{"origin", [](QWidget *v) { UIViewTL::setOrigin(v, QPointF(1, 2)); },
                               QRect(1, 2, 100, 50)},
                      FrameRow{"size", [](QWidget *v) { UIViewTL::setSize(v, QSizeF(7, 8)); }, QRect(10, 20, 7, 8)}),
    [](const auto &info) { return std::string(info.param.name); });

// The edges are position plus size, 10 + 100 = 110 and 20 + 50 = 70. QRect::right() and
// QRect::bottom() would give 109 and 69, one less, so they can't be swapped in.
TEST(FrameGetters, RightAndBottomAddTheSize) {
    QWidget view;
    view.setGeometry(10, 20, 100, 50);
    EXPECT_EQ(UIViewTL::frameRight(&view), 110);
    EXPECT_EQ(UIViewTL::frameBottom(&view), 70);
    EXPECT_EQ(UIViewTL::frameWidth(&view), 100);
    EXPECT_EQ(UIViewTL::frameHeight(&view), 50);
}

// Holds a tree of three: an untagged root, a child tagged 7 and, inside it, a button tagged 9.
class ViewTags : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        root = std::make_unique<ui::View>();
        child = new ui::View(root.get());
        grandChild = new ui::Button(child);
        UIViewAdditions::setTag(child, 7);
        UIViewAdditions::setTag(grandChild, 9);
    }
    void TearDown() override {
        // The widgets go before the base class takes down what it set up. Whatever is still in the
        // tree dies with the root.
        root.reset();
        AppTest::TearDown();
    }

    std::unique_ptr<ui::View> root;
    // These pointers turn null when their widget is destroyed, which lets a test ask whether a
    // removed view is still alive.
    QPointer<ui::View> child;
    QPointer<ui::Button> grandChild;
};

TEST_F(ViewTags, RemovingFindsDescendantsAndTheViewItself) {
    // A button keeps its tag as a control.
    EXPECT_EQ(grandChild->tag(), 9);
    UIViewAdditions::removeViewWithTag(root.get(), 9);
    // Right after the call the view may be gone or merely detached, and both count as removed. The
    // parent of the removed button must stay where it was.
    EXPECT_FALSE(grandChild && grandChild->parentWidget());
    EXPECT_TRUE(child && child->parentWidget() == root.get());

    // Here the search starts at the view that carries the tag, so the start itself has to be
    // compared too, not just what lies below it.
    UIViewAdditions::removeViewWithTag(child, 7);
    EXPECT_FALSE(child && child->parentWidget());
    // Deletion may wait for the event loop, so the pointer is sure to be null only after the
    // events have run.
    test::processEvents();
    EXPECT_FALSE(child);
}

// The root was never given a tag, so a search for 0 must not take untagged views as matches. 12345
// is on no view here and must leave the tree alone as well.
TEST_F(ViewTags, TagZeroRemovesNothing) {
    UIViewAdditions::removeViewWithTag(root.get(), 0);
    UIViewAdditions::removeViewWithTag(root.get(), 12345);
    test::processEvents();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parentWidget(), root.get());
    EXPECT_EQ(grandChild->parentWidget(), child.data());
}

// The view is put back before the event loop runs. A deletion left pending by the removal must
// therefore notice that the view has a parent again and spare it.
TEST_F(ViewTags, ARemovedViewPutBackStays) {
    UIViewAdditions::removeViewWithTag(root.get(), 7);
    child->setParent(root.get());
    test::processEvents();
    EXPECT_TRUE(child);
}

// The default for a plain view comes from its width, 40 / 2 = 20, and not from its height of 60.
// The button gets 5 although half its width is 100. A radius given outright then replaces the
// default.
TEST(CornerRadius, DefaultIsHalfTheWidthButFiveForButtons) {
    ui::View view;
    view.resize(40, 60);
    UIViewCircle::cornerRadiusDefault(&view);
    EXPECT_EQ(view.cornerRadius(), 20);

    ui::Button button;
    button.resize(200, 44);
    UIViewCircle::cornerRadiusDefault(&button);
    EXPECT_EQ(button.cornerRadius(), 5);

    UIViewCircle::cornerRadius(&view, 8, Qt::red, 2);
    EXPECT_EQ(view.cornerRadius(), 8);
}

// The second block is added without naming events, yet it must run for both events of the first.
// The list shows one run per event, so the new block replaces the old one and is not stacked on
// it.
TEST(ControlBlocks, OneBlockServesEveryEventAndTheLatestWins) {
    ui::Button button;
    QStringList ran;
    UIControlBlockSupport::addblock(&button, [&] { ran << QStringLiteral("first"); },
                                    {ui::Control::Event::TouchUpInside, ui::Control::Event::TouchDown});
    button.sendActions(ui::Control::Event::TouchDown);
    UIControlBlockSupport::addblock(&button, [&] { ran << QStringLiteral("second"); });
    button.sendActions(ui::Control::Event::TouchUpInside);
    button.sendActions(ui::Control::Event::TouchDown);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("second")}));
}

} // namespace
