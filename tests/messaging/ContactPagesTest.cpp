// The contact pages against the fake kit: the kept id list, the contact list and its
// pickers, friend requests, the account search; the phone's contacts over the stand-in.
#include "KitClient.h"
#include "MessagingUi.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMTopToast.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPContactManager.h"
#include "messaging/contacts/SPContactRequestListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QFile>

using namespace kits;

namespace messaging_test {
namespace {

// Reads a row's state from its accessory, whether that is a plain label (已添加) or a button (添加). A
// missing cell, a missing accessory or another kind of widget gives an empty string, so a
// comparison with an expected text fails instead of crashing.
QString accessoryText(ui::TableViewCell *cell) {
    QWidget *accessory = cell ? cell->accessoryView() : nullptr;
    if (auto *label = qobject_cast<ui::Label *>(accessory))
        return label->text();
    if (auto *button = qobject_cast<ui::Button *>(accessory))
        return button->title();
    return QString();
}

// Records what a picker hands over. The ids keep the latest answer, while the call count tells an
// empty choice that was handed over from no answer at all.
class Picked : public SPContactListControllerDelegate {
public:
    void contactListController(SPContactListController *, const QStringList &ids) override {
        picked = ids;
        ++calls;
    }
    QStringList picked;
    int calls = 0;
};

// Shared ground for the contact tests: three friends are seeded and the contact manager starts
// without ids left over from another test. The manager is one object for the whole process, so it
// is reset both before and after each test.
class ContactPages : public MessagingUiTest {
protected:
    void SetUp() override {
        MessagingUiTest::SetUp();
        SPContactManager::defaultManager().resetForTesting();
        // The nicknames sort by their first sound: 蓉城阿妹 under R, 西湖边的风 under X, 珠江夜航 under Z. They
        // are seeded in the order Z, R, X, so a list that shows R, X, Z has sorted them itself.
        // One friend per letter also means one row per section.
        seedFriends({{QStringLiteral("yunduo10004"), QStringLiteral("珠江夜航")},
                     {QStringLiteral("yunduo10002"), QStringLiteral("蓉城阿妹")},
                     {QStringLiteral("yunduo10003"), QStringLiteral("西湖边的风")}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the manager is reset while the base fixture is
        // still standing.
        SPContactManager::defaultManager().resetForTesting();
        MessagingUiTest::TearDown();
    }
    // Empty for a missing cell or one that is not a contact cell, so a wrong row shows up as a
    // failed comparison.
    QString titleOf(ui::TableViewCell *cell) {
        auto *row = qobject_cast<SPContactCell *>(cell);
        return row ? row->titleLabel()->text() : QString();
    }
    // A friend request as the service lists it.
    static QJsonObject request(const QString &id, const QString &from, const QString &nick, int status) {
        // The tests below tie the status to the row: 0 offers 接受, 2 shows 已接受, 3 shows 拒绝. The
        // time is the same for each request, so it cannot decide their order.
        return {{QStringLiteral("id"), id},
                {QStringLiteral("from"), QJsonObject{{QStringLiteral("id"), from}, {QStringLiteral("nick"), nick}}},
                {QStringLiteral("status"), status},
                {QStringLiteral("time"), 1000}};
    }
};

// --- the kept id list ---

TEST_F(ContactPages, TheIdListStartsFromTheSeedAndIsWrittenOnce) {
    SPContactManager &manager = SPContactManager::defaultManager();
    // Has to come before the first read, because contactIDs() itself creates the file when there
    // is none.
    EXPECT_FALSE(QFile::exists(manager.storeFilePath()));
    EXPECT_EQ(manager.contactIDs(), SPContactManager::seedIDs());
    EXPECT_TRUE(QFile::exists(manager.storeFilePath()));
    // One of the seeded ids, so the lookup by person works on the same list that was just loaded.
    EXPECT_TRUE(manager.existContact(IMPerson(QStringLiteral("uid7"))));

    manager.setContactIDs({QStringLiteral("yunduo10002"), QStringLiteral("yunduo10003")});
    ASSERT_TRUE(manager.saveContactIDs());
    // Drops the list held in memory, so the next read has to go to the file. Had the save been
    // lost, the seed would come back instead of these two ids.
    manager.resetForTesting();
    EXPECT_EQ(manager.contactIDs(), QStringList({QStringLiteral("yunduo10002"), QStringLiteral("yunduo10003")}))
        << "read back from the file";
}

TEST_F(ContactPages, RemovingAnAbsentPersonWritesNothing) {
    SPContactManager &manager = SPContactManager::defaultManager();
    // Called for its side effect: the first read loads the seed and writes the file. The file is
    // then removed, so finding it again later proves that a new write took place.
    manager.contactIDs();
    ASSERT_TRUE(QFile::remove(manager.storeFilePath()));
    EXPECT_FALSE(manager.removeContact(IMPerson(QStringLiteral("nobody"))));
    // A person without an id is treated like an absent one: the answer is false and no file
    // appears.
    EXPECT_FALSE(manager.removeContact(IMPerson()));
    EXPECT_FALSE(QFile::exists(manager.storeFilePath()));

    // The list in memory outlives the removed file, so uid3 is still there to take out, and this
    // time the change is written.
    EXPECT_TRUE(manager.removeContact(IMPerson(QStringLiteral("uid3"))));
    EXPECT_TRUE(QFile::exists(manager.storeFilePath()));
    manager.resetForTesting();
    // Read back after the reset. If the removal had not reached the file, the manager would fall
    // back to the seed, which still holds uid3.
    EXPECT_FALSE(manager.contactIDs().contains(QStringLiteral("uid3")));
}

// One answer to a friend request and the toast title it must lead to.
struct AddCase {
    const char *name;
    int result;
    const char *toast;
};

class ContactAdds : public ContactPages, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ContactAdds, TheManagerSendsAFriendRequestAndToastsTheAnswer) {
    SPContactManager &manager = SPContactManager::defaultManager();
    EXPECT_FALSE(manager.addContact(IMPerson())) << "no id, no request";
    EXPECT_TRUE(fakes.im->contactAdds().isEmpty());
    // True means that the request went out, not that the person was added; the outcome comes later
    // through the answer and is told by the toast.
    ASSERT_TRUE(manager.addContact(IMPerson(QStringLiteral("yunduo10006"))));
    ASSERT_EQ(fakes.im->contactAdds().size(), 1);
    EXPECT_EQ(fakes.im->contactAdds().first().personId, QStringLiteral("yunduo10006"));
    // The index picks the recorded request to answer, here the first and only one.
    fakes.im->answerContactAdd(0, GetParam().result);
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->title(), QString::fromUtf8(GetParam().toast));
    // The content names the person by id, as this person was made without a nickname.
    EXPECT_EQ(IMTopToast::current()->content(), QStringLiteral("添加yunduo10006"));
    EXPECT_FALSE(manager.contactIDs().contains(QStringLiteral("yunduo10006"))) << "the list is not the friend list";
}

// The answer 1 is neither of the two named constants and reads as sent but waiting for the other
// side. The kept id list must stay unchanged in all three cases, even when the friend was added at
// once.
INSTANTIATE_TEST_SUITE_P(Answers, ContactAdds,
                         ::testing::Values(AddCase{"Added", IMContactService::kAddContactAdded, "好友添加成功"},
                                           AddCase{"Failed", IMContactService::kAddContactFailed, "请求发送失败"},
                                           AddCase{"Sent", 1, "请求发送成功，等待对方验证"}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the contact list ---

TEST_F(ContactPages, TheListShowsNewFriendsFirstThenFriendsUnderTheirLetters) {
    auto *page = new SPContactListController;
    show(page);
    ui::TableView *table = page->tableView();
    // One section for the 新的老乡 row and one for each of the letters R, X and Z. The index on the
    // side lists the letters alone, so the letter at index n belongs to table section n + 1.
    ASSERT_EQ(page->numberOfSections(table), 4);
    EXPECT_EQ(titleOf(test::cellAt(table, 0, 0)), QStringLiteral("新的老乡"));
    EXPECT_EQ(page->sectionIndexTitles(table),
              QStringList({QStringLiteral("R"), QStringLiteral("X"), QStringLiteral("Z")}));
    EXPECT_EQ(page->titleForHeader(table, 1), QStringLiteral("R"));
    auto *letter = test::find<ui::Label>(table->headerViewForSection(1), QStringLiteral("contactSectionTitleLabel"));
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->text(), QStringLiteral("R"));
    EXPECT_EQ(letter->textColor(), QColor(0xaa, 0xaa, 0xaa)) << "light grey letters";
    EXPECT_FALSE(table->headerViewForSection(0)) << "新的老乡 has no header";
    EXPECT_EQ(titleOf(test::cellAt(table, 1, 0)), QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(titleOf(test::cellAt(table, 3, 0)), QStringLiteral("珠江夜航"));
    // The 新的老乡 row is an entry to another page and not a friend, so it must not offer deletion.
    EXPECT_FALSE(page->canEditRow(table, ui::IndexPath(0, 0)));
    EXPECT_TRUE(page->canEditRow(table, ui::IndexPath(1, 0)));

    // A new friend joins the list while it shows.
    seedFriends({{QStringLiteral("yunduo10004"), QStringLiteral("珠江夜航")},
                 {QStringLiteral("yunduo10002"), QStringLiteral("蓉城阿妹")},
                 {QStringLiteral("yunduo10003"), QStringLiteral("西湖边的风")},
                 {QStringLiteral("yunduo10005"), QStringLiteral("锦江春色")}});
    test::processEvents();
    // 锦江春色 sorts under J, ahead of R, so a new section is put in front of the other letters:
    // section 1, which held 蓉城阿妹 a moment ago, now holds 锦江春色. Index paths kept from before such a
    // change point at other people.
    EXPECT_EQ(page->sectionIndexTitles(table).first(), QStringLiteral("J"));
    EXPECT_EQ(titleOf(test::cellAt(table, 1, 0)), QStringLiteral("锦江春色"));
}

TEST_F(ContactPages, TapsOpenRequestsAndThePersonPage) {
    auto *page = new SPContactListController;
    show(page);
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 0)));
    settle();
    EXPECT_TRUE(top<SPContactRequestListController>());
    // Back to the same list without animation, so that the next tap lands on its rows again.
    nav()->popViewController(false);
    test::processEvents();

