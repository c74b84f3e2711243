// The friend pages that nothing opens yet, tested directly: the address-book row,
// chat settings, roar friends, new friends, the person search detail and tribe
// creation, against the stand-in and the messaging kit's test double.
#include "FriendsUiTest.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXAddressBookCell.h"
#include "friends/JQXAddressBookViewController.h"
#include "friends/JQXChatInfoViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXInitiateTribeViewController.h"
#include "friends/JQXNewFriendViewController.h"
#include "friends/JQXPersonFormat.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "friends/JQXRoarFriendViewController.h"
#include "friends/JQXSearchPersonInfoViewController.h"
#include "kits/im/FakeIMService.h"
#include "kits/share/FakeShareKit.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>

namespace friends_test {
namespace {

// The kit signed in as the demo account.
class KitPages : public FriendsUiTest {
protected:
    // The order matters: the base set-up comes first because the members used here, such as fakes,
    // belong to it, then the user is logged in, and last the messaging kit. The test bodies reach
    // the kit through kit(), which dereferences its pointer without a check.
    void SetUp() override {
        FriendsUiTest::SetUp();
        logIn();
        SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(kDemoAccount,
                                                                                       QStringLiteral("pw"));
        // The sign-in started above waits for the test double to complete it. Running the event
        // loop afterwards delivers what that queued, so a test body begins with the sign-in
        // already handled.
        fakes.im->login().completeLogin();
        test::processEvents();
    }
    kits::IMKit &kit() { return *fakes.im->kitForApp(); }
    kits::FakeIMChannel &channel() { return fakes.im->channel(); }
    // Each name is cached before the list of ids is handed over, so that whoever hears of the new
    // list can already look the names up. The ids are the whole list and not an addition: a test
    // that adds a fourth friend passes the first three again.
    void friends(const QList<std::pair<QString, QString>> &idAndName) {
        QStringList ids;
        for (const auto &[id, name] : idAndName) {
            kits::IMProfileItem item;
            item.personId = id;
            item.displayName = name;
            kit().contactService().setCachedProfile(item);
            ids << id;
        }
        kit().contactService().setFriends(ids);
        test::processEvents();
    }
    // Plays an incoming text the way the service would deliver it. In a p2p conversation the
    // target is the partner, so the sender appears twice, and the message lands in the
    // conversation that localMessages() looks up for that person. Give each message its own id
    // when calling this more than once.
    void message(const QString &from, const QString &id) {
        channel().inject(
            {{QStringLiteral("event"), QStringLiteral("message")},
             {QStringLiteral("message"),
              QJsonObject{{QStringLiteral("id"), id},
                          {QStringLiteral("conversation"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("p2p")},
                                                                       {QStringLiteral("target"), from}}},
                          {QStringLiteral("sender"), from},
                          {QStringLiteral("time"), 5},
                          {QStringLiteral("body"), QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                               {QStringLiteral("text"), QStringLiteral("在吗")}}}}}});
        test::processEvents();
    }
    // Looks the conversation up by the person's long id and returns its count. A conversation that
    // does not exist counts as 0, so a zero cannot tell an emptied conversation from one that was
    // never there.
    int localMessages(const QString &person) {
        auto c = kit().conversationService().fetchConversation(kits::IMPerson(person).longId());
        return c ? c->count() : 0;
    }
};

// --- the address-book row

TEST(AddressBookRow, UnstyledShowsAFullBottomLineAndNoTopLine) {
    JQXAddressBookCell cell;
    cell.resize(320, 60);
    cell.contentView()->resize(320, 60);
    // Setting the style to the value it already has runs the setter without choosing a style, so
    // the row is laid out with its defaults. The checks below then hold for a row whose owner
    // never styled it: top style 2 shows no line, and the bottom line spans the full 320.
    cell.setBottomLineStyle(cell.bottomLineStyle());
    EXPECT_EQ(cell.topLineStyle(), 2);
    EXPECT_TRUE(cell.bottomLine()->isVisibleTo(&cell));
    EXPECT_EQ(cell.bottomLine()->frame().width(), 320);
    EXPECT_FALSE(cell.topLine()->isVisibleTo(&cell));
}

TEST(AddressBookRow, StyleOneFollowsAWiderRowAndAnUnknownStyleChangesNothing) {
    JQXAddressBookCell cell;
    cell.contentView()->resize(320, 60);
    cell.setTopLineStyle(1);
    cell.contentView()->resize(414, 60);
    // The row went from 320 to 414 after the style was first set. The same value is set once more,
    // as happens when a reused row is filled again, and the line must end up at 414 although the
    // style itself did not change.
    cell.setTopLineStyle(cell.topLineStyle());
    EXPECT_EQ(cell.topLine()->frame().width(), 414);
    const QRectF before = cell.topLine()->frame();
    // 7 is not a style with a look of its own. The getter must report it all the same, while the
    // line keeps the frame and the visibility that style 1 gave it, which is why the frame is
    // saved just before.
    cell.setTopLineStyle(7);
    EXPECT_EQ(cell.topLineStyle(), 7);
    EXPECT_EQ(cell.topLine()->frame(), before);
    EXPECT_TRUE(cell.topLine()->isVisibleTo(&cell));
}

