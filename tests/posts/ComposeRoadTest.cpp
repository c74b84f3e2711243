// Composing a post: the picture strip, the place, sending with the pictures uploaded to
// the media store first, and the rules page.
#include "PostsUiTest.h"

#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "kits/map/FakeLocationKit.h"
#include "platform/device/FileChooser.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "posts/JQXRuleViewController.h"
#include "posts/JQXSendPostViewController.h"
#include "tests/core/TableRows.h"

#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

namespace posts_test {
namespace {

// Each test begins logged in, on the compose page reached through the community page's own button,
// so the real path to the page is exercised as well. The tests drive it by tapping buttons found
// by object name, and judge it by its models, its tips and the requests the test server recorded.
// The helpers hold assertions of their own, and a failed one leaves the helper but not the calling
// test, which is why callers check the picture count again after pick().
class ComposeRoad : public PostsUiTest {
protected:
    // Login comes first, then the community page, whose button opens this one. If the page on top
    // is of another class, page is null and the fatal assertion keeps the test body from running,
    // so the tests may use page unchecked.
    void SetUp() override {
        PostsUiTest::SetUp();
        logIn();
        openCommunity();
        tapAndWait(m_community->postedButton());
        page = topAs<JQXSendPostViewController>();
        ASSERT_TRUE(page);
    }
    // A picture file of its own size and colour.
    QString pictureFile(const QString &name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = files.filePath(name);
        // EXPECT rather than ASSERT, since ASSERT_TRUE returns without a value and cannot be used
        // in a function returning a QString.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Cells in strip order. findChildren gives no promise about position, so the buttons are
    // sorted by tag, which follows the pictures' order. An unknown name gives an empty list, and
    // callers that use value(0) then get a null pointer instead of reading past the end.
    QList<ui::Button *> cells(const QString &name) {
        QList<ui::Button *> out = page->imageScrollView()->findChildren<ui::Button *>(name, Qt::FindDirectChildrenOnly);
        std::sort(out.begin(), out.end(), [](ui::Button *a, ui::Button *b) { return a->tag() < b->tag(); });
        return out;
    }
    // The library, choosing these files in this order.
    void pick(const QStringList &paths) {
        // Queued before the tap, so that the answer is already there when the chooser opens.
        device::FileChooser::queueAnswerForTesting(paths);
        const qsizetype before = page->imageArray().size();
        ASSERT_TRUE(test::tap(cells(QStringLiteral("addPictureButton")).value(0)));
        // The sheet is optional: a device without a camera goes straight to the library, as
        // WithoutACameraTheLibraryOpensAtOnce shows.
        if (test::currentAlert()) {
            ASSERT_TRUE(test::pressAlertButton(QStringLiteral("本地相册")));
        }
        test::processEvents();
        // Pictures arrive after the tap returns. An alert ends the wait too, so a pick that only
        // raises a message does not run into the timeout; the count may then be unchanged.
        ASSERT_TRUE(test::waitUntil([&] { return page->imageArray().size() != before || test::currentAlert(); }));
    }
    // Fits posts without pictures, whose request leaves with the tap. With pictures the request
    // follows the uploads, so those tests tap the button themselves and wait for the request to
    // appear.
    void send() {
        ASSERT_TRUE(test::tap(page->sendBtn()));
        awaitAnswers();
    }

    QTemporaryDir files;
    JQXSendPostViewController *page = nullptr;
};

TEST_F(ComposeRoad, OpensEmptyWithThePromptAndTheAddCell) {
    EXPECT_EQ(page->cid(), "1");
    EXPECT_TRUE(page->contentTextView()->text().isEmpty());
    EXPECT_EQ(page->contentTextView()->placeholder(), JQXSendPostViewController::kPlaceholder);
    EXPECT_EQ(page->contentTextView()->textEdit()->palette().color(QPalette::PlaceholderText), QColor("#888888"));
    EXPECT_EQ(page->locationLabel()->text(), QStringLiteral("所在位置"));
    ASSERT_EQ(cells(QStringLiteral("addPictureButton")).size(), 1);
    // Cells start at x 5 and y 20, and each further row lies side() + 30 lower. The strip is 30 +
    // side() high for one row and grows by the same step.
    EXPECT_EQ(cells(QStringLiteral("addPictureButton")).first()->geometry().topLeft(), QPoint(5, 20));
    EXPECT_EQ(page->imageScrollView()->height(), int(30 + JQXSendPostViewController::side()));
}

TEST_F(ComposeRoad, ThreePicturesGoToTheStoreAndThePostCarriesThemInTheWritersOrder) {
    // Replaces the fake kit, which holds uploads until a test answers them, with one that really
    // sends them to the test server, where they can be counted and downloaded again.
    kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    // Neither the names nor the sizes are in sorted order, so an accidental sort would show. The
    // three widths differ, which lets each stored picture be recognised later by its width alone.
    pick({pictureFile("c.png", QSize(80, 60), Qt::red), pictureFile("a.png", QSize(40, 40), Qt::green),
          pictureFile("b.png", QSize(60, 80), Qt::blue)});
    ASSERT_EQ(page->imageArray().size(), 3);
    const qreal s = JQXSendPostViewController::side();
    ASSERT_EQ(cells(QStringLiteral("pictureButton")).size(), 3);
    // Three cells fill a row, so with three pictures the add cell, the fourth, moves to the start
    // of row 1: y = 20 + (s + 30).
    EXPECT_EQ(cells(QStringLiteral("addPictureButton")).first()->geometry().topLeft(), QPoint(5, int(20 + s + 30)))
        << "the add cell opens the second row";

    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("三张图")));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("locationButton"))));
    // Province and city are both 重庆市 here. The label must name the place once and without 市,
    // giving 重庆 + 渝中区.
    fakes.location->answerLast(kits::FakeLocationKit::success(29.56, 106.55, QStringLiteral("重庆市"),
                                                              QStringLiteral("重庆市"), QStringLiteral("渝中区")));
    test::processEvents();
    EXPECT_EQ(page->locationLabel()->text(), QStringLiteral("重庆渝中区"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("定位成功"));
    tipGone();

    // Tapped directly instead of through send(), because the disabled button can be seen only
    // before the answers are in.
    ASSERT_TRUE(test::tap(page->sendBtn()));
    EXPECT_FALSE(page->sendBtn()->isEnabled()) << "busy";
    // The post needs the uploaded addresses, so its request appears only after the three uploads.
    // Waiting for the request first makes sure awaitAnswers() covers the post itself.
    ASSERT_TRUE(test::waitUntil([&] { return !requestsTo(QStringLiteral("community/topic/add")).isEmpty(); }));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
    EXPECT_TRUE(page->sendBtn()->isEnabled());

    const auto uploads = requestsTo(QStringLiteral("images/upload"));
    ASSERT_EQ(uploads.size(), 3);
    const auto post = requestsTo(QStringLiteral("community/topic/add")).last();
    EXPECT_EQ(field(post, "content"), QStringLiteral("三张图"));
    EXPECT_EQ(field(post, "location"), QStringLiteral("重庆渝中区"));
    EXPECT_EQ(field(post, "communityId"), "1");
    EXPECT_EQ(field(post, "type"), "1");
    // The addresses travel as one comma-separated field, which works as long as no address
    // contains a comma.
    const QStringList urls = field(post, "urls").split(',');
    ASSERT_EQ(urls.size(), 3);
    const QString dir = imageHost() + "resource/community/topic/pic/";
    QNetworkAccessManager nam;
    // Half of 80, 40 and 60, in the order of picking. A swapped pair of addresses would fail here
    // even if the numbers in the names were right.
    const int widths[] = {40, 20, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(urls.at(i).startsWith(dir)) << urls.at(i).toStdString();
        EXPECT_TRUE(urls.at(i).contains(QStringLiteral("-yunduo10001-"))) << "the account in the name";
        EXPECT_TRUE(urls.at(i).endsWith(QStringLiteral("-%1.jpg").arg(i))) << "the writer's order";
        // Fetches the stored file to show that the address in the post leads to a picture. A
        // failed download gives a null image of width 0, which matches none of the expected
        // widths.
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(urls.at(i))));
        ASSERT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
        EXPECT_EQ(QImage::fromData(reply->readAll()).width(), widths[i]) << "half the picture's width";
        reply->deleteLater();
    }

    // The page stays for a moment so that the success tip can be read, then closes by itself. The
    // test moves the clock instead of sleeping. page is not used after this, since the closed page
    // may be gone.
    advance(JQXSendPostViewController::kCloseDelayMs);
    settle();
    EXPECT_EQ(top(), m_community.data());
}