    // Section 2 is the letter X, whose one friend is yunduo10003.
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 2, 0)));
    settle();
    // The list opens the person page with "2" where the account search opens it with "3"; the last
    // argument says whether the person is expected to be a friend.
    expectPersonPage(QStringLiteral("yunduo10003"), QStringLiteral("2"), true);
}

// The rows after the answer count the friends still listed, without the 新的老乡 row.
struct DeleteCase {
    const char *name;
    bool ok;
    const char *toast;
    int rowsAfter;
};

class ContactDeletes : public ContactPages, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ContactDeletes, DeletingAFriendAsksTheServiceAndToastsTheAnswer) {
    auto *page = new SPContactListController;
    show(page);
    // Calls the table's delete handler directly. Section 1 is R, so the service must be asked to
    // remove yunduo10002, and the request stays pending until the test answers it.
    page->commitDelete(page->tableView(), ui::IndexPath(1, 0));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("contacts.remove")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("contacts.remove")).value(QStringLiteral("person")).toString(),
              QStringLiteral("yunduo10002"));
    if (GetParam().ok)
        channel().answer(QStringLiteral("contacts.remove"));
    else
        channel().fail(QStringLiteral("contacts.remove"), 500);
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->content(), QString::fromUtf8(GetParam().toast));
    // With one friend per letter, sections equal friends plus one for 新的老乡. A success leaves 2
    // friends and 3 sections; a refusal keeps 3 friends and 4 sections, so the row must survive
    // when the service says no.
    EXPECT_EQ(page->numberOfSections(page->tableView()), GetParam().rowsAfter + 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ContactDeletes,
                         ::testing::Values(DeleteCase{"Done", true, "删除好友成功", 2},
                                           DeleteCase{"Refused", false, "删除好友失败", 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// A way of choosing and the ids it must hand over. In mode 1 a new tap replaces the earlier
// choice; in mode 2 the choices add up.
struct PickCase {
    const char *name;
    uint mode;
    QList<int> tappedRows; // rows of the one section left, in order
    QStringList picked;
};

class ContactPicks : public ContactPages, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ContactPicks, ThePickerLeavesOutTheExcludedAndHandsOverWhatIsChosen) {
    Picked delegate;
    auto *picker = new SPContactListController;
    // Mode, excluded ids and delegate are all set before the picker is presented and its table is
    // read.
    picker->setMode(GetParam().mode);
    picker->setExcludedPersonIDs({QStringLiteral("yunduo10004")});
    picker->setDelegate(&delegate);
    auto *presented = new ui::NavigationController(picker);
    nav()->presentViewController(presented, false);
    test::processEvents();
    ui::TableView *table = picker->tableView();
    // Leaving out yunduo10004 empties the letter Z, and an empty letter has no section. Without
    // the 新的老乡 row the letters start at 0: section 0 is R with yunduo10002 and section 1 is X with
    // yunduo10003.
    ASSERT_EQ(picker->numberOfSections(table), 2) << "no 新的老乡 row, no Z section";
    EXPECT_EQ(picker->title(), QStringLiteral("选择联系人"));
    // In the picker section 0 is a letter and so has a header, unlike in the plain list, where
    // section 0 is the row without one.
    auto *header = qobject_cast<ui::View *>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->backgroundColor(), QColor(0xf0, 0xf0, 0xf0));
    ASSERT_TRUE(test::find<ui::Button>(presented->view(), QStringLiteral("cancelButton")));
    // Each number is used as a section with row 0, since every friend left stands alone under
    // their letter.
    for (int section : GetParam().tappedRows)
        ASSERT_TRUE(test::tap(test::cellAt(table, section, 0)));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(presented->view(), QStringLiteral("doneButton"))));
    settle();
    // Done answers exactly once, even when nothing was chosen; the delegate then gets an empty
    // list rather than no call.
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.picked, GetParam().picked);
    EXPECT_FALSE(nav()->presentedViewController());
}