TEST(AddressBookRow, TheCheckButtonReportsEachTapWithItsNewState) {
    JQXAddressBookCell cell;
    // The check button is set up before the block and the taps. The block reads the button's state
    // at the moment it is called, so the expected list {true, false} also shows that the state
    // flips before the block runs, not after.
    cell.stupSelectBtn();
    QList<bool> states;
    cell.setClickSelectBtnBlock([&](const JQXAddressBookModel &, ui::Button *b) { states << b->isSelected(); });
    cell.clickSelectBtn();
    cell.clickSelectBtn();
    EXPECT_EQ(states, (QList<bool>{true, false}));
}

// --- tables of the person pages

struct SexRow {
    std::string name;
    int sex;
    // An empty string means that no sex is shown. It is expected for 0, not given, and equally for
    // a value outside the two known ones, such as 3.
    QString shown;
};
class SexRows : public ::testing::TestWithParam<SexRow> {};
TEST_P(SexRows, Shown) {
    EXPECT_EQ(person_format::sexText(GetParam().sex), GetParam().shown);
}
// The last argument names each case after its row, so a failure reads Values/SexRows.Shown/male
// instead of ending in an index. GoogleTest accepts only letters, digits and underscores in such
// names, and they must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Values, SexRows,
                         ::testing::Values(SexRow{"notGiven", 0, QString()}, SexRow{"male", 1, QStringLiteral("男")},
                                           SexRow{"female", 2, QStringLiteral("女")}, SexRow{"other", 3, QString()}),
                         [](const auto &info) { return info.param.name; });

TEST(RegionRow, ProvinceCityCountryBySingleSpaces) {
    EXPECT_EQ(person_format::regionText(QStringLiteral("四川省"), QStringLiteral("成都市"), QStringLiteral("锦江区")),
              QStringLiteral("四川省 成都市 锦江区"));
}

// --- chat settings

TEST_F(KitPages, ChatSettingsShowTheOppositeOfPushesAndSendOnlyTheUsersChange) {
    // Pushes for this person are switched off and the service's answer is let in before the page
    // exists. The page must then find the setting in the kit.
    kit().settingService().setPersonPush(QStringLiteral("yunduo10002"), false, nullptr);
    channel().answer(QStringLiteral("settings.personPush"));
    test::processEvents();
    // Taken after the set-up's own request, so that opening the page can be shown to send nothing:
    // merely displaying the stored value on the switch must not count as a change by the user.
    const int sentBefore = channel().count(QStringLiteral("settings.personPush"));
    auto *page = new JQXChatInfoViewController(kits::IMPerson(QStringLiteral("yunduo10002")), fakes.im->kitForApp());
    showRoot(page);
    ASSERT_TRUE(page->pushSwitch());
    EXPECT_TRUE(page->pushSwitch()->isOn());
    EXPECT_EQ(channel().count(QStringLiteral("settings.personPush")), sentBefore);
    // The switch means do not disturb, the reverse of pushes. Pushes were off, so it stood on; the
    // tap turns it off, and the one request that follows carries on = true, asking for pushes
    // again.
    ASSERT_TRUE(test::tap(page->pushSwitch()));
    EXPECT_FALSE(page->pushSwitch()->isOn());
    ASSERT_EQ(channel().count(QStringLiteral("settings.personPush")), sentBefore + 1);
    EXPECT_TRUE(channel().lastArgs(QStringLiteral("settings.personPush")).value(QStringLiteral("on")).toBool());
}

TEST_F(KitPages, AChosenDoNotDisturbShowsOnTheNextOpening) {
    const kits::IMPerson amei(QStringLiteral("yunduo10002"));
    auto *first = new JQXChatInfoViewController(amei, fakes.im->kitForApp());
    showRoot(first);
    ASSERT_FALSE(first->pushSwitch()->isOn());
    ASSERT_TRUE(test::tap(first->pushSwitch()));
    EXPECT_FALSE(channel().lastArgs(QStringLiteral("settings.personPush")).value(QStringLiteral("on")).toBool());
    // The first page's request is answered before the second page is built. Both pages get the
    // same kit, so the second must read the confirmed setting from there: the switch began off,
    // was tapped on, and has to come up on.
    channel().answer(QStringLiteral("settings.personPush"));
    test::processEvents();
    auto *again = new JQXChatInfoViewController(amei, fakes.im->kitForApp());
    showRoot(again);
    ASSERT_TRUE(again->pushSwitch());
    EXPECT_TRUE(again->pushSwitch()->isOn());
}

