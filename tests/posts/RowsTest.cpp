// The reply rows, the gift row and the action bar on their own: counts, texts, heights
// and taps.
#include "../platform/ui/UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCommunityDetailCell.h"
#include "posts/JQXCommunityReplayCell.h"
#include "posts/JQXFlowerDetailCell.h"
#include "posts/JQXPraiseView.h"
#include "posts/JQXTextLimit.h"
#include "tests/core/TableRows.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace test {
namespace {

// --- counts -----------------------------------------------------------------------------------

struct CountRow {
    std::string name;
    // Text, as the service sends it, so it may be empty or no number at all.
    QString count;
    QString replyRow; // a reply to the post
    // A gift row leaves the count out unless it is above zero.
    QString giftRow;
};

class CountFormats : public ::testing::TestWithParam<CountRow> {};

// The two formats agree from 1 upwards and part below it: for an empty text, "abc", "0" and "-3"
// the reply row writes 0, 0, 0 and -3, the gift row nothing.
TEST_P(CountFormats, AreWrittenAsEachRowWritesThem) {
    EXPECT_EQ(JQXCommunityDetailCell::setupLabel(GetParam().count), GetParam().replyRow);
    EXPECT_EQ(JQXFlowerDetailCell::setupLabel(GetParam().count), GetParam().giftRow);
}

// From 10000 on, the count is divided by 10000, rounded to one decimal, and a zero decimal is
// dropped: 123456 gives 12.3456 and so 12.3万, 99999 gives 9.9999 and so 10万. The number is read
// from the front of the text, past blanks and a sign, so "  +12abc" is 12. A number beyond 32 bits
// is held at 2147483647, which gives 214748.3647 and so 214748.4万.
INSTANTIATE_TEST_SUITE_P(Rows, CountFormats,
                         ::testing::Values(CountRow{"empty", "", "0", ""}, CountRow{"letters", "abc", "0", ""},
                                           CountRow{"zero", "0", "0", ""}, CountRow{"negative", "-3", "-3", ""},
                                           CountRow{"one", "1", "1", "1"},
                                           CountRow{"below_ten_thousand", "9999", "9999", "9999"},
                                           CountRow{"ten_thousand", "10000", "1万", "1万"},
                                           CountRow{"fifteen_thousand", "15000", "1.5万", "1.5万"},
                                           CountRow{"rounded_one_decimal", "123456", "12.3万", "12.3万"},
                                           CountRow{"rounds_up_to_ten", "99999", "10万", "10万"},
                                           CountRow{"hundred_thousand", "100000", "10万", "10万"},
                                           CountRow{"a_million_and_more", "1005000", "100.5万", "100.5万"},
                                           CountRow{"leading_blanks_and_sign", "  +12abc", "12", "12"},
                                           CountRow{"beyond_32_bits", "99999999999", "214748.4万", "214748.4万"}),
                         RowName());

// --- the reply rows ---------------------------------------------------------------------------

JQXCommentModel reply(const QString &toUid, const QString &content = QStringLiteral("你好")) {
    // One reply for both kinds of row: a toUid of "0" makes it a reply to the post, another id a
    // reply to that user's reply. Its praise count of 12000 is large enough to tell the two kinds
    // apart, as one shows 12000 and the other 1.2万.
    JQXCommentModel m;
    m.aid = QStringLiteral("7");
    m.uid = QStringLiteral("10003");
    m.nickname = QStringLiteral("西湖边的风");
    m.to_uid = toUid;
    m.to_nickname = QStringLiteral("小红");
    m.content = content;
    m.praise_num = QStringLiteral("12000");
    return m;
}

class ReplyRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The cells are tapped like real ones, so they need a parent that is on screen; root is
        // the view of this page.
        show(page("Rows"));
        root = pages["Rows"]->view();
    }
    // Gives the cell the screen's width and the height its own class works out for the model, so a
    // test can see whether the content fits that height. root owns the cell from here on, and the
    // events are run so that geometry and taps can be relied on afterwards.
    template <typename Cell> Cell *place(Cell *cell, const JQXCommentModel &model) {
        cell->setParent(root);
        cell->setGeometry(0, 0, ui::Screen::width(), int(Cell::heightWithModel(model)));
        cell->setModel(model);
        cell->show();
        processEvents();
        return cell;
    }
    ui::View *root = nullptr;
};

