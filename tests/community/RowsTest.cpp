/*
 * Checks the rows that show posts, communities and share targets by building the cells directly,
 * without a table around them. Small factories make the models; a test changes the fields it is
 * about, hands the model to the cell and reads the resulting widgets. A post has to be laid out by
 * hand after it is set, since no table does it here, and its height is then read from the size
 * hint. Taps are sent as control events, and what the cell reports through its blocks or its
 * delegate is compared with the model shown. Several tests show a second model in the same cell,
 * because a reused row must drop what the first one left.
 */
#include "community/JQXAttentionCell.h"
#include "community/JQXCommunityCell.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXShareCell.h"

#include "AppTest.h"
#include "UiTest.h"
#include "tests/core/TableRows.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Scales a design measure to the screen. Widget frames are whole pixels while scaled measures are
// not, so comparisons with it allow a small difference.
qreal RowsS(qreal design) {
    return ui::Screen::scaledY(design);
}

// The account logged in during the post tests. The factory below uses another author, so a post is
// someone else's unless the test changes accountId.
const QString kViewer = QStringLiteral("yunduo10001");

// A plain post: not a forward, without pictures or place, and with a credit badge of level 1. The
// counts are text, as the model holds them.
JQXCommunityInfoModel post(const QString &content = QStringLiteral("今天老乡聚会")) {
    JQXCommunityInfoModel p;
    p.mapped = true;
    p.aid = QStringLiteral("31");
    p.accountId = QStringLiteral("yunduo10002");
    p.community_id = QStringLiteral("7");
    p.nickname = QStringLiteral("桃花");
    p.content = content;
    p.praise_num = QStringLiteral("3");
    p.flowers_num = QStringLiteral("5");
    p.replies_num = QStringLiteral("12");
    p.credit = QStringLiteral("1");
    p.credit_label_name = QStringLiteral("诚信");
    return p;
}

// The index goes into both names, so a test can tell which picture and which size it got: index 1
// gives p1.jpg and p1_s.jpg. Zero gives an empty list.
QList<JQXPicModel> pictures(int n) {
    QList<JQXPicModel> out;
    for (int i = 0; i < n; ++i) {
        JQXPicModel p;
        p.pic = QStringLiteral("community/p%1.jpg").arg(i);
        p.small_pic = QStringLiteral("community/p%1_s.jpg").arg(i);
        out << p;
    }
    return out;
}

class PostRow : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The viewer is stored before any post is shown, because the more button's tag depends on
        // whether the author is the viewer.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kViewer);
        cell = std::make_unique<JQXCommunityInfoCell>();
        // Much taller than a row needs, so the cell's frame does not limit the layout. The height
        // a row asks for comes from height(), not from this frame.
        cell->resize(ui::Screen::width(), 2000);
    }
    // Sets the post and lays the cell out at once; frames read without the second call could still
    // belong to the post before. Leaving topics out stands for a page without a community header.
    void show(const JQXCommunityInfoModel &p, const std::optional<JQXToppicsModel> &topics = std::nullopt) {
        cell->setModel(p, topics);
        cell->layoutSubviews();
    }
    // The size hint is the height the row asks for; the cell's own frame stays at the 2000 given
    // in SetUp().
    qreal height() const { return cell->sizeHint().height(); }
    // Where the tool row starts: every height is that plus the fixed strips.
    qreal toolTop() const { return cell->toolButton(JQXCommunityInfoCell::kShareTag)->parentWidget()->y(); }
    // Counts the views not hidden, since the cell may keep more picture views than the post has
    // pictures.
    int visiblePictures() const {
        int n = 0;
        for (auto *p : cell->pictureViews())
            n += p->isHidden() ? 0 : 1;
        return n;
    }
    // Made anew in SetUp(), so nothing shown in one test reaches the next. Within a test the same
    // cell is shown several posts.
    std::unique_ptr<JQXCommunityInfoCell> cell;
};

// --- the more button ----------------------------------------------------------------

struct MoreRow {
    std::string name;
    QString postAccount;
    QString postCommunity;
    std::optional<QString> memberType; // no header for the circle and the space
    QString headerCommunity;
    // 1001 for a manager of the post's community, 1002 for the viewer's own post, 1003 for
    // somebody else's.
    int tag;
    // GoogleTest prints this name when a case fails, instead of the raw bytes of the struct.
    friend void PrintTo(const MoreRow &row, std::ostream *os) { *os << row.name; }
};