TEST_F(KitPages, ClearingAsksAndRemovesOnlyThisPartnersLocalMessages) {
    message(QStringLiteral("yunduo10002"), QStringLiteral("m1"));
    message(QStringLiteral("yunduo10003"), QStringLiteral("m2"));
    auto *page = new JQXChatInfoViewController(kits::IMPerson(QStringLiteral("yunduo10002")), fakes.im->kitForApp());
    showRoot(page);
    // Section 0, row 1 is the clearing row; selecting it only asks. Cancelling must leave the one
    // message in place, and selecting the row again must ask again, after which confirming empties
    // this conversation.
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 1));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, "删除聊天记录");
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    EXPECT_EQ(localMessages(QStringLiteral("yunduo10002")), 1);
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 1));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(localMessages(QStringLiteral("yunduo10002")), 0);
    // The second partner's message was put in for this check: clearing goes by the conversation of
    // the page's person and must not reach the others.
    EXPECT_EQ(localMessages(QStringLiteral("yunduo10003")), 1);
}

// --- roar friends

TEST_F(KitPages, RoarFriendsShowTheirMarkAndAcceptingMarksTheRowAdded) {
    auto *page = new JQXRoarFriendViewController;
    // The view model is given to the page before it is shown, because appearing is what loads the
    // rows. The answer brings two: the first can still be accepted, the second is already added.
    page->setViewModel(new JQXRoarFriendViewModel);
    showRoot(page);
    awaitAnswers();
    ASSERT_EQ(page->viewModel()->dataArray().size(), 2);
    // Finds the row's control afresh on each call. Accepting swaps the button for a label under
    // the same object name, so a pointer kept from before would no longer be the row's control.
    // Only direct children of the content view are searched, and a row without a cell gives null.
    auto control = [&](int row) {
        ui::TableViewCell *cell = test::cellAt(page->tableView(), 0, row);
        return cell ? cell->contentView()->findChild<QWidget *>(QStringLiteral("roarControl"),
                                                                Qt::FindDirectChildrenOnly)
                    : nullptr;
    };
    auto *add = qobject_cast<ui::Button *>(control(0));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title(), "添加");
    auto *added = qobject_cast<ui::Label *>(control(1));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(), " 已添加");
    // The request stays open until the channel answers it. Both the alert and the change of the
    // row are therefore checked after the answer, along with the account that was sent, which must
    // be the one of row 0.
    page->buttonClic(0);
    ASSERT_TRUE(channel().answer(QStringLiteral("contacts.answer")));
    test::processEvents();
    EXPECT_EQ(channel().lastArgs(QStringLiteral("contacts.answer")).value(QStringLiteral("person")).toString(),
              "yunduo10007");
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, "请求已发送");
    test::pressAlertButton(QStringLiteral("确定"));
    auto *now = qobject_cast<ui::Label *>(control(0));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->text(), " 已添加");
}

TEST_F(KitPages, AKitErrorOnAcceptingSaysSoAndKeepsTheRowOpen) {
    auto *page = new JQXRoarFriendViewController;
    page->setViewModel(new JQXRoarFriendViewModel);
    showRoot(page);
    awaitAnswers();
    page->buttonClic(0);
    ASSERT_TRUE(channel().fail(QStringLiteral("contacts.answer"), 5));
    test::processEvents();
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, "添加失败");
    // Status 2 marks a row as added. After an error the row must not carry it, so that the same
    // person can be accepted again.
    EXPECT_NE(page->viewModel()->dataArray().at(0).status.toInt(), 2);
}

TEST_F(KitPages, AFailedRoarPageSaysSoAndKeepsTheRows) {
    auto *page = new JQXRoarFriendViewController;
    page->setViewModel(new JQXRoarFriendViewModel);
    showRoot(page);
    awaitAnswers();
    ASSERT_EQ(page->tableView()->numberOfRows(0), 2);
    // Brings the page up again with its host out of reach. The first load left two rows; the
    // failed one must end its overlay and show the tip, but may not replace those rows with an
    // empty list.
    reappearOffline("hosts/community");
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);
}

// --- new friends

TEST_F(KitPages, NewFriendsHasTwoRowsAndOnlyTheCircleOpensAPage) {
    auto *page = new JQXNewFriendViewController;
    showRoot(page);
    ASSERT_EQ(page->tableView()->numberOfRows(0), 2);
    // The cast does not check the type, and the assertion below catches only a missing cell. The
    // page must therefore keep building this row as a JQXAddressBookCell.
    auto *row = static_cast<JQXAddressBookCell *>(test::cellAt(page->tableView(), 0, 1));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "新朋友");
    EXPECT_EQ(row->topLineStyle(), 2);
    EXPECT_EQ(row->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
    // Row 1 is tried first, while the page is still on top: selecting it must change nothing. Row
    // 0 then pushes a page, after which this check could no longer be made.
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 1));
    settle();
    EXPECT_EQ(top(), page);
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 0));
    settle();
    EXPECT_NE(top(), page);
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
}

TEST_F(KitPages, ASuccessfulShareFromNewFriendsTakesTheSheetAwayBeforeTheTip) {
    auto *page = new JQXNewFriendViewController;
    showRoot(page);
    page->startShare();
    ASSERT_TRUE(page->shareView());
    // Passes the chosen button's index straight to the page, as the sheet would. The post stays
    // unanswered in the test double until answerPost names its position, 0, and the result code,
    // 200.
    page->sendShareBtnWithView(page->shareView(), 2);
    ASSERT_EQ(fakes.share->posts.size(), 1);
    fakes.share->answerPost(0, 200);
    test::processEvents();
    // A sheet still standing would share the screen with the tip, so success has to clear
    // shareView() as well as show the message.
    EXPECT_FALSE(page->shareView());
    EXPECT_EQ(test::currentTipText(), "分享成功");
}