TEST_F(ComposeRoad, AFailedUploadEndsTheSendAndALateOneIsIgnored) {
    pick({pictureFile("a.png", QSize(20, 20), Qt::red), pictureFile("b.png", QSize(20, 20), Qt::blue)});
    ASSERT_EQ(page->imageArray().size(), 2);
    ASSERT_TRUE(test::tap(page->sendBtn()));
    auto &store = fakes.ecommerce->media;
    // One tap starts both uploads together; the second does not wait for the first. That is what
    // makes a late answer possible at all.
    ASSERT_EQ(store.pending.size(), 2);
    EXPECT_EQ(store.pending.at(0).upload.space, QStringLiteral("vezede"));
    // Fails the first upload while the second is still open. The send has to end at once, with the
    // tip shown and the button enabled again, without waiting for the other answer.
    store.fail(0, rx::Error{kits::kMediaErrorDomain, kits::kMediaTransport, QString()});
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_TRUE(page->sendBtn()->isEnabled());
    awaitAnswers();
    EXPECT_FALSE(test::isHudShowing(page->view()));
    // The second upload now succeeds, after its send has ended. Its answer must not revive that
    // send, or a post with a picture missing would go out behind the writer's back.
    store.succeed(1, imageHost() + "x/late.jpg");
    test::processEvents();
    EXPECT_TRUE(requestsTo(QStringLiteral("community/topic/add")).isEmpty()) << "nothing sent";
}