TEST_F(ReplyRows, AReplyToAReplyShowsTheNameAsAButtonAndTheCountAsItComes) {
    auto *row = place(new JQXCommunityReplayCell, reply(QStringLiteral("10002")));
    EXPECT_EQ(row->label()->text(), QStringLiteral("  回复@小红 :你好"));
    ASSERT_TRUE(row->nameButton());
    EXPECT_EQ(row->nameButton()->currentTitle(), QStringLiteral("小红 :"));
    EXPECT_EQ(row->flowerCountLabel()->text(), "12000");

    // The handlers share one list, so the final comparison also shows the order and that no tap
    // sets off a second handler. The name button stands for the user replied to (10002), the name
    // label for the one who wrote the reply (10003).
    QStringList taps;
    row->setClickCommentBlock([&](const JQXCommentModel &m, QWidget *sender) {
        taps << QStringLiteral("name %1").arg(m.to_uid);
        EXPECT_EQ(sender, row->nameButton());
    });
    row->setClickReplayBlock(
        [&](const JQXCommentModel &m, QWidget *) { taps << QStringLiteral("replier %1").arg(m.uid); });
    // The row does not know its own place: the path set here comes back through the praise block,
    // so row 4 and reply 7 read "praise 4 7".
    row->setIndexPath(ui::IndexPath(0, 4));
    row->setClickBtnBlock([&](ui::Label *count, const ui::IndexPath &path, const JQXCommentModel &m) {
        taps << QStringLiteral("praise %1 %2").arg(path.row).arg(m.aid);
        EXPECT_EQ(count, row->flowerCountLabel());
    });
    ASSERT_TRUE(tap(row->nameButton()));
    ASSERT_TRUE(tap(row->nameLabel()));
    ASSERT_TRUE(tap(row->clickBtn()));
    EXPECT_EQ(taps, (QStringList{"name 10002", "replier 10003", "praise 4 7"}));
}

TEST_F(ReplyRows, AReplyToAReplyIsAsTallAsTheTextItShows) {
    const JQXCommentModel shortReply = reply(QStringLiteral("10002"));
    const JQXCommentModel longReply = reply(QStringLiteral("10002"), QString(200, QChar(0x8bf4)));
    const qreal one = JQXCommunityReplayCell::heightWithModel(shortReply);
    const qreal many = JQXCommunityReplayCell::heightWithModel(longReply);
    // The long reply has 200 characters against two, and the height comes from the static method,
    // without a cell. The cell built next has exactly that height and must hold the text.
    EXPECT_GT(many, one + 3 * 12) << "several more lines";
    auto *row = place(new JQXCommunityReplayCell, longReply);
    const QRect text = row->label()->geometry();
    // The lower edge is y() + height(), because QRect::bottom() is one less than that.
    EXPECT_LE(text.y() + text.height(), row->height()) << "the whole text inside the row";
}

TEST_F(ReplyRows, AReplyToThePostOffersReplyAndShortensItsCount) {
    auto *row = place(new JQXCommunityDetailCell, reply(QStringLiteral("0")));
    // This kind of row shortens 12000 to 1.2万, where the reply to a reply above leaves it as it
    // comes.
    EXPECT_EQ(row->flowerCountLabel()->text(), QStringLiteral("1.2万"));
    EXPECT_EQ(row->contentLabel()->text(), QStringLiteral("你好"));
    QStringList taps;
    row->setReplayBlock([&](ui::Button *sender) {
        taps << QStringLiteral("reply");
        EXPECT_EQ(sender, row->replayBtn());
    });
    ASSERT_TRUE(tap(row->replayBtn()));
    ASSERT_TRUE(tap(row->clickBtn())) << "no praise block: nothing happens";
    // Still one entry: the tap on the praise button added nothing.
    EXPECT_EQ(taps, QStringList{"reply"});
    const QRect text = row->contentLabel()->geometry();
    EXPECT_LE(text.y() + text.height(), row->height());
}

TEST_F(ReplyRows, AReplyWithoutTextIsThePictureAndItsMargins) {
    // An empty text must add no height of its own, not even that of a blank line.
    EXPECT_DOUBLE_EQ(JQXCommunityDetailCell::heightWithModel(reply(QStringLiteral("0"), QString())),
                     JQXReplyCell::pictureSide() + 15);
}