// --- the invitation share of the diz tab

class InviteShare : public KitPages {
protected:
    // Opens the sheet once for each test. It must be up before choose() is called, because
    // choose() hands the page its own current sheet.
    void SetUp() override {
        KitPages::SetUp();
        page = new JQXNewFriendViewController;
        showRoot(page);
        page->startShare();
    }
    // The indexes used here follow the order of the sheet's buttons: 2 is Weibo, 3 and 4 are the
    // two QQ channels and 5 is SMS. A change of that order in the page has to be followed in these
    // tests.
    void choose(int index) { page->sendShareBtnWithView(page->shareView(), index); }
    // The pointer does not own the page; it turns null by itself if the page is destroyed.
    QPointer<JQXNewFriendViewController> page;
};

TEST_F(InviteShare, TheLinkAndTextAreExactAndOnlySmsGoesWithoutThePicture) {
    // Built from the host setting in force during the run, so the comparison stays exact without
    // fixing a host. The same link is expected at the end of the post's text and as the url of the
    // WeChat entry.
    const QString link = platform::Settings::instance().mainHost() + QStringLiteral("share/register?fromId=10001");
    choose(0);
    choose(5);
    ASSERT_EQ(fakes.share->posts.size(), 2);
    EXPECT_EQ(fakes.share->posts.at(0).content.text, QStringLiteral("rez，家乡味，亲友团，同城抢蟠桃！") + link);
    EXPECT_FALSE(fakes.share->posts.at(0).content.image.isNull());
    EXPECT_TRUE(fakes.share->posts.at(1).content.image.isNull());
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformWechatTimeline].url, link);
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformWechatSession].title, "云朵狸");
}

TEST_F(InviteShare, QQLeavesTheQzoneLinkAndWeiboTouchesNoSettings) {
    fakes.share->qqInstalled = true;
    // The Qzone entry starts with a link of its own and no title, so that the test can tell which
    // of the two a later share writes.
    fakes.share->setPlatformData(kits::kSharePlatformQzone, {QStringLiteral("earlier"), QString()});
    choose(2);
    // The number of entries is read before any lookup with [], since such a lookup would itself
    // add a missing entry. One entry means that Weibo added none to the one set above.
    EXPECT_EQ(fakes.share->platformData.size(), 1u);
    choose(3);
    // Sharing to QQ fills in the Qzone title but leaves its link at "earlier"; the new link goes
    // to the QQ entry alone.
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformQzone].url, "earlier");
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformQzone].title, "云朵狸");
    EXPECT_TRUE(fakes.share->platformData[kits::kSharePlatformQQ].url.endsWith("fromId=10001"));
}

TEST_F(InviteShare, WithoutQQBothQQChannelsAlertAndPostNothing) {
    fakes.share->qqInstalled = false;
    for (int index : {3, 4}) {
        choose(index);
        ASSERT_TRUE(test::currentAlert());
        EXPECT_EQ(test::currentAlert()->message, "您的设备没有安装QQ");
        // Closing the alert before the next round makes sure that the second channel has to raise
        // its own; otherwise the first alert could satisfy the check twice.
        test::pressAlertButton(QStringLiteral("确定"));
    }
    EXPECT_TRUE(fakes.share->posts.isEmpty());
    EXPECT_TRUE(page->shareView());
}

TEST_F(InviteShare, OnlyCode200ShowsTheTip) {
    choose(0);
    // 201 would pass as success in a loose test for 2xx codes. The page must compare with 200
    // exactly, so here there is no tip and the sheet stays up for another try.
    fakes.share->answerPost(0, 201);
    test::processEvents();
    EXPECT_NE(test::currentTipText(), "分享成功");
    EXPECT_TRUE(page->shareView());
}

// --- person search detail

class SearchDetail : public KitPages {
protected:
    // The account and both flags are set before the push, because they decide what the page asks
    // for and which buttons it builds. It waits for answers twice, so that a request sent in
    // response to the first answer is finished too.
    JQXSearchPersonInfoViewController *open(const QString &account, bool isfriend, bool isMe) {
        auto *p = new JQXSearchPersonInfoViewController;
        p->setAccountId(account);
        p->setIsfriend(isfriend);
        p->setIsMe(isMe);
        showRoot(new ui::ViewController);
        nav->pushViewController(p, false);
        settle();
        awaitAnswers();
        awaitAnswers();
        return p;
    }
    // Gives an empty string when there is no such button, which lets a table row expect a missing
    // button by leaving its title empty.
    QString button(ui::ViewController *p, const char *name) {
        auto *b = test::find<ui::Button>(p->view(), QLatin1String(name));
        return b ? b->title() : QString();
    }
};

