/*
 * Drives single controls on a plain page with synthetic taps, keys and mouse events, then reads
 * back their state, the actions they ran and what they draw. The fixture lays a control on one
 * shown root view, and a test then sets it up, listens, acts and checks; the moment it starts
 * listening decides which changes it hears. Table-driven suites pair a struct of inputs and
 * results with one test body. The longest suite tests the drawing check: small builders put named
 * views on a white page, and the returned faults must be none or the one expected.
 */
#include "DrawingCheck.h"
#include "UiFixture.h"

#include "Recorder.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

using ui::TextField;

namespace test {
namespace {

// Controls become Qt children of the root view, which deletes them with itself, so the tests
// create them with new and never delete them.
class ControlsTest : public UiFixture {
protected:
    // The base set-up runs first, and the root is read from the page after it has been shown, so
    // controls added later join a page already on screen.
    void SetUp() override {
        UiFixture::SetUp();
        show(page("Form"));
        root = pages["Form"]->view();
    }

    // Re-parents, places and shows a control, and hands back the same pointer with its own type.
    // The order matters: Qt hides a widget when its parent changes, so show() has to come after
    // setParent(). The frame is in the root's coordinates.
    template <typename T> T *add(T *control, const QRect &frame) {
        control->setParent(root);
        control->setGeometry(frame);
        control->show();
        return control;
    }