class MoreButton : public PostRow, public ::testing::WithParamInterface<MoreRow> {};

TEST_P(MoreButton, TagByManagerOwnOrOther) {
    const MoreRow &row = GetParam();
    auto p = post();
    p.accountId = row.postAccount;
    p.community_id = row.postCommunity;
    std::optional<JQXToppicsModel> header;
    // Without a member type no header is passed at all, which differs from passing a header whose
    // type is "0".
    if (row.memberType) {
        header = JQXToppicsModel{};
        header->memberType = *row.memberType;
        header->communityId = row.headerCommunity;
    }
    show(p, header);
    EXPECT_EQ(cell->moreBtn()->tag(), row.tag);
}

// Managing is decided before ownership, so a manager's own post gives 1001 and not 1002. It counts
// just where the header's community is the post's: with post 7 and header 8 the cases fall back to
// 1002 and 1003. An empty author is not the viewer, so it gives 1003.
INSTANTIATE_TEST_SUITE_P(
    Rights, MoreButton,
    ::testing::Values(MoreRow{"manager_own_post", kViewer, "7", QString("1"), "7", 1001},
                      MoreRow{"manager_other_post", "yunduo10002", "7", QString("1"), "7", 1001},
                      MoreRow{"manager_of_another_community_own", kViewer, "7", QString("1"), "8", 1002},
                      MoreRow{"manager_of_another_community_other", "yunduo10002", "7", QString("1"), "8", 1003},
                      MoreRow{"member_own", kViewer, "7", QString("0"), "7", 1002},
                      MoreRow{"circle_own", kViewer, "7", std::nullopt, "", 1002},
                      MoreRow{"circle_other", "yunduo10002", "7", std::nullopt, "", 1003},
                      MoreRow{"author_without_account", "", "7", std::nullopt, "", 1003}),
    test::RowName());

// --- credit colours -------------------------------------------------------------------

struct CreditRow {
    std::string name;
    QString credit;
    QColor color;
    friend void PrintTo(const CreditRow &row, std::ostream *os) { *os << row.name; }
};

class CreditBadge : public PostRow, public ::testing::WithParamInterface<CreditRow> {};

TEST_P(CreditBadge, ColourByLevel) {
    auto p = post();
    p.credit = GetParam().credit;
    show(p);
    EXPECT_EQ(cell->rpBtn()->backgroundColor(), GetParam().color);
    // The title comes from the post's label name and stays the same whatever the level; the level
    // changes the colour alone.
    EXPECT_EQ(cell->rpBtn()->currentTitle(), QStringLiteral("诚信"));
}

// Levels 1, 2 and 3 have their own colours. The values just outside them, 0 and 4, and an empty
// level share the grey.
INSTANTIATE_TEST_SUITE_P(Levels, CreditBadge,
                         ::testing::Values(CreditRow{"one_green", "1", QColor(0x09, 0xba, 0x07)},
                                           CreditRow{"two_orange", "2", QColor(0xff, 0x94, 0x02)},
                                           CreditRow{"three_red", "3", QColor(0xed, 0x60, 0x4f)},
                                           CreditRow{"zero_grey", "0", QColor(0x51, 0x51, 0x51)},
                                           CreditRow{"four_grey", "4", QColor(0x51, 0x51, 0x51)},
                                           CreditRow{"none_grey", "", QColor(0x51, 0x51, 0x51)}),
                         test::RowName());

// A new user has neither a credit title nor a picture: no empty badge after the name
// (nor its tap area), and the one figure that stands for every person.
TEST_F(PostRow, ANewUsersPostShowsNoBadgeAndThePersonFigure) {
    auto p = post();
    p.credit.clear();
    p.credit_label_name.clear();
    p.headpic.clear();
    show(p);
    EXPECT_TRUE(cell->rpBtn()->isHidden());
    EXPECT_TRUE(cell->creditButton()->isHidden());
    // Compared as QImage, whose comparison looks at the pixels; QPixmap has no such operator.
    EXPECT_EQ(cell->avatarView()->image().toImage(), avatarPlaceholder().toImage());

    // The same cell then gets a post with a badge: what was hidden for the new user has to come
    // back.
    show(post());
    EXPECT_FALSE(cell->rpBtn()->isHidden());
    EXPECT_FALSE(cell->creditButton()->isHidden());
}