TEST_F(SearchDetail, ShowsTheMaskedAccountSexAndRegion) {
    auto *p = open(QStringLiteral("yunduo10002"), true, false);
    ASSERT_EQ(p->dataArray().size(), 5);
    EXPECT_EQ(p->dataArray().at(1), "蓉城阿妹");
    // The mask keeps the first three and the last four characters with four stars between them:
    // yunduo10002 has eleven, so yun and 0002 stay and duo1 is hidden.
    EXPECT_EQ(p->dataArray().at(2), "yun****0002");
    EXPECT_EQ(p->dataArray().at(3), "女");
    // Two spaces mean three parts joined by single spaces, whatever places the account has.
    EXPECT_EQ(p->dataArray().at(4).count(QLatin1Char(' ')), 2);
    EXPECT_FALSE(p->uid().isEmpty());
    EXPECT_FALSE(test::isHudShowing(p->view()));
    for (const QString &pic : p->pics())
        EXPECT_FALSE(pic.isEmpty());
}

struct DetailButtons {
    std::string name;
    bool isfriend;
    bool isMe;
    QString first;
    // Empty when the page should show no second button; see button(), which returns the same for a
    // missing one.
    QString second;
};
class SearchDetailButtons : public SearchDetail, public ::testing::WithParamInterface<DetailButtons> {};
TEST_P(SearchDetailButtons, ByFriendAndSelf) {
    // The account is the same in each case, so the buttons can differ only through the two flags.
    // In the "me" case isfriend is false and the first button still sends a message: isMe has to
    // be considered before the page falls back to offering an add.
    auto *p = open(QStringLiteral("yunduo10003"), GetParam().isfriend, GetParam().isMe);
    EXPECT_EQ(button(p, "firstActionButton"), GetParam().first);
    EXPECT_EQ(button(p, "secondActionButton"), GetParam().second);
}
INSTANTIATE_TEST_SUITE_P(Flags, SearchDetailButtons,
                         ::testing::Values(DetailButtons{"friend", true, false, "发送消息", "删除好友"},
                                           DetailButtons{"me", false, true, "发送消息", QString()},
                                           DetailButtons{"stranger", false, false, "添加好友", QString()}),
                         [](const auto &info) { return info.param.name; });

TEST_F(SearchDetail, ARefusalEndsTheOverlayAndSaysWhy) {
    // The token is replaced after the set-up has logged in and before the page sends its first
    // request, so the service itself refuses. The tip's wording comes with the refusal, which is
    // why the test asks only that there is some.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QStringLiteral("expired"));
    auto *p = open(QStringLiteral("yunduo10002"), false, false);
    EXPECT_FALSE(test::isHudShowing(p->view()));
    EXPECT_FALSE(test::currentTipText().isEmpty());
    EXPECT_TRUE(p->dataArray().isEmpty());
}

TEST_F(SearchDetail, EmptyPiecesOfThePicturesNameNoPicture) {
    auto *p = open(QStringLiteral("yunduo10002"), true, false);
    // Hands the page an answer directly; the second argument tells it which request the answer
    // belongs to. Splitting ",a.jpg,,b.jpg" at the commas gives an empty piece, a.jpg, another
    // empty piece and b.jpg, and the two empty ones must be dropped.
    p->getDataAndUrl(QJsonObject{{QStringLiteral("code"), 10000},
                                 {QStringLiteral("resultCode"),
                                  QJsonObject{{QStringLiteral("pics"), QStringLiteral(",a.jpg,,b.jpg")}}}},
                     QStringLiteral("pictures"));
    EXPECT_EQ(p->pics(), (QStringList{"a.jpg", "b.jpg"}));
}

TEST_F(SearchDetail, SpacePicturesJoinTheImageHostAndBlankPiecesAskForNothing) {
    auto *p = open(QStringLiteral("yunduo10002"), true, false);
    // The record of empty requests is cleared after the page has loaded, so that what it holds at
    // the end stems from the answer below and not from the opening.
    ui::ImageLoader::clearEmptyPathRequests();
    p->getDataAndUrl(QJsonObject{{QStringLiteral("code"), 10000},
                                 {QStringLiteral("resultCode"),
                                  QJsonObject{{QStringLiteral("pics"), QStringLiteral("/a.jpg, ,b.jpg")}}}},
                     QStringLiteral("pictures"));
    // The middle piece is a single space, so it counts as blank and is dropped, although it is not
    // empty. The slash of the first piece stays in pics() and is taken off only when the image
    // address is put together, as the check below shows.
    EXPECT_EQ(p->pics(), (QStringList{"/a.jpg", "b.jpg"}));
    auto *first = test::find<ui::ImageView>(p->view(), QStringLiteral("spacePicture0ImageView"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->imageUrl(), QUrl(imageHost() + "a.jpg"));
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty());
}

// --- both person pages when a host cannot be reached