// Tapping sections 0 and 1 chooses yunduo10002 and then yunduo10003. Mode 1 ends with yunduo10003
// alone, mode 2 with both, and without taps mode 2 hands over an empty list.
INSTANTIATE_TEST_SUITE_P(Modes, ContactPicks,
                         ::testing::Values(PickCase{"OneKeepsTheLast", 1, {0, 1}, {QStringLiteral("yunduo10003")}},
                                           PickCase{"SeveralKeepAll",
                                                    2,
                                                    {0, 1},
                                                    {QStringLiteral("yunduo10002"), QStringLiteral("yunduo10003")}},
                                           PickCase{"NoneHandsOverNothing", 2, {}, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContactPages, CancelClosesThePickerWithoutAnswer) {
    Picked delegate;
    auto *picker = new SPContactListController;
    picker->setMode(2);
    picker->setDelegate(&delegate);
    auto *presented = new ui::NavigationController(picker);
    nav()->presentViewController(presented, false);
    test::processEvents();
    // A row is chosen first, so that cancelling has something to throw away; the delegate must
    // still hear nothing.
    ASSERT_TRUE(test::tap(test::cellAt(picker->tableView(), 0, 0)));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(presented->view(), QStringLiteral("cancelButton"))));
    settle();
    EXPECT_EQ(delegate.calls, 0);
    EXPECT_FALSE(nav()->presentedViewController());
}