// --- text, fold, essence, forward -----------------------------------------------------

TEST_F(PostRow, ThreeLinesShowWholeFourFoldToThree) {
    // The line breaks in the text fix the number of lines, so the count does not depend on the
    // font or the width.
    show(post(QStringLiteral("一\n二\n三")));
    EXPECT_EQ(cell->contentLines(), 3);
    EXPECT_TRUE(cell->foldButton()->isHidden());
    // The height of three whole lines serves as the measure for the folded text below.
    const qreal threeLines = cell->contentLabel()->height();

    show(post(QStringLiteral("一\n二\n三\n四")));
    EXPECT_EQ(cell->contentLines(), 4);
    ASSERT_FALSE(cell->foldButton()->isHidden());
    EXPECT_EQ(cell->foldButton()->currentTitle(), QStringLiteral("展开"));
    EXPECT_EQ(cell->contentLabel()->height(), threeLines) << "folded to three lines";
    const qreal folded = height();

    // Without a block the button does nothing, not even its title.
    cell->foldButton()->sendActions(ui::Control::Event::TouchUpInside);
    // Checked before a block is set; from the next tap on there is one, and the title changes.
    EXPECT_EQ(cell->foldButton()->currentTitle(), QStringLiteral("展开"));

    // Stays empty unless the block runs, so the later assertion also proves that the tap was
    // reported.
    std::optional<JQXCommunityInfoModel> reported;
    cell->setClickopenBtnBlock([&](bool open, const ui::IndexPath &, const JQXCommunityInfoModel &p) {
        EXPECT_TRUE(open);
        reported = p;
    });
    cell->foldButton()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(cell->foldButton()->currentTitle(), QStringLiteral("收起"));
    ASSERT_TRUE(reported);
    EXPECT_TRUE(reported->isOpen);
    // The tap changes the title and reports a post with isOpen set, but leaves the frames alone.
    // The text grows once that post is shown again.
    EXPECT_EQ(cell->contentLabel()->height(), threeLines) << "the page lays the row out again";

    show(*reported); // what the page does: store the post back and reload the row
    EXPECT_GT(cell->contentLabel()->height(), threeLines);
    EXPECT_GT(height(), folded);
    EXPECT_EQ(cell->foldButton()->currentTitle(), QStringLiteral("收起"));
}

// Own means here a post that is not a forward; its author need not be the viewer. The mark shows
// for label "1" or for isAdd, and a forward shows none even with label "1".
TEST_F(PostRow, EssenceMarkOnOwnPostsOnly) {
    auto p = post(QStringLiteral("精华帖"));
    p.label = QStringLiteral("1");
    show(p);
    EXPECT_FALSE(cell->addLabel()->isHidden());
    // Five spaces in front of the text leave room for the mark. They must go again when the mark
    // does, as the check after isAdd is cleared shows.
    EXPECT_EQ(cell->contentLabel()->text(), QStringLiteral("     精华帖"));

    p.label = QString();
    p.isAdd = true;
    show(p);
    EXPECT_FALSE(cell->addLabel()->isHidden()) << "a manager's fresh mark shows as well";

    p.isAdd = false;
    show(p);
    EXPECT_TRUE(cell->addLabel()->isHidden());
    EXPECT_EQ(cell->contentLabel()->text(), QStringLiteral("精华帖"));

    auto forward = post(QStringLiteral("原帖"));
    forward.isshare = QStringLiteral("1");
    forward.label = QStringLiteral("1");
    forward.source_nickname = QStringLiteral("老乡");
    show(forward);
    EXPECT_TRUE(cell->addLabel()->isHidden());
}