struct HostDown {
    std::string name;
    // The name of the setting that holds the host, not the host itself.
    const char *host;
    // A function and not a page, because the parameters are made when the suite is set up, while a
    // page has to be built inside its test, after SetUp().
    std::function<ui::ViewController *()> page;
};
class PersonPagesOffline : public KitPages, public ::testing::WithParamInterface<HostDown> {};
TEST_P(PersonPagesOffline, EndTheOverlayAndSaySo) {
    // The override is in place before the page is built, so its first request already goes to an
    // address expected to refuse at once. Just one host is down: the other request can still
    // succeed, and the tip and the ended overlay must hold after both.
    platform::Settings::instance().setOverride(QLatin1String(GetParam().host), QStringLiteral("http://127.0.0.1:1/"));
    ui::ViewController *p = GetParam().page();
    showRoot(new ui::ViewController);
    nav->pushViewController(p, false);
    settle();
    awaitAnswers();
    awaitAnswers();
    EXPECT_FALSE(test::isHudShowing(p->view()));
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
}
ui::ViewController *profilePage() {
    auto *p = new JQXPersonMaterialViewController;
    p->setAccountId(QStringLiteral("yunduo10002"));
    // Type "2" is the entry kind of the contact list, which is the way a friend's page is usually
    // reached.
    p->setType(QStringLiteral("2"));
    return p;
}
ui::ViewController *searchDetailPage() {
    auto *p = new JQXSearchPersonInfoViewController;
    p->setAccountId(QStringLiteral("yunduo10002"));
    return p;
}
// Each page is listed twice because its info and its pictures come from different hosts, and the
// failure of either one must end the overlay.
INSTANTIATE_TEST_SUITE_P(Hosts, PersonPagesOffline,
                         ::testing::Values(HostDown{"profileInfo", "hosts/main", profilePage},
                                           HostDown{"profilePictures", "hosts/community", profilePage},
                                           HostDown{"searchDetailInfo", "hosts/main", searchDetailPage},
                                           HostDown{"searchDetailPictures", "hosts/community", searchDetailPage}),
                         [](const auto &info) { return info.param.name; });

// --- the dark bar with its white title, back on each appearance

struct BarPage {
    std::string name;
    std::function<ui::ViewController *()> page;
};
// The row's page pushed above a plain root, its answers in.
class PageAboveARoot : public KitPages, public ::testing::WithParamInterface<BarPage> {
protected:
    // The plain root below gives the page something to be popped to, which the dark-bar test needs
    // for its last step. The page is returned from the navigation, so the caller gets the one
    // really on top.
    ui::ViewController *pushPage() {
        showRoot(new ui::ViewController);
        nav->pushViewController(GetParam().page(), false);
        settle();
        awaitAnswers();
        return nav->topViewController();
    }
};
class PagesOnTheDarkBar : public PageAboveARoot {};
TEST_P(PagesOnTheDarkBar, ComeBackAfterAPageAboveRestyledTheBarAndGiveItBackWhenGone) {
    pushPage();
    ui::NavigationBar *bar = nav->navigationBar();
    // A page above makes the bar light with a black title, as the person search does.
    nav->pushViewController(new ui::ViewController, false);
    settle();
    bar->setBarTintColor(Qt::white);
    bar->setTitleColor(Qt::black);
    bar->setTitleFont(ui::Font::systemFont(17));
    // The upper page restores nothing when it goes. The page below must therefore set the colour,
    // the title colour and the title size each time it appears; doing so once after loading would
    // leave the bar white with a black title of size 17.
    nav->popViewController(false);
    settle();
    awaitAnswers();
    EXPECT_EQ(bar->barTintColor(), QColor(0x37, 0x36, 0x3b));
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(bar->titleLabel()->font().pointSizeF(), ui::Font::systemFont(20).pointSizeF());
    // Now the page itself goes, and the dark style must go with it: the root sets no bar of its
    // own, so what shows here is what the leaving page gave back.
    nav->popViewController(false);
    settle();
    EXPECT_EQ(bar->barTintColor(), QColor(Qt::white));
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::black));
}

std::vector<BarPage> friendsPages() {
    return {
        BarPage{"diz", [] { return static_cast<ui::ViewController *>(new JQXFriendCircleViewController); }},
        BarPage{"profile", profilePage},
        BarPage{"addressBook",
                [] {
                    // This page and the roar friends get their view model before they are
                    // returned, since the caller pushes them right away and their loading goes
                    // through it.
                    auto *p = new JQXAddressBookViewController;
                    p->setViewModel(new JQXAddressBookViewModel);
                    return static_cast<ui::ViewController *>(p);
                }},
        BarPage{"roarFriends",
                [] {
                    auto *p = new JQXRoarFriendViewController;
                    p->setViewModel(new JQXRoarFriendViewModel);
                    return static_cast<ui::ViewController *>(p);
                }},
        BarPage{"newFriends", [] { return static_cast<ui::ViewController *>(new JQXNewFriendViewController); }},
        BarPage{"tribeCreation", [] { return static_cast<ui::ViewController *>(new JQXInitiateTribeViewController); }}};
}
INSTANTIATE_TEST_SUITE_P(Pages, PagesOnTheDarkBar, ::testing::ValuesIn(friendsPages()),
                         [](const auto &info) { return info.param.name; });