// --- friend requests ---

TEST_F(ContactPages, RequestsShowTheirStateAndAnOpenOneCanBeAccepted) {
    // The requests are in the service before the page is made, so the page has to pick them up on
    // opening rather than from a change notice.
    kit().contactService().readRequests(
        {request(QStringLiteral("3"), QStringLiteral("yunduo10005"), QStringLiteral("锦江春色"), 0),
         request(QStringLiteral("2"), QStringLiteral("yunduo10006"), QStringLiteral("洪崖洞"), 2),
         request(QStringLiteral("1"), QStringLiteral("yunduo10007"), QStringLiteral("朝天门"), 3)});
    auto *page = new SPContactRequestListController;
    show(page);
    ui::TableView *table = page->tableView();
    ASSERT_EQ(page->numberOfRows(table, 0), 3);
    EXPECT_EQ(page->numberOfSections(table), 1) << "no phone contacts asked for yet";
    EXPECT_EQ(titleOf(test::cellAt(table, 0, 0)), QStringLiteral("锦江春色"));
    EXPECT_EQ(qobject_cast<SPContactCell *>(test::cellAt(table, 0, 0))->subtitleLabel()->text(),
              QStringLiteral("请求添加为亲友"));
    // The open request carries a button, the settled ones carry only their state.
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 0)), QStringLiteral("接受"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 1)), QStringLiteral("已接受"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 2)), QStringLiteral("拒绝"));

    // The tap goes to the button inside the row, not to the row itself. The acceptance is sent at
    // once, but the row changes only after the service has answered.
    ASSERT_TRUE(test::tap(test::cellAt(table, 0, 0)->accessoryView()));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("contacts.answer")), 1);
    const QJsonObject args = channel().lastArgs(QStringLiteral("contacts.answer"));
    EXPECT_EQ(args.value(QStringLiteral("person")).toString(), QStringLiteral("yunduo10005"));
    EXPECT_TRUE(args.value(QStringLiteral("accept")).toBool());
    // The answer returns the same request, id 3, now with status 2. It has to replace the row in
    // place: the text turns to 已接受 and the count stays 3.
    channel().answer(QStringLiteral("contacts.answer"),
                     {{QStringLiteral("request"),
                       request(QStringLiteral("3"), QStringLiteral("yunduo10005"), QStringLiteral("锦江春色"), 2)}});
    test::processEvents();
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 0)), QStringLiteral("已接受"));
    EXPECT_EQ(page->numberOfRows(table, 0), 3);
}