    // Null until SetUp has run; add() and the text searches need it set.
    ui::View *root = nullptr;
};

struct TypingCase {
    const char *name;
    TextField::KeyboardType keyboard;
    // 0 sets no limit; the case with 11 keeps the first 11 of 13 typed digits.
    int maxLength;
    QString typed;
    QString expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TypingCase &c, std::ostream *os) {
    *os << c.name;
}

// The fixture already is a GoogleTest test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class TypingTest : public ControlsTest, public ::testing::WithParamInterface<TypingCase> {};

// Refused characters are dropped one by one and typing goes on after them: "1.2.5" on the decimal
// pad loses its second point but keeps the 5, giving "1.25".
TEST_P(TypingTest, KeyboardKindAndLimitShapeWhatIsTyped) {
    const TypingCase &c = GetParam();
    auto *field = add(new TextField, QRect(20, 20, 280, 40));
    field->setKeyboardType(c.keyboard);
    field->setMaxLength(c.maxLength);
    // Stops here if the typing itself failed, as the text would then say nothing about the
    // keyboard.
    ASSERT_TRUE(typeText(field, c.typed));
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(field->text().toStdString(), c.expected.toStdString());
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, TypingTest,
    ::testing::Values(
        TypingCase{"NumberPadTakesDigitsOnly", TextField::KeyboardType::NumberPad, 0, "13a8-00", "13800"},
        TypingCase{"PhonePadTakesDialKeys", TextField::KeyboardType::PhonePad, 0, "+86 138", "+86138"},
        TypingCase{"DecimalPadTakesOnePoint", TextField::KeyboardType::DecimalPad, 0, "1.2.5", "1.25"},
        TypingCase{"DefaultTakesEverything", TextField::KeyboardType::Default, 0, "云朵狸 a_1", "云朵狸 a_1"},
        TypingCase{"LimitStopsTyping", TextField::KeyboardType::NumberPad, 11, "1380013800099", "13800138000"}),
    [](const auto &info) { return std::string(info.param.name); });

// Three ways to listen are held against each other. The value stream begins with the text held at
// that moment, while the change stream and the callback begin with the next change. Typing and
// setText() from code are heard alike.
TEST_F(ControlsTest, FieldTextIsAStreamOfEveryChange) {
    auto *field = add(new TextField, QRect(20, 20, 280, 40));
    // Set before anyone listens, so "138" can reach the value stream only as its starting value.
    field->setText(QStringLiteral("138"));
    Recorder<QString> values(field->textValue());
    Recorder<QString> changes(field->textChanges());
    QStringList callbacks;
    field->setTextChangedAction([&](const QString &t) { callbacks << t; });

    ASSERT_TRUE(typeText(field, QStringLiteral("0")));
    field->setText(QString());

    const std::vector<QString> all{QStringLiteral("138"), QStringLiteral("1380"), QString()};
    EXPECT_EQ(values.values, all);
    // Skipping the first entry leaves "1380" and the empty text, which are the two changes made
    // after listening began.
    EXPECT_EQ(changes.values, std::vector<QString>(all.begin() + 1, all.end()));
    EXPECT_EQ(callbacks, QStringList(all.begin() + 1, all.end()));
}

// Even in the mode Always the button stays hidden while the field is empty: it appears with the
// first text and goes again once its own tap has cleared that text.
TEST_F(ControlsTest, ClearButtonEmptiesTheField) {
    auto *field = add(new TextField, QRect(20, 20, 280, 40));
    field->setClearButtonMode(TextField::ViewMode::Always);
    auto *clear = find<ui::Button>(field, "clearButton");
    ASSERT_NE(clear, nullptr);
    // isVisibleTo() asks whether the button would show if the field did, so the answer doesn't
    // hang on the window being on screen.
    EXPECT_FALSE(clear->isVisibleTo(field));

    ASSERT_TRUE(typeText(field, QStringLiteral("abc")));
    ASSERT_TRUE(tap(clear));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(clear->isVisibleTo(field));
}

// A key press without a release is enough to run the action, and it runs once.
TEST_F(ControlsTest, ReturnKeyRunsTheReturnAction) {
    auto *field = add(new TextField, QRect(20, 20, 280, 40));
    int returns = 0;
    field->setReturnAction([&] { ++returns; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Sent to the inner line edit, since that is the widget that handles keys, not the field
    // around it.
    QApplication::sendEvent(field->lineEdit(), &press);
    EXPECT_EQ(returns, 1);
}

// Six characters are typed against a limit of five. The last change heard must be the cut text
// too, so a listener isn't left holding the sixth character.
TEST_F(ControlsTest, TextViewCutsPastItsLimit) {
    auto *view = add(new ui::TextView, QRect(20, 80, 280, 100));
    view->setMaxLength(5);
    Recorder<QString> changes(view->textChanges());
    ASSERT_TRUE(typeText(view, QStringLiteral("家乡的味道啊")));
    EXPECT_EQ(view->text(), "家乡的味道");
    EXPECT_EQ(changes.last(), "家乡的味道");
}

// At the height it asks for, a text view shows its text from the first line to the
// last; shorter, it scrolls, but never with a desktop scroll bar.
TEST_F(ControlsTest, TextViewAsHighAsItAsksShowsEveryLine) {
    auto *view = add(new ui::TextView, QRect(20, 80, 280, 40));
    view->setFont(ui::Font::systemFont(16));
    view->setPlaceholder(QStringLiteral("说点什么……"));
    // Measured while the view is empty, so the placeholder is its only text; this is the yardstick
    // for the wrapped height below.
    const qreal oneLine = view->heightThatFits(280);
    // A line break and 40 repeated characters force both kinds of line end, the written one and
    // the wrapped one.
    view->setText(QStringLiteral("今天在石家庄吃到了家乡的味道，有老乡一起吗？\n周六见") + QString(40, QChar(0x5b57)));
    const qreal lines = view->heightThatFits(280);
    EXPECT_GT(lines, 3 * (oneLine - 20)) << "the text wraps over several lines";

    QScrollBar *bar = view->textEdit()->verticalScrollBar();
    // The height is cut to whole points, and even then nothing may be left to scroll.
    view->resize(280, int(lines));
    // The scroll range follows the new size during event handling, so it is read only after the
    // events have run.
    processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    // 30 points too short, so there must be something to scroll, while the bar itself stays
    // hidden.
    view->resize(280, int(lines) - 30);
    processEvents();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
}

// What a finger does on a button: where it lifts and whether the button is enabled.
struct TouchCase {
    const char *name;
    bool enabled;
    QPoint releaseAt; // in the button
    // Whether the action is expected to run, exactly once.
    bool runs;
};
void PrintTo(const TouchCase &c, std::ostream *os) {
    *os << c.name;
}

class ButtonTouchTest : public ControlsTest, public ::testing::WithParamInterface<TouchCase> {};

// The button is 200 points wide. A finger lifted at x = 210, 10 points past the right edge, still
// counts as inside; at x = 400 it doesn't. A disabled button stays silent even for a lift at its
// middle.
TEST_P(ButtonTouchTest, ActionRunsOnlyForATouchUpInside) {
    const TouchCase &c = GetParam();
    auto *b = add(new ui::Button(QStringLiteral("登录")), QRect(20, 20, 200, 40));
    int runs = 0;
    b->addAction([&] { ++runs; });
    b->setEnabled(c.enabled);
    // Builds one left-button event at a point in the button. On release the set of held buttons is
    // empty, because Qt reports the state after the event.
    auto send = [b](QEvent::Type type, const QPoint &at) {
        QMouseEvent e(type, QPointF(at), QPointF(at), b->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the button, with no search for the widget under the point, so a release
        // far outside still arrives, as it does while Qt's mouse grab holds.
        QApplication::sendEvent(b, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 20));
    // The finger moves to the release point before it lifts, so the button can follow it out of
    // its bounds.
    send(QEvent::MouseMove, c.releaseAt);
    send(QEvent::MouseButtonRelease, c.releaseAt);
    EXPECT_EQ(runs, c.runs ? 1 : 0);
    // Holds for each case: neither a lift outside nor a disabled button may leave the highlight
    // on.
    EXPECT_FALSE(b->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(Controls, ButtonTouchTest,
                         ::testing::Values(TouchCase{"Inside", true, {150, 30}, true},
                                           TouchCase{"SlightlyOutside", true, {210, 30}, true},
                                           TouchCase{"FarOutside", true, {400, 30}, false},
                                           TouchCase{"Disabled", false, {100, 20}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The tap runs an action that flips the selected state, and the title follows from the state
// alone; nobody sets a title after the tap.
TEST_F(ControlsTest, SelectedButtonShowsItsSelectedTitle) {
    auto *b = add(new ui::Button(QStringLiteral("关注")), QRect(20, 20, 100, 40));
    b->setTitle(QStringLiteral("已关注"), ui::Control::State::Selected);
    b->addAction([b] { b->setSelected(!b->isSelected()); });
    ASSERT_TRUE(tap(findByText(root, QStringLiteral("关注"))));
    EXPECT_EQ(findByText(root, QStringLiteral("已关注")), b);
    // The old title is contained in the new one, so this holds only because findByText() matches
    // whole texts.
    EXPECT_EQ(findByText(root, QStringLiteral("关注")), nullptr);
}

// Starting from on, two taps give off and then on, and the action reads the new value, so the
// switch has flipped before it runs.
TEST_F(ControlsTest, SwitchFlipsOnATapButNotInCode) {
    auto *sw = add(new ui::Switch, QRect(20, 20, 51, 31));
    QList<bool> heard;
    sw->addAction([&] { heard << sw->isOn(); }, ui::Control::Event::ValueChanged);
    // Set with the action already attached: if a change from code ran it, the list would start
    // with an extra true.
    sw->setOn(true);
    ASSERT_TRUE(tap(sw));
    ASSERT_TRUE(tap(sw));
    EXPECT_EQ(heard, (QList<bool>{false, true}));
    EXPECT_TRUE(sw->isOn());
}

// Taps on segments 2, 2 and 1 are heard as 2 and 1, as the second tap changes nothing.
TEST_F(ControlsTest, SegmentTapSelectsAndTellsOnlyOnAChange) {
    auto *seg = add(new ui::SegmentedControl({QStringLiteral("出租"), QStringLiteral("求租"), QStringLiteral("二手")}),
                    QRect(20, 20, 240, 30));
    seg->setSelectedSegmentIndex(0);
    QList<int> heard;
    seg->addAction([&] { heard << seg->selectedSegmentIndex(); }, ui::Control::Event::ValueChanged);
    // segmentRect() is in the control's own coordinates, which is also what tapAt() takes here.
    ASSERT_TRUE(tapAt(seg, seg->segmentRect(2).center()));
    ASSERT_TRUE(tapAt(seg, seg->segmentRect(2).center()));
    ASSERT_TRUE(tapAt(seg, seg->segmentRect(1).center()));
    EXPECT_EQ(heard, (QList<int>{2, 1}));
}

struct SegmentsCase {
    const char *name;
    // The bar's colour behind the control; the titles are judged against it.
    QColor under;
    QColor tint;
};
void PrintTo(const SegmentsCase &c, std::ostream *os) {
    *os << c.name;
}

class SegmentsDrawnTest : public ControlsTest, public ::testing::WithParamInterface<SegmentsCase> {};

// Every title, selected or not, must stand out from what the control is drawn on.
TEST_P(SegmentsDrawnTest, EveryTitleLeavesAMark) {
    // The control becomes a child of this bar, and the bar is what gets checked, so the check sees
    // the titles together with the colour behind them.
    auto *bar = add(new ui::View, QRect(0, 0, 300, 60));
    bar->setBackgroundColor(GetParam().under);
    auto *seg =
        new ui::SegmentedControl({QStringLiteral("抢优惠"), QStringLiteral("找工作"), QStringLiteral("淘二手")}, bar);
    seg->setFrame(QRectF(10, 16, 276, 28));
    seg->setTintColor(GetParam().tint);
    seg->setSelectedSegmentIndex(0);
    // Needed because the control is made inside a bar that is already shown: Qt keeps such a child
    // hidden until it is shown itself.
    seg->show();
    // One string for each fault, so an empty list passes; a failure prints them line by line.
    const QStringList faults = DrawingCheck{}.faults(bar);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SegmentsDrawnTest,
                         ::testing::Values(SegmentsCase{"WhiteTintOnDarkBar", QColor(0x37, 0x36, 0x3b), Qt::white},
                                           SegmentsCase{"GreenTintOnWhitePage", Qt::white, QColor(0x09, 0xba, 0x07)},
                                           SegmentsCase{"WhiteTintOnRedBar", QColor(0xed, 0x60, 0x4f), Qt::white}),
                         [](const auto &info) { return std::string(info.param.name); });

// The drawing check itself: each small page shows one fault a user would see.
struct FaultCase {
    const char *name;
    // Gets an empty white page of 320 by 200 points and fills it. What it creates belongs to the
    // page through its parent.
    std::function<void(ui::View *page)> build;
    const char *expected; // the start of the one fault, or empty for none
};
void PrintTo(const FaultCase &c, std::ostream *os) {
    *os << c.name;
}

class DrawingCheckTest : public ControlsTest, public ::testing::WithParamInterface<FaultCase> {};

// Expects exactly one fault, so a case also fails when its page shows a second one that wasn't
// meant. Comparing just the start lets a case leave out the rest of the message.
TEST_P(DrawingCheckTest, NamesWhatAUserWouldSee) {
    auto *page = add(new ui::View, QRect(0, 0, 320, 200));
    page->setBackgroundColor(Qt::white);
    GetParam().build(page);
    const QStringList faults = DrawingCheck{}.faults(page);
    if (QString::fromLatin1(GetParam().expected).isEmpty()) {
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    } else {
        // Must stop the test on a mismatch, since first() may not be called on an empty list.
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().startsWith(QLatin1String(GetParam().expected))) << faults.first().toStdString();
    }
}

// The parent may be the page or a view on it, and the frame is in that parent's coordinates. The
// label comes back so a case can still change its colour or line count before the check runs.
ui::Label *drawnLabel(ui::View *page, const QString &text, const QRect &frame) {
    auto *label = new ui::Label(text, page);
    // Fault messages name a view by its object name, so the expected strings depend on the names
    // set in these builders.
    label->setObjectName(QStringLiteral("textLabel"));
    label->setFrame(frame);
    label->show();
    return label;
}

// Qt stacks later siblings on top, so the sheet lies over what the page already holds and under
// what comes after. The alpha of the shade decides how much of the page shows through.
ui::View *drawnSheet(ui::View *page, const QColor &shade) {
    auto *sheet = new ui::View(page);
    sheet->setObjectName(QStringLiteral("sheetView"));
    sheet->setBackgroundColor(shade);
    sheet->setFrame(QRectF(0, 0, 300, 200));
    sheet->show();
    return sheet;
}

// A field as a bar's search field lies.
ui::TextField *searchField(ui::View *page) {
    auto *field = new ui::TextField(page);
    field->setObjectName(QStringLiteral("searchTextField"));
    // No text is set, so the placeholder is the text the field draws.
    field->setPlaceholder(QStringLiteral("请输入昵称搜索帖子"));
    field->setFrame(QRectF(10, 10, 200, 30));
    field->show();
    return field;
}

// A button of no look of its own, laid over `under` to take its taps.
void tapAreaOver(QWidget *under, const QRectF &frame) {
    // A sibling of `under`, made later and so stacked above it. The frame is therefore in the
    // coordinates of their shared parent, the same ones `under` is placed in.
    auto *cover = new ui::Button(under->parentWidget());
    cover->setObjectName(QStringLiteral("coverButton"));
    cover->setFrame(frame);
    cover->show();
}

// A row across the whole window, as a list's cell lies.
ui::View *windowWideRow(ui::View *page) {
    auto *row = new ui::View(page);
    row->setObjectName(QStringLiteral("rowView"));
    // As wide as the page, so a child at x = 0 touches the window's left side. A child at y = 10
    // ends up 20 points down the page.
    row->setFrame(QRectF(0, 10, 320, 60));
    row->show();
    return row;
}

// A marker whose drawing keeps a margin of 8 points inside its 40-point frame.
QPixmap insetMarker() {
    QPixmap pixmap(40, 40);
    // A new pixmap holds undefined pixels, so the margin has to be cleared before the square is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // 8 + 24 + 8 = 40, so the colour stays 8 points away from each side.
    painter.fillRect(QRect(8, 8, 24, 24), QColor(0x09, 0xba, 0x07));
    return pixmap;
}

// The pixmap may be null, for a picture that gets its image later from a URL.
ui::ImageView *drawnPicture(ui::View *page, const QPixmap &pixmap, const QRect &frame) {
    auto *picture = new ui::ImageView(pixmap, page);
    picture->setObjectName(QStringLiteral("markerImageView"));
    picture->setFrame(frame);
    picture->show();
    return picture;
}

// Many cases come in pairs that differ in one point, one with a fault and one without, which marks
// where the check draws its line. Changing a frame or the order of creation can move a case across
// that line.
INSTANTIATE_TEST_SUITE_P(
    Pages, DrawingCheckTest,
    ::testing::Values(
        FaultCase{"FittingText", [](ui::View *p) { drawnLabel(p, QStringLiteral("4300元"), QRect(10, 10, 200, 30)); }, ""},
        FaultCase{"ElidedText",
                  [](ui::View *p) { drawnLabel(p, QStringLiteral("订单号：20261210000014"), QRect(10, 10, 60, 30)); },
                  "cut: textLabel"},
        FaultCase{"TextBelowTheFrame",
                  [](ui::View *p) {
                      // With 0 lines the label wraps as often as it needs, so the text runs out of
                      // the 20-point height instead of being shortened in its width.
                      drawnLabel(p, QStringLiteral("一段很长的描述文字，需要好几行才能放得下。"), QRect(10, 10, 80, 20))
                          ->setNumberOfLines(0);
                  },
                  "cut: textLabel"},
        FaultCase{"TextPastItsParent",
                  [](ui::View *p) {
                      auto *box = new ui::View(p);
                      box->setObjectName(QStringLiteral("boxView"));
                      box->setFrame(QRectF(10, 0, 100, 20));
                      // The text fits its own frame, but that frame runs from 8 to 38 in a box 20
                      // points high, so the lower 18 points fall outside the parent.
                      drawnLabel(box, QStringLiteral("地址"), QRect(0, 8, 100, 30));
                      box->show();
                  },
                  "cut: textLabel runs past boxView"},
        FaultCase{"WhiteOnWhite",
                  [](ui::View *p) {
                      // The frame has room to spare, which leaves the colour as the one thing
                      // wrong.
                      drawnLabel(p, QStringLiteral("找工作"), QRect(10, 10, 100, 30))->setTextColor(Qt::white);
                  },
                  "invisible: textLabel"},
        // A sheet's dim halves a pale text's contrast: the text is not the one to blame.
        FaultCase{"PaleTextUnderADim",
                  [](ui::View *p) {
                      drawnLabel(p, QStringLiteral("01-01"), QRect(10, 10, 100, 30))
                          ->setTextColor(QColor(0xaa, 0xaa, 0xaa));
                      // Black at alpha 128 leaves about half of each channel: the grey text goes
                      // from 170 to about 85 and the white page from 255 to about 127. The gap
                      // between them shrinks from 85 to about 42.
                      drawnSheet(p, QColor(0, 0, 0, 128));
                  },
                  ""},
        FaultCase{"UnderAnOpaqueSibling",
                  [](ui::View *p) {
                      drawnLabel(p, QStringLiteral("商品描述"), QRect(10, 10, 100, 30));
                      auto *cover = new ui::View(p);
                      cover->setObjectName(QStringLiteral("coverView"));
                      cover->setBackgroundColor(QColor(0xf1, 0xf0, 0xf6));
                      // The cover spans 20 to 60 and the label 10 to 40, so the label loses its
                      // lower 20 points. The cover was made later and so lies on top.
                      cover->setFrame(QRectF(0, 20, 300, 40));
                      cover->show();
                  },
                  "covered: textLabel under coverView"},
        FaultCase{"MadeInsideAShownView",
                  [](ui::View *p) {
                      auto *section = new ui::View(p);
                      section->setObjectName(QStringLiteral("sectionView"));
                      section->setFrame(QRectF(0, 0, 300, 100));
                      section->show();
                      // Lets the section really appear first. Had the label been a child before
                      // that, showing the section would have shown it as well.
                      QApplication::processEvents();
                      auto *late = new ui::Label(QStringLiteral("职位描述"), section);
                      late->setObjectName(QStringLiteral("lateLabel"));
                      // There is deliberately no show() after this: a child added to a visible
                      // parent stays hidden, and that is the fault to be named.
                      late->setFrame(QRectF(10, 10, 100, 30));
                  },
                  "never shown: lateLabel"},
        FaultCase{"FieldUnderAButton",
                  [](ui::View *p) {
                      auto *field = new ui::TextField(p);
                      field->setObjectName(QStringLiteral("phoneTextField"));
                      field->setFrame(QRectF(10, 10, 150, 30));
                      field->show();
                      auto *button = new ui::Button(QStringLiteral("剩余55秒"), p);
                      button->setObjectName(QStringLiteral("codeButton"));
                      // The field ends at x = 160 and the button starts at 130, so 30 points of
                      // the field lie under it.
                      button->setFrame(QRectF(130, 15, 100, 20));
                      button->show();
                  },
                  "covered: phoneTextField"},
        FaultCase{"TapAreaOverTheWholeField",
                  [](ui::View *p) { tapAreaOver(searchField(p), QRectF(10, 10, 200, 30)); }, ""},
        FaultCase{"TapAreaOverPartOfAField",
                  [](ui::View *p) { tapAreaOver(searchField(p), QRectF(150, 10, 100, 30)); },
                  "covered: searchTextField overlaps coverButton"},
        FaultCase{"BadgeUnderItsTapArea",
                  [](ui::View *p) {
                      auto *badge = new ui::Button(QStringLiteral("诚信"), p);
                      badge->setObjectName(QStringLiteral("badgeButton"));
                      badge->setBackgroundColor(QColor(0x09, 0xba, 0x07));
                      // The badge takes no touches, so the area over it takes nothing away from
                      // it; with its own look still visible, this is no fault.
                      badge->setUserInteractionEnabled(false);
                      badge->setFrame(QRectF(10, 10, 49, 18));
                      badge->show();
                      // From 10 to 110 across and 10 to 50 down, the area holds the whole badge,
                      // which is 49 by 18 points at the same corner.
                      tapAreaOver(badge, QRectF(10, 10, 100, 40));
                  },
                  ""},
        FaultCase{"TapAreaUnderABadgeThatTakesTouches",
                  [](ui::View *p) {
                      auto *area = new ui::Button(p);
                      area->setObjectName(QStringLiteral("areaButton"));
                      area->setFrame(QRectF(10, 10, 100, 40));
                      area->show();
                      auto *more = new ui::Button(QStringLiteral("更多"), p);
                      more->setObjectName(QStringLiteral("moreButton"));
                      // Overlaps the last 30 points of the area, from 80 to 110. This button lies
                      // on top and takes touches, so the area loses its taps there.
                      more->setFrame(QRectF(80, 10, 60, 40));
                      more->show();
                  },
                  "covered: areaButton overlaps moreButton"},
        FaultCase{"TextIndentedWithBlanksAtTheWindowsSide",
                  [](ui::View *p) {
                      // The frame starts at the window's side, but the leading blanks move the
                      // drawn characters away from it. What counts is the ink, not the frame.
                      drawnLabel(windowWideRow(p), QStringLiteral("     最近30天"), QRect(0, 10, 100, 30));
                  },
                  ""},
        FaultCase{"ButtonTitleCut",
                  [](ui::View *p) {
                      auto *button = new ui::Button(QStringLiteral("获取语音验证码"), p);
                      button->setObjectName(QStringLiteral("verificationButton"));
                      // Seven characters in 60 points leave less than 9 points for each, too
                      // little for the title at its normal size.
                      button->setFrame(QRectF(10, 10, 60, 30));
                      button->show();
                  },
                  "cut: verificationButton"},
        FaultCase{"ButtonTitleShrunkToFit",
                  [](ui::View *p) {
                      auto *button = new ui::Button(QStringLiteral("获取语音验证码"), p);
                      // The same title passes in a narrow button once its font may shrink. No
                      // object name is needed, as no fault should mention it.
                      button->setAdjustsFontSizeToFitWidth(true);
                      button->setFrame(QRectF(10, 10, 80, 30));
                      button->show();
                  },
                  ""},
        FaultCase{"PageThroughASheet",
                  [](ui::View *p) {
                      drawnLabel(p, QStringLiteral("我的零钱"), QRect(20, 20, 100, 30));
                      QColor shade(Qt::black);
                      shade.setAlphaF(0.8);
                      auto *command = new ui::Label(QStringLiteral("口令号：123456"), drawnSheet(p, shade));
                      command->setObjectName(QStringLiteral("commandLabel"));
                      command->setTextColor(Qt::white);
                      // The sheet starts at the page's corner, so both texts share coordinates:
                      // this one spans 15 to 215 across and 15 to 55 down, right over the page's
                      // label, which still shows through a shade of 0.8.
                      command->setFrame(QRectF(15, 15, 200, 40));
                      command->show();
                  },
                  "see-through: sheetView shows textLabel"},
        FaultCase{"SheetWithAPanel",
                  [](ui::View *p) {
                      drawnLabel(p, QStringLiteral("我的零钱"), QRect(20, 20, 100, 30));
                      QColor shade(Qt::black);
                      shade.setAlphaF(0.4);
                      auto *panel = new ui::View(drawnSheet(p, shade));
                      panel->setBackgroundColor(Qt::white);
                      // The shade is thinner than in the case before, yet the opaque panel, 10 to
                      // 290 across and 10 to 110 down, hides the page's label completely. A panel
                      // that belongs to a sheet may do that without being reported as a cover.
                      panel->setFrame(QRectF(10, 10, 280, 100));
                      panel->show();
                      drawnLabel(panel, QStringLiteral("口令号：123456"), QRect(10, 10, 200, 40));
                  },
                  ""},
        // An action sheet's "取消" is a white button of its own on the dim.
        FaultCase{"SheetWithAnOpaqueButton",
                  [](ui::View *p) {
                      drawnLabel(p, QStringLiteral("转发"), QRect(20, 20, 100, 30));
                      auto *cancel = new ui::Button(QStringLiteral("取消"), drawnSheet(p, QColor(0, 0, 0, 102)));
                      cancel->setObjectName(QStringLiteral("cancelButton"));
                      cancel->setBackgroundColor(Qt::white);
                      // Spans 10 to 67 down the sheet and so hides the label at 20 to 50. An
                      // opaque button serves as well as a panel here.
                      cancel->setFrame(QRectF(10, 10, 280, 57));
                      cancel->show();
                  },
                  ""},
        FaultCase{"TextAtTheWindowsSide",
                  [](ui::View *p) { drawnLabel(windowWideRow(p), QStringLiteral("商品描述"), QRect(0, 10, 100, 30)); },
                  "at the edge: textLabel touches the window's left side"},
        FaultCase{"PictureAtTheWindowsSide",
                  [](ui::View *p) {
                      QPixmap full(40, 40);
                      full.fill(QColor(0x09, 0xba, 0x07));
                      // The colour fills the pixmap to its border, so it touches the window's
                      // side; the inset marker in the same frame doesn't.
                      drawnPicture(windowWideRow(p), full, QRect(0, 10, 40, 40));
                  },
                  "at the edge: markerImageView"},
        FaultCase{"PictureDrawnInsideItsFrame",
                  [](ui::View *p) { drawnPicture(windowWideRow(p), insetMarker(), QRect(0, 10, 40, 40)); }, ""},
        FaultCase{"BannerAcrossTheWindow",
                  [](ui::View *p) {
                      QPixmap full(320, 60);
                      full.fill(QColor(0xed, 0x60, 0x4f));
                      // Touches both sides of the window. A picture as wide as the window is meant
                      // to reach them, so this is no fault.
                      drawnPicture(windowWideRow(p), full, QRect(0, 0, 320, 60));
                  },
                  ""},
        FaultCase{"PictureWithoutAPath",
                  [](ui::View *p) {
                      // The image view starts without a picture and is then given a URL whose path
                      // is a lone slash. The marker passed along doesn't stop the fault from being
                      // reported.
                      drawnPicture(p, QPixmap(), QRect(10, 10, 40, 40))
                          ->setImageUrl(QStringLiteral("http://127.0.0.1:9/"), insetMarker());
                  },
                  "empty picture path: markerImageView"},
        FaultCase{"PictureRequestWithoutAPath",
                  [](ui::View *) {
                      // Nothing is put on the page: the request goes straight to the shared
                      // loader, and the check must still report it, by its URL since there is no
                      // view to name. The path names a folder and no file.
                      ui::ImageLoader::shared().load(QUrl(QStringLiteral("http://127.0.0.1:9/upload/")),
                                                     [](const QImage &) {});
                  },
                  "empty picture path: a picture asked for http://127.0.0.1:9/upload/"}),
    [](const auto &info) { return std::string(info.param.name); });

struct LinesCase {
    const char *name;
    // 0 lets the label take as many lines as the text needs.
    int lines;
    int expectedLines; // 0: more than two
};
void PrintTo(const LinesCase &c, std::ostream *os) {
    *os << c.name;
}

class LabelLinesTest : public ControlsTest, public ::testing::WithParamInterface<LinesCase> {};

// The text is too long for two lines of 100 points, so the limit, and not the text, sets the
// height in the first two cases.
TEST_P(LabelLinesTest, HeightFollowsTheLineLimit) {
    auto *label = add(new ui::Label, QRect(20, 20, 100, 20));
    label->setText(QStringLiteral("家乡味道是一种难以忘怀的记忆，走到哪里都带着它。"));
    label->setNumberOfLines(GetParam().lines);
    const qreal lineHeight = QFontMetricsF(label->font()).height();
    // A height of 0 doesn't hold the result down; only the width limits the layout.
    const QSizeF size = label->sizeThatFits(QSizeF(100, 0));
    if (GetParam().expectedLines > 0)
        EXPECT_NEAR(size.height(), GetParam().expectedLines * lineHeight, 0.5);
    else
        EXPECT_GT(size.height(), 2.5 * lineHeight);
    EXPECT_LE(size.width(), 100);
}

INSTANTIATE_TEST_SUITE_P(Controls, LabelLinesTest,
                         ::testing::Values(LinesCase{"OneLine", 1, 1}, LinesCase{"TwoLines", 2, 2},
                                           LinesCase{"AsManyAsNeeded", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Paging: a drag settles on a whole page, turning one when it went far enough.
struct PagingCase {
    const char *name;
    // Pages count from 0; the content is three pages wide, so 2 is the last.
    int startPage;
    int dragX; // finger movement; negative goes to the next page
    int expectedPage;
};
void PrintTo(const PagingCase &c, std::ostream *os) {
    *os << c.name;
}

class PagingTest : public ControlsTest, public ::testing::WithParamInterface<PagingCase> {};

// A page is 320 points wide. A drag of 40, an eighth of it, falls back; one of 70, a little over a
// fifth, turns the page. At either end there is no page to turn to, yet the drag still settles and
// reports its end.
TEST_P(PagingTest, DragSettlesOnAWholePage) {
    const PagingCase &c = GetParam();
    auto *scroll = add(new ui::ScrollView, QRect(0, 0, 320, 150));
    scroll->setPagingEnabled(true);
    scroll->setContentSize(QSizeF(320 * 3, 150));
    // Set before the actions are attached, so this jump can't be counted as a scroll or a drag.
    scroll->setContentOffset(QPointF(320 * c.startPage, 0));
    int ends = 0;
    scroll->setDidEndScrollingAction([&] { ++ends; });
    QStringList drags;
    scroll->setWillBeginDraggingAction([&] { drags << QStringLiteral("begin"); });
    scroll->setDidEndDraggingAction([&](bool decelerate) { drags << (decelerate ? "end, settling" : "end"); });
    auto send = [scroll](QEvent::Type type, int x) {
        const QPointF at(x, 75);
        QMouseEvent e(type, at, at, scroll->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(scroll, &e);
    };
    send(QEvent::MouseButtonPress, 160);
    // Two moves make one drag: for -70 the finger goes from 160 to 125 and then to 90. "begin"
    // must be heard once, not once for each move.
    send(QEvent::MouseMove, 160 + c.dragX / 2);
    send(QEvent::MouseMove, 160 + c.dragX);
    send(QEvent::MouseButtonRelease, 160 + c.dragX);
    // The finger is up but the view is still settling, so the end of scrolling may not have been
    // told yet.
    EXPECT_EQ(ends, 0);
    // One drag, however many moves; the paging view settles after it.
    EXPECT_EQ(drags, (QStringList{QStringLiteral("begin"), QStringLiteral("end, settling")}));

    // Once the settling time has passed, the view rests exactly on a page and has told its end a
    // single time.
    advance(ui::ScrollView::kSettleMs);
    EXPECT_EQ(scroll->contentOffset(), QPointF(320 * c.expectedPage, 0));
    EXPECT_EQ(scroll->currentPage(), c.expectedPage);
    EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, PagingTest,
                         ::testing::Values(PagingCase{"ShortDragStays", 0, -40, 0},
                                           PagingCase{"FifthOfAPageTurns", 0, -70, 1},
                                           PagingCase{"PastHalfTurns", 1, 200, 0},
                                           PagingCase{"NoPageBeforeTheFirst", 0, 200, 0},
                                           PagingCase{"NoPageAfterTheLast", 2, -200, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// The furthest offset is the content's size less the view's: 1000 - 400 = 600. The widths are
// equal, so across it is 0.
TEST_F(ControlsTest, ContentOffsetStaysWithinTheContent) {
    auto *scroll = add(new ui::ScrollView, QRect(0, 0, 320, 400));
    scroll->setContentSize(QSizeF(320, 1000));
    scroll->setContentOffset(QPointF(0, 5000));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 600));
    // Shrinking the content pulls the held offset back at once, from 600 to 500 - 400 = 100,
    // without a new call to set it.
    scroll->setContentSize(QSizeF(320, 500));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 100));
    scroll->setContentOffset(QPointF(-10, -10));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

} // namespace
} // namespace test