TEST_F(PostRow, AForwardQuotesItsSourceUnderTheComment) {
    // In a forward, content is the source's text and share_content is the forwarder's comment. The
    // first goes into the quote, the second into the label above it.
    auto p = post(QStringLiteral("原帖内容"));
    p.isshare = QStringLiteral("1");
    p.source_nickname = QStringLiteral("老乡");
    show(p);
    EXPECT_TRUE(cell->commentLabel()->isHidden());
    EXPECT_NEAR(cell->contentLabel()->y(), RowsS(64), 1) << "no comment: the quote starts at 64";
    EXPECT_TRUE(cell->contentLabel()->attributedText().contains(QStringLiteral("@老乡：")));
    // The blue of the source's name. A source of type "110" gets the red instead, and the blue
    // must then be gone from the text.
    EXPECT_TRUE(cell->contentLabel()->attributedText().contains(QStringLiteral("#586b95")));

    p.share_content = QStringLiteral("转给大家看看");
    show(p);
    EXPECT_FALSE(cell->commentLabel()->isHidden());
    EXPECT_EQ(cell->commentLabel()->text(), QStringLiteral("转给大家看看"));
    // With a comment the quote no longer starts at 64 but moves below the comment's frame.
    EXPECT_GT(cell->contentLabel()->y(), cell->commentLabel()->geometry().bottom());

    p.source_type = QStringLiteral("110");
    show(p);
    EXPECT_TRUE(cell->contentLabel()->attributedText().contains(QStringLiteral("#ed604f")));
    EXPECT_FALSE(cell->contentLabel()->attributedText().contains(QStringLiteral("#586b95")));

    // The quote is rich text, so a name with angle brackets has to be escaped before it is put in;
    // otherwise it would be read as tags.
    p.source_nickname = QStringLiteral("<b>x</b>");
    show(p);
    EXPECT_TRUE(cell->contentLabel()->attributedText().contains(QStringLiteral("&lt;b&gt;")))
        << "names are text, never markup";
}

// The quote is drawn as rich text; its frame must hold every line it draws, or the
// pictures below cover its last line.
TEST_F(PostRow, AForwardsQuoteIsAsTallAsTheLinesItDraws) {
    // One short text, one that wraps, and one mixing Latin and Chinese characters, since line
    // breaks and line heights can differ between them.
    for (const QString &content :
         {QStringLiteral("西湖断桥边拍的日落，分享给老乡们。"),
          QStringLiteral("西湖断桥边拍的日落，分享给老乡们。湖面上的船慢慢划过，远处的雷峰塔亮起了灯，想起小时候在河边"
                         "等爸爸下班的日子。"),
          QStringLiteral("Sunset at the Broken Bridge 西湖 with friends from home, 2026 spring trip")}) {
        auto p = post(content);
        p.isshare = QStringLiteral("1");
        p.source_nickname = QStringLiteral("西湖边的风");
        // Opened, so that the limit of three lines does not cut the text and the full height is
        // compared.
        p.isOpen = true;
        show(p);
        ui::Label *quote = cell->contentLabel();
        // The height is asked for at the quote's real width, with 0 leaving it free. The half
        // pixel allows for the frame being rounded to whole pixels.
        EXPECT_GE(quote->height() + 0.5, quote->sizeThatFits(QSizeF(quote->width(), 0)).height())
            << content.toStdString();
    }
    // Folded, the quote keeps three whole lines of what it draws.
    auto p = post(QString(120, QChar(0x6865)));
    p.isshare = QStringLiteral("1");
    p.source_nickname = QStringLiteral("西湖边的风");
    show(p);
    ui::Label *quote = cell->contentLabel();
    // Makes sure the 120 characters really wrap past three lines on this screen; otherwise the
    // folding checks below would prove nothing.
    ASSERT_GT(quote->lineCount(quote->width()), 3);
    EXPECT_EQ(quote->numberOfLines(), 3);
    EXPECT_GE(quote->height() + 0.5, quote->sizeThatFits(QSizeF(quote->width(), 0)).height());
    const int folded = quote->height();
    p.isOpen = true;
    show(p);
    EXPECT_GT(quote->height(), folded) << "open, every line shows";
}

TEST_F(PostRow, AuthorOfType110IsRed) {
    auto p = post();
    p.type = QStringLiteral("110");
    show(p);
    EXPECT_EQ(cell->nameLabel()->textColor(), QColor(0xed, 0x60, 0x4f));
    EXPECT_EQ(cell->contentLabel()->textColor(), QColor(0xed, 0x60, 0x4f));
    // The same cell then shows an author of another type, so the red must not stay on the name.
    p.type = QStringLiteral("1");
    show(p);
    EXPECT_EQ(cell->nameLabel()->textColor(), QColor(0x58, 0x6b, 0x95));
}