TEST_F(ContactPages, ARefusedAcceptanceSaysSoAndKeepsTheButton) {
    kit().contactService().readRequests(
        {request(QStringLiteral("3"), QStringLiteral("yunduo10005"), QStringLiteral("锦江春色"), 0)});
    auto *page = new SPContactRequestListController;
    show(page);
    ui::TableView *table = page->tableView();
    ASSERT_TRUE(test::tap(test::cellAt(table, 0, 0)->accessoryView()));
    // The service's own message is not what the user sees; the page shows its own 接受失败. The
    // request keeps status 0, so its button stays for another try.
    channel().fail(QStringLiteral("contacts.answer"), 404, QStringLiteral("请求不存在"));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("接受失败"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 0)), QStringLiteral("接受"));
}

TEST_F(ContactPages, ANewRequestShowsOnTopWhileThePageIsOpen) {
    auto *page = new SPContactRequestListController;
    show(page);
    EXPECT_EQ(page->numberOfRows(page->tableView(), 0), 0);
    // A single request arriving while the page shows. The page starts out empty, so the new row
    // can only come from its reaction to this change.
    kit().contactService().readRequest(
        request(QStringLiteral("9"), QStringLiteral("yunduo10005"), QStringLiteral("锦江春色"), 0));
    test::processEvents();
    ASSERT_EQ(page->numberOfRows(page->tableView(), 0), 1);
    EXPECT_EQ(accessoryText(test::cellAt(page->tableView(), 0, 0)), QStringLiteral("接受"));
}

// The answer to a request sent from a phone contact's row. An empty tip means that no tip may
// show.
struct PhoneCase {
    const char *name;
    int result;
    const char *state; // the row's accessory after the answer
    const char *tip;
};

class PhoneContactAdds : public ContactPages, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(PhoneContactAdds, AddingAPhoneContactSendsARequestToItsAccount) {
    auto *page = new SPContactRequestListController;
    show(page);
    // Fills the second section directly, without an address book or the service. Status "1" gives
    // a row that can still be added, "2" one that already reads 已添加.
    page->setFriendArray({{{QStringLiteral("accountId"), QStringLiteral("yunduo10006")},
                           {QStringLiteral("nickName"), QStringLiteral("洪崖洞")},
                           {QStringLiteral("status"), QStringLiteral("1")}},
                          {{QStringLiteral("accountId"), QStringLiteral("yunduo10007")},
                           {QStringLiteral("nickName"), QStringLiteral("朝天门")},
                           {QStringLiteral("status"), QStringLiteral("2")}}});
    ui::TableView *table = page->tableView();
    ASSERT_EQ(page->numberOfSections(table), 2);
    EXPECT_EQ(titleOf(test::cellAt(table, 1, 0)), QStringLiteral("洪崖洞"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 1, 1)), QStringLiteral("已添加"));
    ASSERT_EQ(accessoryText(test::cellAt(table, 1, 0)), QStringLiteral("添加"));
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 0)->accessoryView()));
    // The request goes to the account behind the phone contact. The row keeps its button until the
    // answer arrives, so a request that fails never looks added.
    ASSERT_EQ(fakes.im->contactAdds().size(), 1);
    EXPECT_EQ(fakes.im->contactAdds().first().personId, QStringLiteral("yunduo10006"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 1, 0)), QStringLiteral("添加")) << "not before the request went out";
    fakes.im->answerContactAdd(0, GetParam().result);
    test::processEvents();
    EXPECT_EQ(accessoryText(test::cellAt(table, 1, 0)), QString::fromUtf8(GetParam().state));
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(GetParam().tip));
}

