// The friend-circle composer: the posts' composer sending "friends/publishtopic".
#include "CircleUiTest.h"

#include "circle/JQXFRuleViewController.h"
#include "circle/JQXPostedViewController.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "kits/map/FakeLocationKit.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

namespace circle_test {
namespace {

// The tests count and read the requests on this route to tell whether a post really went out.
const QString kPublish = QStringLiteral("community/friends/publishtopic");

class ComposerRoad : public CircleUiTest {
protected:
    // Every test starts in a composer opened from the circle's own button, so m_circle lies
    // beneath it and is the page to return to after sending.
    void SetUp() override {
        CircleUiTest::SetUp();
        openOwnCircle();
        tapAndWait(m_circle->postedBarButton());
        page = topAs<JQXPostedViewController>();
        ASSERT_TRUE(page);
    }
    // Writes a real file, since the chooser hands over paths. QImage takes the format from the
    // name's suffix.
    QString pictureFile(const QString &name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    ui::Button *addCell() {
        return test::find<ui::Button>(page->imageScrollView(), QStringLiteral("addPictureButton"));
    }
    // Adds pictures the way a user does. The answer is queued before the tap because the chooser
    // takes it as soon as it opens, and the source question is answered only if it appears.
    void pick(const QStringList &paths) {
        device::FileChooser::queueAnswerForTesting(paths);
        const qsizetype before = page->imageArray().size();
        ASSERT_TRUE(test::tap(addCell()));
        if (test::currentAlert()) {
            ASSERT_TRUE(test::pressAlertButton(QStringLiteral("本地相册")));
        }
        test::processEvents();
        // Either outcome ends the wait: accepted pictures change the count, while a refusal leaves
        // it alone and raises an alert. The caller has to check which one it got.
        ASSERT_TRUE(test::waitUntil([&] { return page->imageArray().size() != before || test::currentAlert(); }));
    }
    // Reads the circle as the account with this phone number sees it, through a token of its own.
    // It returns the first page of at most ten posts, or an empty array when the answer holds
    // none, so first() is only for callers that expect a post.
    QJsonArray circleOf(const char *phone) {
        return askService(QStringLiteral("community/topic/friendTopics"),
                          {{QStringLiteral("token"), server().issueTokenForTesting(QLatin1String(phone))},
                           {QStringLiteral("pageNumber"), QStringLiteral("1")},
                           {QStringLiteral("pageSize"), QStringLiteral("10")}})
            .value(QStringLiteral("resultCode"))
            .toArray();
    }

    // Deletes the directory and its pictures together with the fixture.
    QTemporaryDir files;
    JQXPostedViewController *page = nullptr;
};

TEST_F(ComposerRoad, ATextOnlyPostGoesWithoutUrlsAndLandsAtTheTopOfAFriendsCircle) {
    EXPECT_EQ(page->title(), QStringLiteral("人脉圈说说"));
    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("只有字")));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("locationButton"))));
    // Answers the request that the tap on the location button has just started, so it cannot come
    // earlier.
    fakes.location->answerLast(kits::FakeLocationKit::success(30.66, 104.06, QStringLiteral("四川省"),
                                                              QStringLiteral("成都市"), QStringLiteral("锦江区")));
    test::processEvents();
    // The province and the "市" are dropped: "四川省", "成都市" and "锦江区" become "成都锦江区".
    EXPECT_EQ(page->locationLabel()->text(), QStringLiteral("成都锦江区"));
    // Clears earlier tips, so that the one read after sending belongs to the post.
    tipGone();
    ASSERT_TRUE(test::tap(page->sendBtn()));
    awaitAnswers();
    const auto post = requestsTo(kPublish).last();
    EXPECT_EQ(field(post, "content"), QStringLiteral("只有字"));
    EXPECT_EQ(field(post, "type"), "1");
    // "<absent>" means that the parameter was not sent at all, which differs from the empty
    // "content" in the picture test.
    EXPECT_EQ(field(post, "urls"), "<absent>");
    EXPECT_EQ(field(post, "location"), "<absent>") << "the place is shown only";
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
    // The composer stays open while the success tip shows and closes only after kCloseDelayMs.
    EXPECT_EQ(top(), page);
    advance(JQXSendPostViewController::kCloseDelayMs);
    settle();
    awaitAnswers();
    EXPECT_EQ(top(), m_circle.data());
    EXPECT_EQ(m_circle->viewModel()->dataArray().first().content, QStringLiteral("只有字"));
    // The friend's view comes from the service, so the post was stored there and not merely added
    // to the writer's own list.
    EXPECT_EQ(circleOf("13900139000").first().toObject().value("content").toString(), QStringLiteral("只有字"));
}