// The view takes its size after loading: no list may reach past its bottom, where its
// last rows could not be scrolled to.
class PagesInTheTab : public PageAboveARoot {};
TEST_P(PagesInTheTab, KeepTheirListsInsideTheView) {
    const QWidget *view = pushPage()->view();
    for (const ui::TableView *table : view->findChildren<ui::TableView *>()) {
        if (table->isVisibleTo(view)) {
            // The table's bottom edge is mapped into the view's coordinates, so a table nested in
            // other widgets is measured correctly. One that starts at 44 and is 500 high ends at
            // 544 and fails in a view of 480; ending exactly at the bottom passes. Hidden tables
            // are skipped, and the object name tells which one failed.
            EXPECT_LE(table->mapTo(view, QPoint(0, table->height())).y(), view->height())
                << table->objectName().toStdString();
        }
    }
}
// Starts from the rows of the dark-bar suite, so a page added there has its lists checked here
// too. The search detail is added for the lists alone.
std::vector<BarPage> pagesWithLists() {
    std::vector<BarPage> pages = friendsPages();
    pages.push_back(BarPage{"searchDetail", searchDetailPage});
    return pages;
}
INSTANTIATE_TEST_SUITE_P(Pages, PagesInTheTab, ::testing::ValuesIn(pagesWithLists()),
                         [](const auto &info) { return info.param.name; });

// --- adding from the person page, by the kit's answer

struct AddOutcome {
    std::string name;
    // The code the kit reports: one of its named constants, or 1 for a request that was sent and
    // waits for the other person.
    int result;
    QString tip;
    QString reason = QString(); // the service's words with a refusal
};
class PersonPageAdding : public KitPages, public ::testing::WithParamInterface<AddOutcome> {};
TEST_P(PersonPageAdding, TipsByTheKitsAnswer) {
    auto *p = new JQXPersonMaterialViewController;
    p->setAccountId(QStringLiteral("yunduo10007"));
    // For a stranger, type "4" puts adding on the first button and blacklisting on the second. The
    // type and the friend flag are set before the push because the buttons are built from them.
    p->setType(QStringLiteral("4"));
    p->setIsfriend(false);
    showRoot(new ui::ViewController);
    nav->pushViewController(p, false);
    settle();
    awaitAnswers();
    awaitAnswers();
    auto *add = test::find<ui::Button>(p->view(), QStringLiteral("firstActionButton"));
    ASSERT_TRUE(add);
    ASSERT_EQ(add->title(), "加为好友");
    EXPECT_EQ(test::find<ui::Button>(p->view(), QStringLiteral("secondActionButton"))->title(), "拉入黑名单");
    ASSERT_TRUE(test::tap(add));
    // Checked while the add is still unanswered: the overlay has to cover the wait for the kit.
    // The answer is given by position, 0 being the only add recorded.
    EXPECT_TRUE(test::isHudShowing(p->view()));
    ASSERT_EQ(fakes.im->contactAdds().size(), 1);
    EXPECT_EQ(fakes.im->contactAdds().first().personId, "yunduo10007");
    EXPECT_TRUE(fakes.im->contactAdds().first().introduction.isEmpty());
    fakes.im->answerContactAdd(0, GetParam().result, GetParam().reason);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    // The overlay need not vanish together with the answer, so it is checked after a further 1000
    // of the test's time, whereas the tip is read at once. The page stays on top whatever the
    // outcome.
    advance(1000);
    EXPECT_FALSE(test::isHudShowing(p->view()));
    EXPECT_EQ(top(), p);
}
// "failed" and "refused" carry the same code and differ only in the reason. Without a reason the
// page falls back to its own text; with one it shows the service's words unchanged.
INSTANTIATE_TEST_SUITE_P(
    Answers, PersonPageAdding,
    ::testing::Values(AddOutcome{"added", kits::IMContactService::kAddContactAdded, QStringLiteral("添加好友成功!")},
                      AddOutcome{"failed", kits::IMContactService::kAddContactFailed, QStringLiteral("添加失败!")},
                      AddOutcome{"refused", kits::IMContactService::kAddContactFailed,
                                 QStringLiteral("对方拒绝了你的好友申请"), QStringLiteral("对方拒绝了你的好友申请")},
                      AddOutcome{"sent", 1, QStringLiteral("请求发送成功，等待对方验证")}),
    [](const auto &info) { return info.param.name; });

// --- tribe creation