// --- the 30-character boxes -------------------------------------------------------------------

TEST_F(ReplyRows, APastePastTheLimitKeepsWhatFitsAndDeletingAlwaysWorks) {
    auto *box = new ui::TextView(root);
    box->setGeometry(0, 0, 300, 100);
    box->show();
    int refused = 0;
    // The callback counts refusals. With 29 characters in the box, a paste of three keeps the
    // first and drops two, which is not a refusal; the next paste finds the box full and is one.
    // Deleting brings it to 29, a further character fits, and the count is still 1.
    JQXTextLimit::attach(box, 30, [&refused] { ++refused; });
    ASSERT_TRUE(typeText(box, QString(29, QChar(0x6843))));
    // Inserting into the inner editor brings three characters in a single change, as a paste does;
    // typing would test the limit one character at a time.
    box->textEdit()->insertPlainText(QStringLiteral("一二三"));
    EXPECT_EQ(box->text().size(), 30);
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("一")));
    EXPECT_EQ(refused, 0);
    box->textEdit()->insertPlainText(QStringLiteral("四"));
    EXPECT_EQ(box->text().size(), 30);
    EXPECT_EQ(refused, 1);
    // textCursor() returns a copy, but a deletion through it changes the document itself.
    box->textEdit()->textCursor().deletePreviousChar();
    EXPECT_EQ(box->text().size(), 29);
    ASSERT_TRUE(typeText(box, QStringLiteral("五")));
    EXPECT_EQ(box->text().size(), 30);
    EXPECT_EQ(refused, 1);
}

// --- the action bar ---------------------------------------------------------------------------

struct BarTap {
    std::string name;
    JQXPraiseView::Action action;
    bool onIcon; // else on the label
};

// The test object is the bar's delegate itself, so the taps come back to it and are kept in taps.
class ActionBar : public UiFixture, public PraiseViewDelegate, public ::testing::WithParamInterface<BarTap> {
protected:
    // index is the tag of the tapped group and equals the value of its Action.
    void sendpraiseBtnWithView(JQXPraiseView *view, int index) override {
        EXPECT_EQ(view, bar.data());
        taps << index;
    }
    // The page's view owns the bar, so this pointer turns null if the view goes first.
    QPointer<JQXPraiseView> bar;
    QList<int> taps;
};

TEST_P(ActionBar, AnyPointOfAGroupTellsItsTag) {
    show(page("Bar"));
    bar = new JQXPraiseView(pages["Bar"]->view());
    bar->setGeometry(10, 100, 300, 20);
    // Pictures and texts are given as two lists, matched by position.
    bar->setImage({"shop_transmit", "shop_sendFlower", "shop_praise", "comment"}, {"转发", "20", "12", "评论"});
    bar->setDelegate(this);
    bar->show();
    processEvents();
    ui::Button *group = bar->button(GetParam().action);
    ui::Label *label = bar->label(GetParam().action);
    // tapAt() takes a point relative to the group. The icon case is two pixels in from the left
    // edge at half height; the label's centre is carried over by way of global coordinates, which
    // works however deep the label is nested.
    const QPoint at = GetParam().onIcon ? QPoint(2, group->height() / 2)
                                        : group->mapFromGlobal(label->mapToGlobal(label->rect().center()));
    ASSERT_TRUE(tapAt(group, at));
    // One entry and no more: a tap on the label must not be told a second time by the group around
    // it.
    EXPECT_EQ(taps, QList<int>{int(GetParam().action)});
    EXPECT_EQ(label->width(), 40) << "counts never widen their label";
}

INSTANTIATE_TEST_SUITE_P(Groups, ActionBar,
                         ::testing::Values(BarTap{"forward_icon", JQXPraiseView::kForward, true},
                                           BarTap{"forward_label", JQXPraiseView::kForward, false},
                                           BarTap{"peaches_icon", JQXPraiseView::kFlower, true},
                                           BarTap{"peaches_label", JQXPraiseView::kFlower, false},
                                           BarTap{"praise_icon", JQXPraiseView::kPraise, true},
                                           BarTap{"praise_label", JQXPraiseView::kPraise, false},
                                           BarTap{"reply_icon", JQXPraiseView::kReply, true},
                                           BarTap{"reply_label", JQXPraiseView::kReply, false}),
                         RowName());

} // namespace
} // namespace test
