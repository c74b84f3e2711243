// The person profile page against the stand-in: what it shows, its buttons, the
// remark row and its failures.
#include "FriendsUiTest.h"

#include "friends/JQXEditRemarkViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QJsonObject>

namespace friends_test {
namespace {

// The contacts object is reached through a static call that returns a reference, so whatever a
// test assigns to it would carry over into later tests. SetUp copies it and TearDown puts the copy
// back.
class PersonPage : public FriendsUiTest {
protected:
    void SetUp() override {
        FriendsUiTest::SetUp();
        logIn();
        saved = JQXPersonMaterialViewController::contacts();
    }
    void TearDown() override {
        JQXPersonMaterialViewController::contacts() = saved;
        FriendsUiTest::TearDown();
    }
    // The page's fields are set before it is pushed, because appearing starts the load that uses
    // them. A blank page lies beneath it, so that the page can close itself by popping. The second
    // wait covers requests that are started while the first answers are handled.
    JQXPersonMaterialViewController *open(const QString &accountId, const QString &type, bool isfriend) {
        auto *p = new JQXPersonMaterialViewController;
        p->setAccountId(accountId);
        p->setType(type);
        p->setIsfriend(isfriend);
        showRoot(new ui::ViewController);
        nav->pushViewController(p, false);
        settle();
        awaitAnswers();
        awaitAnswers();
        return p;
    }
    template <typename T = QWidget> T *in(ui::ViewController *p, const char *name) {
        return test::find<T>(p->view(), QLatin1String(name));
    }
    JQXPersonMaterialViewController::Contacts saved;
};

// The account shows the mask at work: yunduo10002 keeps yun and 0002 around four stars. Kind 2
// brings the message and remove buttons.
TEST_F(PersonPage, ShowsTheMaskedAccountBadgeCountsAndPictures) {
    auto *p = open("yunduo10002", "2", true);
    ASSERT_TRUE(in(p, "sectionsView"));
    EXPECT_EQ(in<ui::Label>(p, "nickNameLabel")->text(), "蓉城阿妹");
    EXPECT_EQ(in<ui::Label>(p, "accountLabel")->text(), "账号： yun****0002");
    EXPECT_FALSE(in<ui::Button>(p, "creditBadgeButton")->title().isEmpty());
    EXPECT_TRUE(in<ui::Label>(p, "friendsLabel")->property("plainText").toString().startsWith("人脉 "));
    EXPECT_EQ(in<ui::Button>(p, "firstActionButton")->title(), "发送消息");
    EXPECT_EQ(in<ui::Button>(p, "secondActionButton")->title(), "删除好友");
    EXPECT_FALSE(test::isHudShowing(p->view()));
}

// Kind 2 would give a non-friend two buttons, so their absence comes from the account being the
// user's own. markChage is called directly and must answer with a tip and push nothing.
TEST_F(PersonPage, OwnPageHasNoButtonsAndNoRemark) {
    auto *p = open(kDemoAccount, "2", false);
    ASSERT_TRUE(in(p, "sectionsView"));
    EXPECT_FALSE(in(p, "firstActionButton"));
    p->markChage();
    EXPECT_EQ(test::currentTipText(), "不能修改自己的备注");
    EXPECT_EQ(top(), p);
}

// The sections are built from an answer that succeeded, so a refusal leaves none; the overlay must
// still end, and the tip has to outlast it.
TEST_F(PersonPage, ARefusalEndsTheOverlayWithItsMessage) {
    auto *p = open("nobody-here", "1", false);
    EXPECT_FALSE(in(p, "sectionsView"));
    EXPECT_FALSE(test::isHudShowing(p->view()));
    EXPECT_FALSE(test::currentTipText().isEmpty());
}

// Coming back loads the page again. The search is limited to direct children of the view, where a
// second set of sections would be added.
TEST_F(PersonPage, AppearingAgainBuildsTheSectionsOnce) {
    auto *p = open("yunduo10002", "2", true);
    nav->pushViewController(new ui::ViewController, false);
    settle();
    nav->popViewController(false);
    settle();
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(p->view()->findChildren<QWidget *>("sectionsView", Qt::FindDirectChildrenOnly).size(), 1);
}

// The answer is handed straight to the page, so no request is needed for it. The piece holding a
// single space is dropped. "/a.jpg" keeps its slash in pics() but loses it when joined to the
// image host, which gives one slash-free "a.jpg" after the host. The record of empty requests is
// cleared first so that it covers this answer alone.
TEST_F(PersonPage, SpacePicturesJoinTheImageHostAndBlankPiecesAskForNothing) {
    auto *p = open("yunduo10002", "2", true);
    ui::ImageLoader::clearEmptyPathRequests();
    p->getDataAndUrl(
        QJsonObject{{"code", 10000}, {"resultCode", QJsonObject{{"pics", "/a.jpg, ,b.jpg"}, {"friendCount", "3"}}}},
        p->picturesUrl());
    EXPECT_EQ(p->pics(), (QStringList{"/a.jpg", "b.jpg"}));
    auto *first = test::find<ui::ImageView>(p->view(), QStringLiteral("spacePicture0ImageView"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->imageUrl(), QUrl(imageHost() + "a.jpg"));
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty());
}

// The two replaced functions share one string, so a saved remark is what the page reads back as
// the display name. Calling done with an empty string means success.
TEST_F(PersonPage, RemarkIsSavedThroughTheContactsAndShownOnReturn) {
    QString stored;
    JQXPersonMaterialViewController::contacts().changeNickname = [&](const QString &, const QString &text,
                                                                     std::function<void(QString)> done) {
        stored = text;
        done(QString());
    };
    JQXPersonMaterialViewController::contacts().cachedDisplayName = [&](const QString &) { return stored; };
    auto *p = open("yunduo10002", "2", true);
    ASSERT_TRUE(test::tap(in(p, "remarkRowView")));
    settle();
    auto *edit = qobject_cast<JQXEditRemarkViewController *>(top());
    ASSERT_TRUE(edit);
    // Nothing has been stored yet, so there is no current remark to offer as the placeholder.
    EXPECT_TRUE(edit->textField()->placeholder().isEmpty());
    edit->textField()->setText("阿妹");
    edit->buttonClick();
    EXPECT_EQ(test::currentTipText(), "修改成功");
    settle();
    // Saving pops back to the profile, which loads again on appearing; the label is checked after
    // that load.
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(top(), p);
    EXPECT_EQ(in<ui::Label>(p, "markNameLabel")->text(), "阿妹");
}

// Return copies the typed text to nickName and sends nothing. After the field is emptied, the
// button sends exactly one entry, the empty text, although Return had kept "小妹" before; an empty
// remark is therefore a valid thing to save.
TEST_F(PersonPage, ReturnKeepsTheRemarkAndOnlySavingSendsItEvenEmpty) {
    QStringList sent;
    JQXPersonMaterialViewController::contacts().changeNickname = [&sent](const QString &, const QString &text,
                                                                         std::function<void(QString)> done) {
        sent << text;
        done(QString());
    };
    auto *edit = new JQXEditRemarkViewController;
    edit->setAccountId("yunduo10002");
    edit->setMarkName("阿妹");
    showRoot(new ui::ViewController);
    nav->pushViewController(edit, false);
    settle();
    EXPECT_EQ(edit->textField()->placeholder(), "阿妹");
    ASSERT_TRUE(test::typeText(edit->textField(), "小妹"));
    ASSERT_TRUE(test::pressReturn(edit->textField()));
    EXPECT_EQ(edit->nickName(), "小妹");
    EXPECT_EQ(edit->textField()->text(), "小妹");
    EXPECT_TRUE(sent.isEmpty());
    edit->textField()->setText(QString());
    edit->buttonClick();
    EXPECT_EQ(sent, QStringList{QString()});
}

// Any non-empty string passed to done is a failure. The tip shows the page's own wording, not the
// kit's text, and the edit page closes just as it does after success.
TEST_F(PersonPage, ARefusedRemarkSaysSoAndStillReturns) {
    JQXPersonMaterialViewController::contacts().changeNickname =
        [](const QString &, const QString &, std::function<void(QString)> done) { done("not a friend"); };
    auto *p = open("yunduo10002", "2", true);
    p->markChage();
    settle();
    auto *edit = qobject_cast<JQXEditRemarkViewController *>(top());
    ASSERT_TRUE(edit);
    edit->buttonClick();
    EXPECT_EQ(test::currentTipText(), "修改失败");
    settle();
    EXPECT_EQ(top(), p);
}

// Splitting "a.jpg,,b.jpg," gives four pieces, two of them empty. The remaining two are numbered
// without gaps, so picture views 0 and 1 exist and 2 does not. The page already had sections from
// its first load, and this further answer must not add another set.
TEST_F(PersonPage, EmptyPiecesOfThePicturesNameNoPicture) {
    auto *p = open("yunduo10002", "2", true);
    p->getDataAndUrl(
        QJsonObject{{"code", 10000}, {"resultCode", QJsonObject{{"pics", "a.jpg,,b.jpg,"}, {"friendCount", "3"}}}},
        p->picturesUrl());
    EXPECT_EQ(p->pics(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(in(p, "spacePicture1ImageView"));
    EXPECT_FALSE(in(p, "spacePicture2ImageView"));
    EXPECT_EQ(p->view()->findChildren<QWidget *>("sectionsView", Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(PersonPage, BlackListingTellsTheKitsAnswerAndStays) {
    QString error = "kit error";
    // The error is captured by reference, so clearing it later turns the same function from
    // failing to succeeding.
    JQXPersonMaterialViewController::contacts().blackList =
        [&error](const QString &, std::function<void(QString)> done) { done(error); };
    auto *p = open("yunduo10007", "4", false);
    ASSERT_TRUE(test::tap(in(p, "secondActionButton")));
    EXPECT_EQ(test::currentTipText(), "拉入黑名单失败");
    // The first tip has to be gone before the second tap, or the next check could read the old
    // text.
    advance(2500); // the tip's two seconds
    error.clear();
    ASSERT_TRUE(test::tap(in(p, "secondActionButton")));
    EXPECT_EQ(test::currentTipText(), "成功拉入黑名单");
    settle();
    EXPECT_EQ(top(), p);
}

// The contacts are replaced while the page is open, which works because the page looks them up at
// the moment of the action. A failure leaves the page on top so that the user can try again;
// success pops it.
TEST_F(PersonPage, RemovingAFriendClosesThePageAndAFailureStays) {
    JQXPersonMaterialViewController::contacts().remove = [](const QString &, std::function<void(QString)> done) {
        done("kit error");
    };
    auto *p = open("yunduo10002", "2", true);
    // The action is passed in directly, without going through the button that would carry it.
    p->buttonTapped(person_format::kRemove);
    EXPECT_EQ(test::currentTipText(), "删除失败!");
    EXPECT_EQ(top(), p);
    JQXPersonMaterialViewController::contacts().remove = [](const QString &, std::function<void(QString)> done) {
        done(QString());
    };
    p->buttonTapped(person_format::kRemove);
    settle();
    EXPECT_NE(top(), p);
}

} // namespace
} // namespace friends_test