// The credit's tap area keeps its width after a short name; after a long one it ends
// where the more button starts, so no tap lands on the one meant for the other.
TEST_F(PostRow, TheCreditTapAreaEndsBeforeTheMoreButton) {
    auto p = post();
    show(p);
    auto *more = cell->findChild<QWidget *>(QStringLiteral("moreButton"));
    ASSERT_TRUE(more);
    EXPECT_NEAR(cell->creditButton()->width(), RowsS(100), 1);
    EXPECT_LE(cell->creditButton()->geometry().right(), more->geometry().left());
    // Thirty characters push the tap area towards the more button, and it has to give up width
    // instead of running under it.
    p.nickname = QString(30, QChar(0x6843));
    show(p);
    EXPECT_LT(cell->creditButton()->width(), RowsS(100));
    EXPECT_LE(cell->creditButton()->geometry().right(), more->geometry().left());
    // QRect::right() is left + width - 1, so the comparison above would still pass with one shared
    // column of pixels. This check rules that out.
    EXPECT_FALSE(cell->creditButton()->geometry().intersects(more->geometry()));
}

// With no text the content label is hidden and takes no space, so the pictures start at 59,
// directly below the header.
TEST_F(PostRow, EmptyOwnPostStartsItsPicturesUnderTheHeader) {
    auto p = post(QString());
    p.pics = pictures(1);
    show(p);
    EXPECT_TRUE(cell->contentLabel()->isHidden());
    EXPECT_NEAR(cell->imagesView()->y(), RowsS(59), 1);
}

// --- pictures --------------------------------------------------------------------------

struct PictureRow {
    std::string name;
    // How many pictures the post has; shown below is how many of them the row displays.
    int pictures;
    int rows;
    int shown;
    friend void PrintTo(const PictureRow &row, std::ostream *os) { *os << row.name; }
};

class PostPicturesRow : public PostRow, public ::testing::WithParamInterface<PictureRow> {};

// Compares three things that must agree: the pictures shown, the static row count and the frames.
// If the grid and the row's height were worked out differently, the tool row would cover pictures
// or leave a gap.
TEST_P(PostPicturesRow, ThreeToARowAtMostTenAndTheHeightAgrees) {
    const PictureRow &row = GetParam();
    auto p = post(QStringLiteral("一行"));
    p.pics = pictures(row.pictures);
    show(p);
    EXPECT_EQ(visiblePictures(), row.shown);
    EXPECT_EQ(JQXCommunityInfoCell::pictureRows(row.pictures), row.rows);
    // The width less four gaps, shared by three pictures. A grid row is one picture and one gap
    // high, so four pictures take 2 * (side + gap).
    const qreal side = (ui::Screen::width() - RowsS(40)) / 3;
    const qreal grid = row.rows * (side + RowsS(10));
    if (row.pictures > 0) {
        EXPECT_NEAR(cell->imagesView()->height(), grid, 1);
        // This post has no place, so the tool row follows the grid directly.
        EXPECT_NEAR(toolTop(), cell->imagesView()->geometry().y() + grid, 1);
    } else {
        EXPECT_TRUE(cell->imagesView()->isHidden());
    }
    // The row ends with its strips under the tool row.
    EXPECT_NEAR(height(), toolTop() + RowsS(40) + 0.5 + RowsS(10) + 0.5, 2);
    // The last row of pictures has to end inside the grid's view, or it would be cut off. Hidden
    // views are skipped, because their frames do not matter.
    for (ui::ImageView *picture : cell->pictureViews()) {
        if (!picture->isHidden()) {
            EXPECT_LE(picture->geometry().bottom(), cell->imagesView()->height());
        }
    }
}

// The cases stand on both sides of the steps: three pictures fill one row and the fourth opens a
// second; nine fill three rows and the tenth opens a fourth. Twelve give the same grid as ten.
INSTANTIATE_TEST_SUITE_P(Grids, PostPicturesRow,
                         ::testing::Values(PictureRow{"none", 0, 0, 0}, PictureRow{"one", 1, 1, 1},
                                           PictureRow{"three", 3, 1, 3}, PictureRow{"four", 4, 2, 4},
                                           PictureRow{"nine", 9, 3, 9}, PictureRow{"ten", 10, 4, 10},
                                           PictureRow{"twelve_show_ten", 12, 4, 10}),
                         test::RowName());