// Both a sent request and a direct addition turn the row to 已添加 without a tip, so the row does not
// say whether the other side has agreed. A failure keeps 添加, for another try, and tips.
INSTANTIATE_TEST_SUITE_P(Answers, PhoneContactAdds,
                         ::testing::Values(PhoneCase{"Sent", 1, "已添加", ""},
                                           PhoneCase{"Added", IMContactService::kAddContactAdded, "已添加", ""},
                                           PhoneCase{"Failed", IMContactService::kAddContactFailed, "添加",
                                                     "添加失败!"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContactPages, ThePhoneBookIsReadLaterAndItsNumbersLoseOnlyTheirHyphens) {
    QFile book(dataRoot() + QStringLiteral("/book.vcf"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:阿妹\r\nTEL:139-0013-9000\r\nTEL:+86 (158) 0015 8000\r\nEND:VCARD\r\n");
    // Closed before the page reads it, so that the written bytes are in the file and not left in a
    // buffer.
    book.close();
    platform::Settings::instance().setOverride(QStringLiteral("device/addressBook"), book.fileName());
    auto *page = new SPContactRequestListController;
    show(page);
    bool done = false;
    // The callback must not run inside this call, which is why the flag is checked at once and
    // only then waited for.
    page->getAddressBook([&] { done = true; });
    EXPECT_FALSE(done) << "the book is read without holding up the page";
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    // 139-0013-9000 loses its hyphens and becomes 13900139000. The second number has none, so its
    // plus sign, brackets and spaces all stay.
    EXPECT_EQ(page->addressBookArray(),
              (QStringList{QStringLiteral("13900139000"), QStringLiteral("+86 (158) 0015 8000")}));
    // The same numbers as one string, joined by commas without spaces.
    EXPECT_EQ(page->allPhoneNumber(), QStringLiteral("13900139000,+86 (158) 0015 8000"));
}

// --- the account search ---

class ContactSearch : public ContactPages {
protected:
    SPSearchContactViewController *open() {
        auto *page = new SPSearchContactViewController;
        show(page);
        settle();
        return page;
    }
    // Types and presses return, which is what makes the strip. The fatal checks need a function
    // that returns void, and a failure leaves this helper only, so the calling test goes on.
    void search(SPSearchContactViewController *page, const QString &text) {
        ASSERT_TRUE(test::typeText(page->searchTextField(), text));
        ASSERT_TRUE(test::pressReturn(page->searchTextField()));
        test::processEvents();
    }
};

TEST_F(ContactSearch, TheStripLooksUpWhatItShowsOneLookupAtATime) {
    SPSearchContactViewController *page = open();
    // The strip does not exist until a search text has been confirmed with return.
    EXPECT_FALSE(page->searchStrip());
    search(page, QStringLiteral("yunduo10003"));
    ASSERT_TRUE(page->searchStrip());
    EXPECT_EQ(page->stripText(), QStringLiteral("yunduo10003"));
    // Typing on without return leaves the strip as it was.
    ASSERT_TRUE(test::typeText(page->searchTextField(), QStringLiteral("9")));
    EXPECT_EQ(page->stripText(), QStringLiteral("yunduo10003"));

    // The second tap comes while the first lookup is still open and must be swallowed, leaving one
    // request. That request asks for yunduo10003, the text on the strip, although the field has
    // been typed in since.
    ASSERT_TRUE(test::tap(page->searchStrip()));
    ASSERT_TRUE(test::tap(page->searchStrip()));
    EXPECT_EQ(channel().pendingCount(QStringLiteral("profile")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("profile")).value(QStringLiteral("person")).toString(),
              QStringLiteral("yunduo10003"));
    EXPECT_TRUE(page->isLookingUp());
}

// An account to look up and whether it is among the seeded friends.
struct FoundCase {
    const char *name;
    const char *account;
    bool isFriend;
};

class ContactFinds : public ContactSearch, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(ContactFinds, AFoundPersonOpensOnThePersonPage) {
    SPSearchContactViewController *page = open();
    const QString account = QString::fromUtf8(GetParam().account);
    search(page, account);
    ASSERT_TRUE(test::tap(page->searchStrip()));
    // The answer carries an id and a nickname but nothing about friendship, so whether the person
    // page shows a friend has to come from the friend list: yunduo10003 is seeded there,
    // yunduo10006 is not.
    channel().answer(QStringLiteral("profile"),
                     {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), account},
                                                             {QStringLiteral("nick"), QStringLiteral("老乡")}}}});
    settle();
    expectPersonPage(account, QStringLiteral("3"), GetParam().isFriend);
    // The answer ends the lookup, so a later tap on the strip is not swallowed.
    EXPECT_FALSE(page->isLookingUp());
}