TEST_F(ComposeRoad, WithoutPicturesThePostGoesAtOnceWithoutUrlsAndNoPlace) {
    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("只有字")));
    send();
    const auto post = requestsTo(QStringLiteral("community/topic/add")).last();
    // field() gives "<absent>" for a key that was not sent, as opposed to an empty value. So urls
    // is left out altogether, while location is sent empty and not with the label's prompt 所在位置.
    EXPECT_EQ(field(post, "urls"), "<absent>");
    EXPECT_EQ(field(post, "location"), "") << "the prompt is no place";
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
}

TEST_F(ComposeRoad, ARefusedPostKeepsTheDraftAndALaterOneWithoutPicturesHasNoUrls) {
    kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    pick({pictureFile("a.png", QSize(20, 20), Qt::red), pictureFile("b.png", QSize(20, 20), Qt::blue)});
    ASSERT_EQ(page->imageArray().size(), 2);
    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("再试一次")));
    const QString route = QStringLiteral("community/topic/add");
    // The uploads still work; just the post's own route refuses. The server's message must reach
    // the writer word for word.
    server().setFault(route, server::Fault{server::FaultKind::Refusal, QStringLiteral("发帖太频繁"), 20001});
    ASSERT_TRUE(test::tap(page->sendBtn()));
    ASSERT_TRUE(test::waitUntil([&] { return !requestsTo(route).isEmpty(); }));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发帖太频繁"));
    // Shows that the refused post did carry addresses. Without this the later check for an absent
    // urls would prove nothing about leftovers from the first attempt.
    EXPECT_NE(field(requestsTo(route).last(), "urls"), "<absent>");
    EXPECT_TRUE(page->sendBtn()->isEnabled());
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(page->imageArray().size(), 2);
    EXPECT_EQ(page->contentTextView()->text(), QStringLiteral("再试一次"));
    // Goes a second past the closing delay, so a close started by mistake would have happened by
    // now.
    advance(JQXSendPostViewController::kCloseDelayMs + 1000);
    settle();
    EXPECT_EQ(top(), page) << "a refusal keeps the page";

    tipGone();
    server().clearFaults();
    // The badges are looked up afresh on each pass, since every deletion changes the strip. Two
    // pictures take two passes.
    while (!cells(QStringLiteral("deleteBadgeButton")).isEmpty()) {
        ASSERT_TRUE(test::tap(cells(QStringLiteral("deleteBadgeButton")).first()));
        test::processEvents();
    }
    ASSERT_TRUE(page->imageArray().isEmpty());
    send();
    // Two requests in all: the refused one and this one. A silent retry in between would make it
    // three.
    ASSERT_EQ(requestsTo(route).size(), 2);
    EXPECT_EQ(field(requestsTo(route).last(), "urls"), "<absent>");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
}