TEST_F(PostRow, APictureTapNamesItsIndexAndThumbnailsUseTheImageHost) {
    // Set before the post is shown, so that the addresses are built with this host. The views load
    // small_pic, not the full picture.
    platform::Settings::instance().setOverride(QStringLiteral("hosts/image"),
                                               QStringLiteral("http://127.0.0.1:1/images/"));
    auto p = post();
    p.pics = pictures(4);
    show(p);
    EXPECT_EQ(cell->pictureViews().at(1)->imageUrl().toString(),
              QStringLiteral("http://127.0.0.1:1/images/community/p1_s.jpg"));
    // No picture has the index -1, so it would remain if the block did not run.
    int tapped = -1;
    ui::IndexPath where;
    // A cell does not find out its own place in the table. It is told the path and hands it back
    // with the tap.
    cell->setIndexPath(ui::IndexPath(0, 6));
    cell->setClickImageBtnBlock([&](int index, const ui::IndexPath &path, const JQXCommunityInfoModel &) {
        tapped = index;
        where = path;
    });
    cell->pictureViews().at(3)->tap();
    EXPECT_EQ(tapped, 3);
    EXPECT_EQ(where, ui::IndexPath(0, 6));
}

// --- location and tools ------------------------------------------------------------------

TEST_F(PostRow, ALocationLineOnlyWithAPlace) {
    auto p = post();
    show(p);
    // The same post without a place is the baseline, so the difference below is the location line
    // alone.
    const qreal without = toolTop();
    EXPECT_TRUE(cell->locationLabel()->text().isEmpty());
    p.location = QStringLiteral("苏州市姑苏区");
    show(p);
    EXPECT_EQ(cell->locationLabel()->text(), QStringLiteral("苏州市姑苏区"));
    // The line's container is checked as well, since a label with text stays invisible inside a
    // hidden parent.
    EXPECT_FALSE(cell->locationLabel()->parentWidget()->isHidden());
    EXPECT_NEAR(toolTop() - without, RowsS(30), 1);
}

TEST_F(PostRow, ToolButtonsShowCountsAndReportTheirTags) {
    show(post());
    // The spaces in front are part of the titles: three before a count, two before the share
    // button's word.
    EXPECT_EQ(cell->toolButton(JQXCommunityInfoCell::kDetailTag)->currentTitle(), QStringLiteral("   12"));
    EXPECT_EQ(cell->toolButton(JQXCommunityInfoCell::kPraiseTag)->currentTitle(), QStringLiteral("   3"));
    EXPECT_EQ(cell->toolButton(JQXCommunityInfoCell::kFlowerTag)->currentTitle(), QStringLiteral("   5"));
    EXPECT_EQ(cell->toolButton(JQXCommunityInfoCell::kShareTag)->currentTitle(), QStringLiteral("  转发"));

    QList<int> tags;
    cell->setClickToolBtnBlock([&](int tag, const ui::IndexPath &, const JQXCommunityInfoModel &) { tags << tag; });
    // The buttons are found by tag and must report that same tag, which is how one block serves
    // all four.
    for (int tag : {1001, 1002, 1003, 1004})
        cell->toolButton(tag)->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(tags, (QList<int>{1001, 1002, 1003, 1004}));

    int credits = 0;
    // The credit has a block of its own that carries neither a tag nor a post.
    cell->setClickCreditBtnBlock([&] { ++credits; });
    cell->creditButton()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(credits, 1);
}

TEST_F(PostRow, TheAvatarAsksTheDelegateOnlyWhileItLives) {
    // The delegate is also a QObject and notes whom it was asked about, so the test can tell a
    // call from silence.
    struct Page : QObject, JQXCommunityInfoCellDelegate {
        void gotoPersonarea(const JQXCommunityInfoModel &p) override { people << p.accountId; }
        QStringList people;
    };
    show(post());
    cell->personBtn()->sendActions(ui::Control::Event::TouchUpInside); // no delegate: nothing
    auto page = std::make_unique<Page>();
    cell->setDelegate(page.get());
    cell->personBtn()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(page->people, QStringList{"yunduo10002"});
    // The cell does not own its delegate, so the page can go away first. The next tap must then do
    // nothing rather than call into the deleted object.
    page.reset();
    cell->personBtn()->sendActions(ui::Control::Event::TouchUpInside); // gone: nothing
    EXPECT_TRUE(true);
}