INSTANTIATE_TEST_SUITE_P(Persons, ContactFinds,
                         ::testing::Values(FoundCase{"AFriend", "yunduo10003", true},
                                           FoundCase{"AStranger", "yunduo10006", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContactSearch, AnUnknownAccountTipsAndStaysOnThePage) {
    SPSearchContactViewController *page = open();
    search(page, QStringLiteral("nobody"));
    ASSERT_TRUE(test::tap(page->searchStrip()));
    // As with a refused acceptance, the service's text is not shown; the page tips in its own
    // words.
    channel().fail(QStringLiteral("profile"), 404, QStringLiteral("no such person"));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("未找到该用户，请确认帐号后重试"));
    EXPECT_EQ(nav()->topViewController(), page);
    EXPECT_FALSE(page->isLookingUp()) << "a new tap may look up again";
    advance(3000); // the tip goes
    ASSERT_TRUE(test::tap(page->searchStrip()));
    // The failed lookup is no longer pending, so this one is the request made by the new tap.
    EXPECT_EQ(channel().pendingCount(QStringLiteral("profile")), 1);
}

TEST_F(ContactSearch, AnEmptyFieldMakesNoStrip) {
    SPSearchContactViewController *page = open();
    // Return on an empty field is ignored: there is nothing to show on a strip and nothing to ask
    // the service for.
    ASSERT_TRUE(test::pressReturn(page->searchTextField()));
    test::processEvents();
    EXPECT_FALSE(page->searchStrip());
    EXPECT_EQ(channel().count(QStringLiteral("profile")), 0);
}

TEST_F(ContactSearch, TheStandingResultListMarksSelfAndFriendsAndOffersToAddOthers) {
    SPSearchContactViewController *page = open();
    // One person of each kind: oneself, a seeded friend and a stranger. The list is set directly,
    // without a lookup.
    page->setResults({IMPerson(kMe), IMPerson(QStringLiteral("yunduo10003")), IMPerson(QStringLiteral("yunduo10006"))});
    ui::TableView *table = page->resultTableView();
    ASSERT_EQ(page->numberOfRows(table, 0), 3);
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 0)), QStringLiteral("自己"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 0, 1)), QStringLiteral("好友"));
    auto *add = test::find<ui::Button>(test::cellAt(table, 0, 2), QStringLiteral("addContactButton"));
    ASSERT_TRUE(add);
    // The button inside the row sends a friend request, while selecting the row, further down,
    // opens a chat.
    ASSERT_TRUE(test::tap(add));
    ASSERT_EQ(fakes.im->contactAdds().size(), 1);
    EXPECT_EQ(fakes.im->contactAdds().first().personId, QStringLiteral("yunduo10006"));

    page->didSelectRow(table, ui::IndexPath(0, 0));
    settle();
    EXPECT_EQ(nav()->topViewController(), page) << "oneself opens nothing";
    // A chat can be opened with a stranger too: yunduo10006 is no friend here, and the
    // conversation id is p2p: followed by the account.
    page->didSelectRow(table, ui::IndexPath(0, 2));
    settle();
    auto *chat = top<IMConversationViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversation()->conversationId(), QStringLiteral("p2p:yunduo10006"));
}