class TribeCreation : public KitPages {
protected:
    // Waiting keys left by an earlier test are dropped first, or the indicator checks would start
    // out wrong. The friends are in the kit before the page is made, so it opens with three rows
    // to mark.
    void SetUp() override {
        KitPages::SetUp();
        dropWaiting();
        friends({{QStringLiteral("yunduo10101"), QStringLiteral("张三")},
                 {QStringLiteral("yunduo10102"), QStringLiteral("李四")},
                 {QStringLiteral("yunduo10103"), QStringLiteral("王五")}});
        page = new JQXInitiateTribeViewController;
        page->setViewModel(new JQXAddressBookViewModel);
        showRoot(new ui::ViewController);
        nav->pushViewController(page, false);
        settle();
    }
    void TearDown() override {
        dropWaiting();
        KitPages::TearDown();
    }
    // The waiting cover is the process's; a creation left unanswered keeps its key.
    static void dropWaiting() {
        for (const QString &key : SPUtil::sharedInstance().waitingIndicatorKeys())
            SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
    }
    // Keeps the order in which the members were sent, because that order is what the tests
    // compare. Only the latest tribe.create request is read.
    QStringList sentMembers() {
        QStringList ids;
        for (const QJsonValue &v :
             channel().lastArgs(QStringLiteral("tribe.create")).value(QStringLiteral("members")).toArray())
            ids << v.toString();
        return ids;
    }
    // markArray() holds one list for each section, with "1" for a checked friend. Adding up over
    // the sections makes the result independent of how names are grouped.
    int marked() const {
        int n = 0;
        for (const QStringList &s : page->markArray())
            n += int(s.count(QStringLiteral("1")));
        return n;
    }
    QPointer<JQXInitiateTribeViewController> page;
};

TEST_F(TribeCreation, MembersAreTheUserThenTheFriendsInTheOrderChecked) {
    page->toggleFriend(QStringLiteral("yunduo10103"));
    page->toggleFriend(QStringLiteral("yunduo10101"));
    page->toggleFriend(QStringLiteral("yunduo10102"));
    // Unchecking and checking again moves a friend to the end. After three checks the order is
    // 10103, 10101, 10102; this call leaves 10103, 10102, and the next one appends 10101. The user
    // is put in front when sending.
    page->toggleFriend(QStringLiteral("yunduo10101"));
    page->toggleFriend(QStringLiteral("yunduo10101"));
    page->rightButtonClick();
    EXPECT_TRUE(SPUtil::sharedInstance().isWaitingIndicatorShown());
    EXPECT_EQ(sentMembers(), (QStringList{kDemoAccount, "yunduo10103", "yunduo10102", "yunduo10101"}));
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.create")).value(QStringLiteral("name")).toString(), "群聊");
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.create")).value(QStringLiteral("type")).toInt(), 1);
}

TEST_F(TribeCreation, AContactArrivingWhileOpenGetsItsMarkAndChecksStay) {
    page->toggleFriend(QStringLiteral("yunduo10102"));
    // The page is open while the longer list arrives, so it has to rebuild its marks: four in
    // total, one for each contact, with the check on 10102 carried over to its new place.
    friends({{QStringLiteral("yunduo10101"), QStringLiteral("张三")},
             {QStringLiteral("yunduo10102"), QStringLiteral("李四")},
             {QStringLiteral("yunduo10103"), QStringLiteral("王五")},
             {QStringLiteral("yunduo10104"), QStringLiteral("赵六")}});
    int marks = 0;
    for (const QStringList &s : page->markArray())
        marks += int(s.size());
    EXPECT_EQ(marks, 4);
    EXPECT_EQ(marked(), 1);
    ASSERT_EQ(page->selectList().size(), 1);
    // The newcomer must be found by searching as well, which shows that the search works on the
    // rebuilt list and not on the one from the opening.
    page->searchListWithText(QStringLiteral("zhao"));
    ASSERT_EQ(page->searchList().size(), 1);
    EXPECT_EQ(page->searchList().first().first().accountId, "yunduo10104");
}

TEST_F(TribeCreation, SearchFindsByPinyinOnly) {
    // Capitals must match the pinyin of 张三 regardless of case, while the character itself, typed
    // below, finds nothing.
    page->searchListWithText(QStringLiteral("ZHANG"));
    ASSERT_EQ(page->searchList().size(), 1);
    page->searchListWithText(QStringLiteral("张"));
    EXPECT_TRUE(page->searchList().isEmpty());
    EXPECT_GE(page->tableView()->y(), 44);
}

TEST_F(TribeCreation, AFailureKeepsTheMarksAndASuccessOpensTheTribe) {
    page->toggleFriend(QStringLiteral("yunduo10101"));
    page->rightButtonClick();
    // The refusal must take the waiting indicator away but leave the page and its marks alone. The
    // second press below relies on that: it sends the same two members without anything being
    // checked again.
    ASSERT_TRUE(channel().fail(QStringLiteral("tribe.create"), 5, QStringLiteral("busy")));
    test::processEvents();
    EXPECT_FALSE(SPUtil::sharedInstance().isWaitingIndicatorShown());
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(top(), page);
    page->rightButtonClick();
    EXPECT_EQ(sentMembers(), (QStringList{kDemoAccount, "yunduo10101"}));
    ASSERT_TRUE(
        channel().answer(QStringLiteral("tribe.create"),
                         {{QStringLiteral("tribe"), QJsonObject{{QStringLiteral("id"), QStringLiteral("2001")},
                                                                {QStringLiteral("name"), QStringLiteral("群聊")},
                                                                {QStringLiteral("type"), 1}}}}));
    test::processEvents();
    settle();
    EXPECT_NE(top(), page);
    // Two controllers are the plain root and the tribe's page. The creation page was replaced, so
    // going back from the new tribe does not return to the form.
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

} // namespace
} // namespace friends_test