TEST_F(ComposerRoad, ThreePicturesGoWithAnEmptyTextInTheWritersOrder) {
    // This kit completes uploads without the test answering them, and has to be in place before
    // sending starts them.
    kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    pick({pictureFile("c.png", QSize(80, 60)), pictureFile("a.png", QSize(40, 40)),
          pictureFile("b.png", QSize(60, 80))});
    ASSERT_EQ(page->imageArray().size(), 3);
    ASSERT_TRUE(test::tap(page->sendBtn()));
    // The post carries the uploaded pictures' URLs, so its request goes out only after the uploads
    // and has to be waited for.
    ASSERT_TRUE(test::waitUntil([&] { return !requestsTo(kPublish).isEmpty(); }));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
    const auto post = requestsTo(kPublish).last();
    EXPECT_EQ(field(post, "content"), "");
    const QStringList urls = field(post, "urls").split(',');
    ASSERT_EQ(urls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(urls.at(i).contains(QStringLiteral("resource/community/topic/pic/")));
        EXPECT_TRUE(urls.at(i).contains(QStringLiteral("-yunduo10001-"))) << "the account in the name";
        // The number in the name is the picture's place in the post: the first URL ends in
        // "-0.jpg", the third in "-2.jpg".
        EXPECT_TRUE(urls.at(i).endsWith(QStringLiteral("-%1.jpg").arg(i))) << "the writer's order";
    }
    const QJsonObject top = circleOf("13900139000").first().toObject();
    EXPECT_EQ(top.value("pics").toArray().size(), 3);
}

TEST_F(ComposerRoad, RefusalsAndAFailedUpload) {
    ASSERT_TRUE(test::tap(page->sendBtn()));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("内容不能为空！"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // A refusal must leave the button usable, or the writer could not try again after adding text.
    EXPECT_TRUE(page->sendBtn()->isEnabled());
    EXPECT_TRUE(requestsTo(kPublish).isEmpty());

    QStringList eight;
    for (int i = 0; i < 8; ++i)
        eight << pictureFile(QStringLiteral("p%1.png").arg(i), QSize(10, 10));
    pick(eight);
    ASSERT_EQ(page->imageArray().size(), 8);
    // 8 and 2 make 10, one more than the limit of 9. The whole choice is refused, so not even the
    // ninth picture is taken and the count stays at 8.
    pick({pictureFile("x.png", QSize(10, 10)), pictureFile("y.png", QSize(10, 10))});
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, QStringLiteral("提醒"));
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("最多只能选择9张图片,已选择8张,请重新选择!"));
    EXPECT_EQ(test::currentAlert()->buttons, QStringList({"好的"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("好的")));
    EXPECT_EQ(page->imageArray().size(), 8);

    ASSERT_TRUE(test::tap(page->sendBtn()));
    auto &store = fakes.ecommerce->media;
    // All eight uploads are under way at once, and this fake holds them until the test answers.
    ASSERT_EQ(store.pending.size(), 8);
    // One failed upload out of eight is enough to give up the post: the network tip appears, the
    // button works again and nothing is published.
    store.fail(3, rx::Error{kits::kMediaErrorDomain, kits::kMediaTransport, QString()});
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_TRUE(page->sendBtn()->isEnabled());
    awaitAnswers();
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_TRUE(requestsTo(kPublish).isEmpty());
}

// The bar and the cancel item get their colours separately, so both are checked: white text on a
// dark bar.
TEST_F(ComposerRoad, ShowsUnderTheCirclesDarkBarWithAWhiteCancel) {
    ui::NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(bar->barTintColor(), QColor("#37363b"));
    ASSERT_TRUE(bar->titleLabel());
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    const QList<ui::BarButtonItem> left = page->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().title, QStringLiteral("取消"));
    EXPECT_EQ(left.first().tintColor, QColor(Qt::white)) << "readable on the dark bar";
}

TEST_F(ComposerRoad, TheRulesButtonOpensTheFriendCirclesRules) {
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("rulesButton")));
    auto *rules = topAs<JQXFRuleViewController>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->title(), QStringLiteral("发帖规则"));
}

} // namespace
} // namespace circle_test