// --- community rows ----------------------------------------------------------------------

class CommunityRows : public test::AppTest {};

// The counts are the same for all communities made here; tests tell them apart by id or name.
JQXHomeFeelAttentionModel community(const QString &id, const QString &name) {
    JQXHomeFeelAttentionModel m;
    m.aid = id;
    m.name = name;
    m.attention_num = QStringLiteral("12");
    m.blog_num = QStringLiteral("56");
    return m;
}

TEST_F(CommunityRows, CountsAndButtonSize) {
    JQXCommunityCell row;
    row.resize(ui::Screen::width(), JQXCommunityRow::rowHeight());
    row.setCellData(community("1", "苏州老乡会"));
    row.layoutSubviews();
    // Both counts are joined into one text, with two spaces between them.
    EXPECT_EQ(row.countLabel()->text(), QStringLiteral("12关注  56帖子"));
    EXPECT_EQ(row.communityLabel()->text(), QStringLiteral("苏州老乡会"));
    EXPECT_EQ(row.rowButton()->currentTitle(), QStringLiteral("关注"));
    // The button is expected at 50 by 25 without RowsS(), so its size does not follow the screen's
    // scale.
    EXPECT_NEAR(row.rowButton()->width(), 50, 1);
    EXPECT_NEAR(row.rowButton()->height(), 25, 1);
    // No model is set here: the title belongs to the kind of row, not to its data.
    JQXAttentionCell followed;
    EXPECT_EQ(followed.rowButton()->currentTitle(), QStringLiteral("取消"));
}

TEST_F(CommunityRows, AReusedRowCallsBackAboutWhatItShowsNow) {
    JQXCommunityCell row;
    row.rowButton()->sendActions(ui::Control::Event::TouchUpInside); // no block: nothing
    QStringList tapped;
    // The block is set once, before any data. It must get the model of the moment of the tap, so
    // after "1" and then "2" were shown it reports "2" alone.
    row.clickAttentionBlock([&](const JQXHomeFeelAttentionModel &m) { tapped << m.aid; });
    row.setCellData(community("1", "甲"));
    row.setCellData(community("2", "乙"));
    row.rowButton()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(tapped, QStringList{"2"});

    JQXAttentionCell followed;
    followed.setHomeFeelCancelBlock([&](const JQXHomeFeelAttentionModel &m) { tapped << m.aid; });
    followed.setCellData(community("3", "丙"));
    followed.rowButton()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(tapped, (QStringList{"2", "3"}));
}

// The mark "0" clears the selection, while "1" and the unknown "x" both select.
TEST_F(CommunityRows, TheTargetMarkFollowsSetMarkUnlessChosen) {
    JQXShareCell row;
    row.setMark(QStringLiteral("1"));
    EXPECT_TRUE(row.showsSelected());
    row.setMark(QStringLiteral("0"));
    EXPECT_FALSE(row.showsSelected());
    row.setMark(QStringLiteral("x"));
    EXPECT_TRUE(row.showsSelected());

    JQXCityCommuntyModel target;
    target.aid = QStringLiteral("4");
    row.setMark(QStringLiteral("0"));
    row.setCellData(target);
    EXPECT_FALSE(row.showsSelected()) << "isClick false keeps the mark set last";
    // A chosen target wins over the mark set last: the mark is still "0" here, yet the row shows
    // as selected.
    target.isClick = true;
    row.setCellData(target);
    EXPECT_TRUE(row.showsSelected());

    QString chosen;
    ui::Button *button = nullptr;
    // The block gets the button along with the model, and it must be the row's own share button.
    row.clickAttentionBlock([&](const JQXCityCommuntyModel &m, ui::Button *b) {
        chosen = m.aid;
        button = b;
    });
    row.shareBtn()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(chosen, "4");
    EXPECT_EQ(button, row.shareBtn());
}

} // namespace
