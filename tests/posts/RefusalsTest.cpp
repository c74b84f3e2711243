// What the posts pages refuse before anything is sent, in their exact words.
#include "PostsUiTest.h"

#include "core/ui/views/JQXPostShare.h"
#include "kits/share/FakeShareKit.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendPostViewController.h"
#include "tests/core/TableRows.h"

#include <QImage>
#include <QTemporaryDir>

namespace posts_test {
namespace {

// Checks row by row what the pages say when they refuse an input, and that no request went to the
// route concerned. A row's function drives the fixture by taps up to the refused action and leaves
// the alert open; the shared test body then compares it, or the tip when the row has no title. The
// helpers nest: peachesPage() and forwardPage() start from detailPage(), composePage() from the
// community page, and both ways log in first. They hand back null when another page is on top, so
// the rows assert on the result.
class Refusals;

struct RefusalRow {
    std::string name;
    std::function<void(Refusals &)> act;
    QString title; // empty: a tip, not an alert
    QString text;
    // Compared in order with the alert's buttons; for a tip the list is not looked at.
    QStringList buttons = {QStringLiteral("确定")};
    // Left empty where the refusal has no request to hold back, as with text that is too long; the
    // check is then skipped.
    QString quietRoute; // a call that must not have gone out
};

// The rows' functions are lambdas outside the class, so the inherited protected members they call
// are made public here by the using lines.
class Refusals : public PostsUiTest, public ::testing::WithParamInterface<RefusalRow> {
public:
    using PostsUiTest::detail;
    using PostsUiTest::fakes;
    using PostsUiTest::nav;
    using PostsUiTest::tapAndWait;
    // Returns nothing: the page it opens is reached through detail().
    void detailPage() {
        logIn();
        openPost();
    }
    JQXSendFlowerViewController *peachesPage() {
        detailPage();
        tapAndWait(detail()->praiseView()->button(JQXPraiseView::kFlower));
        return topAs<JQXSendFlowerViewController>();
    }
    void givePeaches(const QString &count) {
        JQXSendFlowerViewController *page = peachesPage();
        ASSERT_TRUE(page);
        // An empty count leaves the field untouched, while "0" is really typed. The two cases
        // reach the same alert by different ways.
        if (!count.isEmpty()) {
            ASSERT_TRUE(test::typeText(page->sendFlowerField(), count));
        }
        ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton"))));
    }
    // 30 characters, then one more.
    void typePast30(ui::TextView *box) {
        ASSERT_TRUE(box);
        ASSERT_TRUE(test::typeText(box, QString(30, QChar(0x6843))));
        // The limit includes the 30th character: 30 raise no alert, the next one does and the text
        // stays at 30. That alert is left standing for the test body to compare.
        EXPECT_FALSE(test::currentAlert());
        ASSERT_TRUE(test::typeText(box, QStringLiteral("多")));
        EXPECT_EQ(box->text().size(), 30) << "the character is refused";
    }
    JQXSendPostViewController *composePage() {
        logIn();
        openCommunity();
        tapAndWait(m_community->postedButton());
        return topAs<JQXSendPostViewController>();
    }
    // Chooses count new pictures from the album. The file names begin with the number of pictures
    // the page already holds, so a second pick does not overwrite the first: after six pictures it
    // writes 6-0.png to 6-4.png beside 0-0.png to 0-5.png.
    void pick(JQXSendPostViewController *page, int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = m_files.filePath(QStringLiteral("%1-%2.png").arg(page->imageArray().size()).arg(i));
            QImage image(8, 8, QImage::Format_RGB32);
            // The colour varies with i so that the pictures of one pick differ. 10 * i must stay
            // within 255, which allows a count of up to 26.
            image.fill(QColor(10 * i, 100, 100));
            image.save(path);
            paths << path;
        }
        // Queued before the album button is pressed, because that press is what asks the chooser
        // for files.
        device::FileChooser::queueAnswerForTesting(paths);
        const qsizetype before = page->imageArray().size();
        auto adds = page->imageScrollView()->findChildren<ui::Button *>(QStringLiteral("addPictureButton"));
        // One add button is expected at each pick, also when the strip already holds six pictures.
        ASSERT_EQ(adds.size(), 1);
        ASSERT_TRUE(test::tap(adds.first()));
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("本地相册")));
        // Waits for either outcome: the number changes when the pick is taken, an alert appears
        // when it is refused. Without the second half a refused pick would run into the time
        // limit, since its number stays the same.
        ASSERT_TRUE(test::waitUntil([&] { return page->imageArray().size() != before || test::currentAlert(); }));
    }
    // Takes two taps: the bar's forward button opens the share sheet, and the sheet's own forward
    // item opens this page.
    JQXCommunityDetailViewController *forwardPage() {
        detailPage();
        tapAndWait(detail()->praiseView()->button(JQXPraiseView::kForward));
        tapAndWait(detail()->share()->bottomView()->itemButtons().value(JQXPostShare::kForward));
        return topAs<JQXCommunityDetailViewController>();
    }

    // Deleted with its files when the fixture goes, so each row starts with an empty directory.
    QTemporaryDir m_files;
};