TEST_F(ContactSearch, TypingEmptiesTheShownResultList) {
    SPSearchContactViewController *page = open();
    page->setResults({IMPerson(QStringLiteral("yunduo10006"))});
    // Makes sure the row was really on screen, so that its absence after typing means something.
    ASSERT_TRUE(test::cellAt(page->resultTableView(), 0, 0));
    ASSERT_TRUE(test::typeText(page->searchTextField(), QStringLiteral("y")));
    // Both sides are checked, the page's data and the table's cells: clearing the data without
    // reloading the table would leave the old row visible.
    EXPECT_TRUE(page->results().isEmpty());
    EXPECT_FALSE(test::cellAt(page->resultTableView(), 0, 0)) << "no row of the old results stays on screen";
}

// --- the phone's contacts over the stand-in ---

using PhoneContactsRoad = ProgramRoad;

// Goes the whole way from the phone's book through the service to the other person's client. The
// fixture is an alias, which gives the suite its own name without a new class.
TEST_F(PhoneContactsRoad, TheBooksOtherAccountsShowAndAddingOneReachesTheService) {
    QFile book(dataRoot() + QStringLiteral("/book.vcf"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    // Four cards for the four outcomes: a friend already, an account not yet added, oneself, and a
    // number without an account.
    book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:阿妹\r\nTEL:139-0013-9000\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:夜航\r\nTEL:158-0015-8000\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:我\r\nTEL:138-0013-8000\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:陌生人\r\nTEL:130-0000-0000\r\nEND:VCARD\r\n");
    book.close();
    platform::Settings::instance().setOverride(QStringLiteral("device/addressBook"), book.fileName());
    auto *page = new SPContactRequestListController;
    nav->pushViewController(page, false);
    animate();
    bool read = false;
    page->getAddressBook([&] { read = true; });
    // Reading the book finishes later than the call, so the accounts are asked for only after the
    // numbers are in.
    ASSERT_TRUE(settle([&] { return read; }));
    page->requestAddressBookFriend();
    ui::TableView *table = page->tableView();
    ASSERT_TRUE(settle([&] { return page->numberOfSections(table) == 2; }))
        << "the service's answer fills the second section";
    // Only other accounts: oneself and a number nobody has are left out.
    ASSERT_EQ(page->numberOfRows(table, 1), 2);
    // Fetches the cell anew on each call and gives an empty string when the row is missing.
    auto title = [&](int row) {
        auto *cell = qobject_cast<SPContactCell *>(test::cellAt(table, 1, row));
        return cell ? cell->titleLabel()->text() : QString();
    };
    // The title is the account's nickname and not the name in the book, where this card says only
    // 阿妹.
    EXPECT_EQ(title(0), QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(accessoryText(test::cellAt(table, 1, 0)), QStringLiteral("已添加")) << "friends already";
    EXPECT_EQ(title(1), QStringLiteral("珠江夜航"));
    ASSERT_EQ(accessoryText(test::cellAt(table, 1, 1)), QStringLiteral("添加"));

    // 珠江夜航 asked 小桃 earlier: adding answers that, and both are friends.
    auto yehang = signedIn(kYehang);
    // Not friends at the start, so the friendship seen from this second client at the end must
    // come from the tap below.
    ASSERT_FALSE(yehang->kit().contactService().isFriend(kXiaotao));
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 1)->accessoryView()));
    // First the row on one's own page, then the friend list of the other client. The cell is
    // looked up again on every check, so a table reload in between cannot leave a stale pointer.
    ASSERT_TRUE(settle([&] { return accessoryText(test::cellAt(table, 1, 1)) == QStringLiteral("已添加"); }));
    ASSERT_TRUE(settle([&] { return yehang->kit().contactService().isFriend(kXiaotao); }))
        << "the service made the friendship";
}

} // namespace
} // namespace messaging_test