TEST_F(ComposeRoad, TheCameraPhotoJoinsATenthOfASecondLater) {
    device::FileChooser::queueAnswerForTesting({pictureFile("photo.png", QSize(30, 30), Qt::yellow)});
    // Read before the tap, because the list may already hold requests answered earlier. The wait
    // below looks for exactly one more.
    const qsizetype answered = device::FileChooser::answeredRequestsForTesting().size();
    ASSERT_TRUE(test::tap(cells(QStringLiteral("addPictureButton")).value(0)));
    const auto sheet = test::currentAlert();
    ASSERT_TRUE(sheet && sheet->actionSheet);
    EXPECT_EQ(sheet->buttons,
              (QStringList{QStringLiteral("取消"), QStringLiteral("拍照"), QStringLiteral("本地相册")}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("拍照")));
    // The chooser has to answer before the clock moves. The page's delay starts with that answer,
    // so advancing earlier would not bring the photo in.
    ASSERT_TRUE(test::waitUntil(
        [answered] { return device::FileChooser::answeredRequestsForTesting().size() == answered + 1; }));
    test::processEvents();
    EXPECT_TRUE(page->imageArray().isEmpty());
    advance(JQXSendPostViewController::kCameraDelayMs);
    ASSERT_EQ(page->imageArray().size(), 1);
    EXPECT_EQ(page->thumArray().first(), page->imageArray().first()) << "the photo is its own thumbnail";
}

TEST_F(ComposeRoad, WithoutACameraTheLibraryOpensAtOnce) {
    // Must be set before the tap, when the page decides between showing the sheet and opening the
    // library.
    platform::Settings::instance().setOverride(QStringLiteral("device/camera"), QStringLiteral("false"));
    device::FileChooser::queueAnswerForTesting({pictureFile("a.png", QSize(20, 20), Qt::red)});
    ASSERT_TRUE(test::tap(cells(QStringLiteral("addPictureButton")).value(0)));
    EXPECT_FALSE(test::currentAlert());
    ASSERT_TRUE(test::waitUntil([&] { return page->imageArray().size() == 1; }));
}

TEST_F(ComposeRoad, TheBadgeDeletesOnItsIconTheCellOpensTheBrowser) {
    pick({pictureFile("a.png", QSize(20, 20), Qt::red), pictureFile("b.png", QSize(20, 20), Qt::green),
          pictureFile("c.png", QSize(20, 20), Qt::blue)});
    ASSERT_EQ(page->imageArray().size(), 3);
    // A copy, because the list shifts once the first picture is deleted. It is compared by content
    // below to show that the right picture went.
    const QImage second = page->imageArray().at(1);
    ui::Button *badge = cells(QStringLiteral("deleteBadgeButton")).value(0);
    ASSERT_TRUE(badge);
    // The badge lies on the picture's cell. Were it larger than its icon, taps meant to open the
    // picture would delete it.
    EXPECT_LE(badge->width(), 30) << "no larger than its icon";
    ASSERT_TRUE(test::tap(badge));
    test::processEvents();
    ASSERT_EQ(page->imageArray().size(), 2);
    EXPECT_EQ(page->imageArray().first(), second);
    // The add cell's tag equals the number of pictures, here 3 - 1 = 2, which keeps it last when
    // the cells are sorted by tag.
    EXPECT_EQ(cells(QStringLiteral("addPictureButton")).first()->tag(), 2);

    // Cell 1 now holds the third picture picked, and the browser must open at index 1 of the two
    // that are left, not at its old index 2.
    ASSERT_TRUE(test::tap(cells(QStringLiteral("pictureButton")).value(1)));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 2);
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(page->imageArray().size(), 2) << "a tap on the picture deletes nothing";
}

// Nine pictures fill three rows of three and the add cell goes away, so a tenth cannot be chosen.
// An empty view takes cell 9, which is row 3, column 0: y = 20 + 3 * (s + 30).
TEST_F(ComposeRoad, NinePicturesLeaveAnEmptyTenthCell) {
    QStringList nine;
    for (int i = 0; i < 9; ++i)
        nine << pictureFile(QStringLiteral("p%1.png").arg(i), QSize(10, 10), QColor(20 * i, 0, 0));
    pick(nine);
    ASSERT_EQ(page->imageArray().size(), 9);
    EXPECT_TRUE(cells(QStringLiteral("addPictureButton")).isEmpty());
    auto *empty = test::find<ui::View>(page->imageScrollView(), QStringLiteral("emptyCellView"));
    ASSERT_TRUE(empty);
    const qreal s = JQXSendPostViewController::side();
    EXPECT_EQ(empty->geometry().topLeft(), QPoint(5, int(20 + 3 * (s + 30))));
    // Four rows: 30 + s for the first and s + 30 for each of the other three, rounded up because
    // side() may be fractional.
    EXPECT_EQ(page->imageScrollView()->height(), int(std::ceil(30 + s + 3 * (s + 30))));
}