TEST_P(Refusals, AreToldInTheirOwnWords) {
    const RefusalRow &row = GetParam();
    row.act(*this);
    // Some rows end with a plain tap and no wait, so queued events run here before the alert or
    // tip is read.
    test::processEvents();
    if (row.title.isEmpty()) {
        EXPECT_EQ(test::currentTipText(), row.text);
    } else {
        const auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, row.title);
        EXPECT_EQ(alert->message, row.text);
        EXPECT_EQ(alert->buttons, row.buttons);
    }
    if (!row.quietRoute.isEmpty()) {
        // The log covers the whole walk, login and page loads included, so quietRoute has to be a
        // route that opening the pages does not use.
        EXPECT_TRUE(requestsTo(row.quietRoute).isEmpty()) << row.quietRoute.toStdString();
    }
}

// The title of the alerts below, apart from the tenth picture's; the forward without a community
// shows a tip and has none.
const QString kWarm = QStringLiteral("温馨提示");

INSTANTIATE_TEST_SUITE_P(
    Posts, Refusals,
    ::testing::Values(RefusalRow{"empty_reply",
                                 [](Refusals &t) {
                                     t.detailPage();
                                     // Nothing has been typed, so the button meets an empty reply.
                                     ASSERT_TRUE(
                                         test::tap(test::find<ui::Button>(t.detail()->view(), "sendCommentButton")));
                                 },
                                 kWarm,
                                 QStringLiteral("评论内容不能为空"),
                                 {QStringLiteral("确定")},
                                 QStringLiteral("community/reply/add")},
                      RefusalRow{"no_peach_count",
                                 [](Refusals &t) { t.givePeaches(QString()); },
                                 kWarm,
                                 QStringLiteral("送桃个数不能为空！"),
                                 {QStringLiteral("确定")},
                                 QStringLiteral("community/flowers/add")},
                      RefusalRow{"zero_peaches",
                                 [](Refusals &t) { t.givePeaches(QStringLiteral("0")); },
                                 kWarm,
                                 QStringLiteral("送桃个数不能为空！"),
                                 {QStringLiteral("确定")},
                                 QStringLiteral("community/flowers/add")},
                      RefusalRow{"long_peach_message",
                                 [](Refusals &t) {
                                     JQXSendFlowerViewController *page = t.peachesPage();
                                     ASSERT_TRUE(page);
                                     t.typePast30(page->contentView());
                                 },
                                 kWarm,
                                 QStringLiteral("标题内容最多只能输入30个！"),
                                 {QStringLiteral("确定")},
                                 QString()},
                      RefusalRow{"empty_post",
                                 [](Refusals &t) {
                                     JQXSendPostViewController *page = t.composePage();
                                     ASSERT_TRUE(page);
                                     ASSERT_TRUE(test::tap(page->sendBtn()));
                                     // A refusal must give the button back, or the user could not
                                     // send after adding text.
                                     EXPECT_TRUE(page->sendBtn()->isEnabled()) << "usable again";
                                 },
                                 kWarm,
                                 QStringLiteral("内容不能为空！"),
                                 {QStringLiteral("确定")},
                                 QStringLiteral("community/topic/add")},
                      RefusalRow{"tenth_picture",
                                 [](Refusals &t) {
                                     JQXSendPostViewController *page = t.composePage();
                                     ASSERT_TRUE(page);
                                     t.pick(page, 6);
                                     ASSERT_EQ(page->imageArray().size(), 6);
                                     // 6 + 5 = 11 is over the limit of nine. Three of the five
                                     // would still fit, but the pick is refused as a whole and six
                                     // remain.
                                     t.pick(page, 5);
                                     EXPECT_EQ(page->imageArray().size(), 6) << "nothing of the pick is added";
                                 },
                                 QStringLiteral("提醒"),
                                 QStringLiteral("最多只能选择9张图片,已选择6张,请重新选择!"),
                                 {QStringLiteral("好的")},
                                 QString()},
                      RefusalRow{"forward_nowhere",
                                 [](Refusals &t) {
                                     ASSERT_TRUE(t.forwardPage());
                                     // The confirm button sits in the navigation bar and not in
                                     // the page's view, so the search starts there. No community
                                     // has been chosen at this point.
                                     t.tapAndWait(test::find<ui::Button>(t.nav->navigationBar(), "confirmButton"));
                                 },
                                 QString(),
                                 QStringLiteral("请选择转发社区"),
                                 {},
                                 QStringLiteral("community/topic/saveshare")},
                      RefusalRow{"long_forward_comment",
                                 [](Refusals &t) {
                                     JQXCommunityDetailViewController *page = t.forwardPage();
                                     ASSERT_TRUE(page);
                                     // The same limit of 30 as the peach message, told in other
                                     // words.
                                     t.typePast30(page->contentTextView());
                                 },
                                 kWarm,
                                 QStringLiteral("帖子内容最多只能输入30字"),
                                 {QStringLiteral("确定")},
                                 QString()},
                      RefusalRow{"no_qq",
                                 [](Refusals &t) {
                                     t.detailPage();
                                     t.tapAndWait(t.detail()->praiseView()->button(JQXPraiseView::kForward));
                                     t.tapAndWait(
                                         t.detail()->share()->bottomView()->itemButtons().value(JQXPostShare::kQQ));
                                     // The fake kit lists the posts handed to it; the refusal has
                                     // to come before that.
                                     EXPECT_TRUE(t.fakes.share->posts.isEmpty());
                                 },
                                 kWarm,
                                 QStringLiteral("您的设备没有安装QQ"),
                                 {QStringLiteral("确定")},
                                 QString()}),
    test::RowName());

} // namespace
} // namespace posts_test