// Typed a character at a time, every line stays in sight: the box never scrolls its
// first line away, and the rows below move down as it grows.
TEST_F(ComposeRoad, TheTextBoxGrowsSoNoLineScrollsOutOfSight) {
    ui::TextView *box = page->contentTextView();
    const int rowTop = test::find<ui::View>(page->view(), QStringLiteral("locationRowView"))->y();
    QScrollBar *bar = box->textEdit()->verticalScrollBar();
    for (int typed = 1; typed <= 60; ++typed) {
        ASSERT_TRUE(test::typeText(box, QString(QChar(0x5b57))));
        test::processEvents();
        // A maximum of 0 means there is nothing to scroll. It is checked after each character,
        // because a box that grows one step late would scroll its first line away for a moment and
        // still look right at the end.
        ASSERT_EQ(bar->maximum(), 0) << "after " << typed << " characters, " << box->height() << " high";
    }
    EXPECT_GT(box->height(), 50);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_GT(test::find<ui::View>(page->view(), QStringLiteral("locationRowView"))->y(), rowTop);
}

// The label then reads 定位失败, and that text must not be mistaken for a place: the post goes out
// with an empty location.
TEST_F(ComposeRoad, ALocationThatFailsSaysSoAndSendsNoPlace) {
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("locationButton"))));
    fakes.location->answerLast(kits::FakeLocationKit::failed());
    test::processEvents();
    EXPECT_EQ(page->locationLabel()->text(), QStringLiteral("定位失败"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("定位失败"));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    tipGone();
    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("x")));
    send();
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/topic/add")).last(), "location"), "");
}

TEST_F(ComposeRoad, TheRulesAreTheServicesPageAndBackKeepsTheDraft) {
    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("草稿")));
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("rulesButton")));
    auto *rules = topAs<JQXRuleViewController>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->title(), QStringLiteral("发帖规则"));
    EXPECT_EQ(JQXRuleViewController::rulesAddress(), communityHost() + QStringLiteral("public/getpostnotice"));
    ASSERT_TRUE(rules->webView());
    nav->popViewController(true);
    settle();
    // The same page object is on top again, not a new one, which is why the draft is still there.
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->contentTextView()->text(), QStringLiteral("草稿"));
}

// One row for placeText(): the three parts as the location service reports them, and the text
// expected in shown. name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct PlaceRow {
    std::string name;
    QString province;
    QString city;
    QString district;
    QString shown;
};

class PlaceTexts : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(PlaceTexts, ReadAsTheRowShowsThem) {
    const PlaceRow &row = GetParam();
    EXPECT_EQ(JQXSendPostViewController::placeText(row.province, row.city, row.district), row.shown);
}

// The city loses its ending, 市 or 地区, and the district follows unchanged: 石家庄市 + 长安区 gives 石家庄长安区.
// Just the ending counts, so 市中心 keeps its first character. The province stands in when the city
// is empty, as in 重庆市 + 渝中区.
INSTANTIATE_TEST_SUITE_P(Compose, PlaceTexts,
                         ::testing::Values(PlaceRow{"city_and_district", "河北省", "石家庄市", "长安区",
                                                    "石家庄长安区"},
                                           PlaceRow{"beijing", "北京市", "北京市", "朝阳区", "北京朝阳区"},
                                           PlaceRow{"prefecture", "黑龙江省", "大兴安岭地区", "", "大兴安岭"},
                                           PlaceRow{"city_starting_with_shi", "某省", "市中心", "东区", "市中心东区"},
                                           PlaceRow{"no_city", "重庆市", "", "渝中区", "重庆渝中区"}),
                         test::RowName());

// A fixed time makes the name predictable: 9:08:07 on 1 May 2026 becomes 20260501090807, each part
// padded with zeros. Dots, slashes and spaces are dropped from the account, so "../x y" becomes
// "xy" and cannot add a folder to the name.
TEST(UploadNames, CarryTheTimeTheAccountARandomPartAndThePosition) {
    const QDateTime time(QDate(2026, 5, 1), QTime(9, 8, 7));
    EXPECT_EQ(JQXSendPostViewController::uploadName(time, "yunduo10001", "0badf00d", 2),
              "ios-20260501090807-yunduo10001-0badf00d-2.jpg");
    EXPECT_EQ(JQXSendPostViewController::uploadName(time, "../x y", "1", 0), "ios-20260501090807-xy-1-0.jpg")
        << "only plain characters of the account";
}

} // namespace
} // namespace posts_test
