// Two programs' messaging kits against the stand-in service.
#include "KitClient.h"

#include "kits/im/IMStore.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingService.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QUrlQuery>

using namespace kits;

namespace messaging_test {
namespace {

// The contents in the conversation's own order. A custom message gives its raw content rather than
// its display text, so a text "你好 👋" followed by a peach ends the list with "你好 👋" and the JSON,
// and "[送桃]" is not in it.
QStringList texts(const IMConversationPtr &c) {
    QStringList out;
    for (const IMMessagePtr &m : c->fetchedObjects())
        out << (m->body.type == IMBodyType::Custom ? m->body.content : m->body.text);
    return out;
}

// Null for a null or an empty conversation. Several tests read the result without a check, so they
// first wait until a message is there or have just sent one.
IMMessagePtr lastOf(const IMConversationPtr &c) {
    return c && c->count() ? c->objectAt(c->count() - 1) : nullptr;
}

TEST_F(MessagingRoad, TheSeedWaitsForTheDemoAccountAndArrivesCountedUnread) {
    auto xiaotao = signedIn(kXiaotao);
    IMConversationService &conversations = xiaotao->kit().conversationService();
    // Waits for the total rather than reading it once, and prints the number reached when it stays
    // off 4. Later tests build on this figure and on the single unread message from 阿妹.
    ASSERT_TRUE(settle([&] { return conversations.totalUnreadCount() == 4; })) << conversations.totalUnreadCount();
    const IMConversationPtr amei = conversations.fetchConversation(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(amei);
    EXPECT_EQ(amei->unreadCount(), 1);
    EXPECT_EQ(amei->latestContent(), QStringLiteral("在吗？周末一起吃火锅？"));
    const IMConversationPtr peach = conversations.fetchConversation(QStringLiteral("p2p:") + kXihu);
    ASSERT_TRUE(peach);
    // The list shows a custom message by its display text, not by the JSON it carries.
    EXPECT_EQ(peach->latestContent(), QStringLiteral("[送桃]"));
    EXPECT_TRUE(conversations.fetchConversation(QStringLiteral("tribe:1001")));
    EXPECT_TRUE(conversations.fetchConversation(QStringLiteral("tribe:1002")));
    // Friends, tribes, the open request and the invitation came with the sign-in.
    EXPECT_TRUE(xiaotao->kit().contactService().isFriend(kAmei));
    EXPECT_EQ(xiaotao->kit().tribeService().allTribes().size(), 2);
    // The friend requests and the tribe invitations are kept as two system conversations, one in
    // the contact service and one in the tribe service, so both are counted.
    ASSERT_TRUE(settle([&] { return xiaotao->kit().contactService().contactSystemConversation()->count() == 2; }));
    EXPECT_EQ(xiaotao->kit().tribeService().tribeSystemConversation()->count(), 2);
}

TEST_F(MessagingRoad, TextAndPeachMessagesArriveWithSenderAndExactContentAndCountUnreadUntilRead) {
    auto xiaotao = signedIn(kXiaotao);
    auto amei = signedIn(kAmei);
    IMConversationService &theirs = amei->kit().conversationService();
    // Taken after both sign-ins have settled, so the seed's own unread messages are already in it
    // and the later comparisons measure just the two new ones.
    const int before = theirs.totalUnreadCount();
    QList<int> totals;
    theirs.totalUnreadChangedHandlers().add(QStringLiteral("badge"), 1, [&](int n) { totals << n; });

    // The content is compared as a string further down, so a kit or service that parsed and
    // rewrote this JSON, for example with other spacing or key order, would fail the test.
    const QString peach = QStringLiteral("{\"customizeMessageType\":\"CallingCard\",\"personId\":\"05\"}");
    const IMConversationPtr mine = xiaotao->withPerson(kAmei);
    EXPECT_EQ(xiaotao->send(mine, IMMessageBody::makeText(QStringLiteral("你好 👋"))).code, 0);
    EXPECT_EQ(xiaotao->send(mine, IMMessageBody::makeCustom(peach, QStringLiteral("[送桃]"))).code, 0);

    // This may be null. The wait below checks the pointer each time round, so a missing
    // conversation ends in a failed assertion instead of a null dereference in the lines after it.
    const IMConversationPtr got = theirs.fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // Waiting for the peach, which was sent second, means the text before it has been handled as
    // well; the unread count alone could already be reached by other messages.
    ASSERT_TRUE(settle([&] { return got && got->unreadCount() >= 2 && texts(got).contains(peach); }));
    const IMMessagePtr last = lastOf(got);
    EXPECT_EQ(last->author.personId, kXiaotao);
    EXPECT_FALSE(last->outgoing);
    EXPECT_EQ(last->body.content, peach) << "custom contents pass byte for byte";
    EXPECT_EQ(last->body.text, QStringLiteral("[送桃]"));
    // The peach is the last entry, so the one before it has to be the text: this checks the order
    // of arrival as well as the content.
    EXPECT_EQ(texts(got).at(texts(got).size() - 2), QStringLiteral("你好 👋"));
    EXPECT_EQ(theirs.totalUnreadCount(), before + 2);
    // Just the last two reports are compared, as earlier changes may have been reported too. Each
    // message has to give a step of its own: from a start of 2 the list ends in 3, 4 and not in a
    // single 4.
    EXPECT_EQ(totals.mid(totals.size() - 2), (QList<int>{before + 1, before + 2}));

    got->markAsRead();
    EXPECT_EQ(got->unreadCount(), 0);
    // Two came in and the total falls by two, so nothing else in this conversation was unread.
    EXPECT_EQ(theirs.totalUnreadCount(), before);

    // The service keeps the count: a program with a data folder of its own starts from it.
    test::processEvents();
    // With an empty data folder the next client has no stored count to start from, so the 0 it
    // shows must come from the service.
    platform::Paths::setRootForTesting(dataRoot() + QStringLiteral("/second"));
    auto again = signedIn(kAmei);
    const IMConversationPtr fresh =
        again->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // Waits for the conversation's data first. An empty conversation also has an unread count of
    // 0, so without this the check below would pass before anything had arrived.
    ASSERT_TRUE(settle([&] { return fresh && fresh->latestTime() > 0; }));
    EXPECT_EQ(fresh->unreadCount(), 0);
}

TEST_F(MessagingRoad, MessagesForAnAbsentAccountWaitAndArriveOnceInOrderCountedUnread) {
    auto xiaotao = signedIn(kXiaotao);
    const IMConversationPtr mine = xiaotao->withPerson(kXihu);
    // Each send is answered before the next one starts, which fixes the order the service has to
    // keep.
    for (const char *text : {"一", "二", "三"})
        ASSERT_EQ(xiaotao->send(mine, IMMessageBody::makeText(QString::fromUtf8(text))).code, 0);

    // The receiver signs in here for the first time, after the three sends, so the messages can
    // reach it just by having been kept by the service.
    auto xihu = signedIn(kXihu);
    const IMConversationPtr got =
        xihu->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // Exactly 3, so the seed must not hold a conversation between these two accounts; adding one
    // would break this test.
    ASSERT_TRUE(settle([&] { return got && got->count() == 3; }));
    EXPECT_EQ(texts(got), (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_EQ(got->unreadCount(), 3);

    // Signing in again brings nothing twice.
    xihu->signOut();
    // A new client on the same data folder: it can get the messages both from the phone's store
    // and from the service, which is where a doubled entry could arise.
    auto later = signedIn(kXihu);
    const IMConversationPtr again =
        later->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // Nobody marked the conversation as read, so the 3 has to survive the second sign-in without
    // growing to 6.
    ASSERT_TRUE(settle([&] { return again && again->unreadCount() == 3; }));
    test::processEvents();
    bool more = true;
    // Asks for 10 where 3 exist, so a second copy of a message would have room to show up.
    again->loadMoreMessages(10, [&](bool m) { more = m; });
    ASSERT_TRUE(settle([&] { return again->count() >= 3; }));
    test::processEvents();
    // The whole list is compared after the events have run, so a repeated, missing or reordered
    // message fails here.
    EXPECT_EQ(texts(again), (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
}

TEST_F(MessagingRoad, WhatStaysOnThePhoneIsKeptPerAccountForItsOwnerOnly) {
    const QString note = QStringLiteral("只在手机上");
    {
        // The client lives in this block alone, so it has ended before the store is looked at and
        // opened again below.
        auto xiaotao = signedIn(kXiaotao);
        const IMConversationPtr c = xiaotao->withPerson(kAmei);
        ASSERT_EQ(xiaotao
                      ->wait([&](auto done) {
                          // The localOnly control keeps this note from being sent, so finding it
                          // later proves that the phone's own store kept it. The callback still
                          // runs, which is what the wait relies on.
                          c->sendMessage(IMMessageBody::makeSystemNote(note), IMControl::localOnly(), nullptr,
                                         [done](const rx::Error &e, const IMMessagePtr &) { done(e); });
                      })
                      .code,
                  0);
    }
    const QString file = IMStore::fileFor(LocalIMService::storeDir(), kXiaotao);
    ASSERT_TRUE(QFile::exists(file));
    // The bits that must all be clear. Owner read and write (0600) masked with them gives 0 and
    // passes; adding group read (0640) leaves ReadGroup set and fails. The owner's own bits are
    // not checked.
    const auto othersMay =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(file) & othersMay);
    EXPECT_FALSE(QFile::permissions(LocalIMService::storeDir()) & othersMay);
    // A file per account is what keeps the accounts on one phone apart.
    EXPECT_NE(IMStore::fileFor(LocalIMService::storeDir(), kAmei), file);

    // The next sign-in of the account finds the note again; another account on the
    // same phone never sees it.
    for (const QString &account : {kAmei, kXiaotao}) {
        auto client = signedIn(account);
        // Each account opens the conversation with the other, the one place where the note could
        // show up for it.
        const IMConversationPtr c = client->withPerson(account == kXiaotao ? kAmei : kXiaotao);
        // Empty until the callback runs, so an answer of false (nothing more to load) still counts
        // as an answer.
        std::optional<bool> more;
        c->loadMoreMessages(20, [&](bool m) { more = m; });
        ASSERT_TRUE(settle([&] { return more.has_value(); }));
        // Both directions in one comparison: for 小桃 the note must be found (true == true), for 阿妹
        // it must be absent (false == false).
        EXPECT_EQ(texts(c).contains(note), account == kXiaotao) << account.toStdString();
    }
}

TEST_F(MessagingRoad, AMultiChatTribeCarriesAMessageToEveryMember) {
    auto amei = signedIn(kAmei);
    auto xiaotao = signedIn(kXiaotao);
    auto yehang = signedIn(kYehang);
    // The receivers are signed in before this send, so it is delivered to open connections rather
    // than kept for later.
    ASSERT_EQ(
        amei->send(amei->withTribe(QStringLiteral("1002")), IMMessageBody::makeText(QStringLiteral("开饭啦"))).code, 0);
    for (KitClient *member : {xiaotao.get(), yehang.get()}) {
        const IMConversationPtr c = member->kit().conversationService().fetchConversation(QStringLiteral("tribe:1002"));
        ASSERT_TRUE(settle([&] { return c && texts(c).contains(QStringLiteral("开饭啦")); }));
        // The author is the member who wrote, not the tribe, although the conversation belongs to
        // the tribe.
        EXPECT_EQ(lastOf(c)->author.personId, kAmei);
    }
    // 西湖边的风 is no member: the service refuses the frame.
    auto xihu = signedIn(kXihu);
    const rx::Error refused =
        xihu->send(xihu->withTribe(QStringLiteral("1002")), IMMessageBody::makeText(QStringLiteral("我也来")));
    EXPECT_EQ(refused.code, server::MessagingService::kForbidden);
    // The refused message stays in the sender's conversation, marked as failed, so the user can
    // see that it did not go out.
    EXPECT_EQ(lastOf(xihu->withTribe(QStringLiteral("1002")))->status, IMMessage::Status::Failed);
}

TEST_F(MessagingRoad, AMemberWhoBlocksATribeGetsNothingOfItAndTheOthersStillDo) {
    auto amei = signedIn(kAmei);
    auto xiaotao = signedIn(kXiaotao);
    auto yehang = signedIn(kYehang);
    ASSERT_EQ(yehang
                  ->wait([&](auto done) {
                      // Here 0 turns the tribe's messages off. The answer is awaited before 阿妹
                      // writes; otherwise the message could overtake the setting.
                      yehang->kit().settingService().setTribeReceiveSetting(QStringLiteral("1002"), 0, done);
                  })
                  .code,
              0);
    EXPECT_EQ(yehang->kit().settingService().tribeReceiveSetting(QStringLiteral("1002")), 0);
    ASSERT_EQ(
        amei->send(amei->withTribe(QStringLiteral("1002")), IMMessageBody::makeText(QStringLiteral("谁来打麻将"))).code,
        0);
    const IMConversationPtr heard =
        xiaotao->kit().conversationService().fetchConversation(QStringLiteral("tribe:1002"));
    // Shows that the service did hand the message round. Without it, the missing message on the
    // blocking member's side could just mean that nothing was sent.
    ASSERT_TRUE(settle([&] { return heard && texts(heard).contains(QStringLiteral("谁来打麻将")); }));
    // The service answers a connection's frames in order: after a ping, anything for
    // 珠江夜航 would be here.
    ASSERT_EQ(yehang
                  ->wait([&](auto done) {
                      yehang->kit().request(QStringLiteral("ping"), {},
                                            [done](const QJsonObject &, const rx::Error &e) { done(e); });
                  })
                  .code,
              0);
    test::processEvents();
    const IMConversationPtr blocked =
        yehang->kit().conversationService().fetchConversation(QStringLiteral("tribe:1002"));
    // A missing conversation and one without the text both count as not received, hence the null
    // check inside the negation.
    EXPECT_FALSE(blocked && texts(blocked).contains(QStringLiteral("谁来打麻将")));
}

// One row of the table below: an act on the tribe, the event another member must hear of it, and
// what it leaves the member with. The act gets both clients, as the owner performs some rows and
// the member others.
struct TribeAct {
    std::string name;
    IMTribeEvent event;
    // Who acts on tribe 1001 (owner 小桃, manager 阿妹, member 西湖边的风).
    std::function<rx::Error(KitClient &owner, KitClient &member)> act;
    // Whether 西湖边的风 still has the tribe afterwards; when false, the test also tries to write to
    // it.
    bool memberStays;
};

// Adds the table row to the messaging fixture, so each row runs against a server and accounts set
// up afresh.
class TribeActsReachTheOthers : public MessagingRoad, public ::testing::WithParamInterface<TribeAct> {};

TEST_P(TribeActsReachTheOthers, EveryOtherMemberHearsIt) {
    const TribeAct &row = GetParam();
    auto owner = signedIn(kXiaotao);
    auto manager = signedIn(kAmei);
    auto member = signedIn(kXihu);
    QList<QVariantMap> heard;
    // Registered before the act, since an event that came earlier would be missed. The manager
    // listens because in these rows it is neither the one who acts nor the one acted on.
    manager->kit().tribeService().eventHandlers(row.event).add(QStringLiteral("t"), 1,
                                                               [&](const QVariantMap &info) { heard << info; });
    ASSERT_EQ(row.act(*owner, *member).code, 0);
    ASSERT_TRUE(settle([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard.first().value(QStringLiteral("tribeId")).toString(), QStringLiteral("1001"));
    // The member's phone learns of the change separately from the manager's, so this is waited
    // for. For "Rename" the tribe is there from the start and the condition holds at once; for the
    // other rows it holds when the tribe has gone.
    ASSERT_TRUE(settle(
        [&] { return member->kit().tribeService().tribeById(QStringLiteral("1001")).has_value() == row.memberStays; }));
    // A frame on a tribe the account left is refused.
    if (!row.memberStays) {
        // The member's kit still makes a conversation for the tribe's id, so the refusal has to
        // come from the service.
        const rx::Error e =
            member->send(member->withTribe(QStringLiteral("1001")), IMMessageBody::makeText(QStringLiteral("还在吗")));
        EXPECT_EQ(e.code, server::MessagingService::kForbidden);
    }
}

// The acts answer with different arguments while wait takes a callback with just an error: expel
// is wrapped to drop the person, and quit, dissolve and modify take the callback as it is. The
// last lambda turns the row's name into the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Acts, TribeActsReachTheOthers,
    ::testing::Values(TribeAct{"Expel", IMTribeEvent::MemberExpelled,
                               [](KitClient &owner, KitClient &) {
                                   return owner.wait([&](auto done) {
                                       owner.kit().tribeService().expel(
                                           QStringLiteral("1001"), IMPerson(kXihu),
                                           [done](const rx::Error &e, const IMPerson &) { done(e); });
                                   });
                               },
                               false},
                      TribeAct{"Leave", IMTribeEvent::MemberLeft,
                               [](KitClient &, KitClient &member) {
                                   return member.wait([&](auto done) {
                                       member.kit().tribeService().quit(QStringLiteral("1001"), done);
                                   });
                               },
                               false},
                      TribeAct{"Dissolve", IMTribeEvent::Dissolved,
                               [](KitClient &owner, KitClient &) {
                                   return owner.wait([&](auto done) {
                                       owner.kit().tribeService().dissolve(QStringLiteral("1001"), done);
                                   });
                               },
                               false},
                      TribeAct{"Rename", IMTribeEvent::InfoUpdated,
                               [](KitClient &owner, KitClient &) {
                                   return owner.wait([&](auto done) {
                                       owner.kit().tribeService().modify(
                                           QStringLiteral("1001"), QStringLiteral("山城老乡会"), std::nullopt, done);
                                   });
                               },
                               true}),
    [](const auto &info) { return info.param.name; });

TEST_F(MessagingRoad, AMultiChatGoesOnUnderItsEarliestMemberWhenTheOwnerLeaves) {
    // 周末火锅局 (1002): 阿妹 owns it, 小桃 joined before 珠江夜航.
    auto amei = signedIn(kAmei);
    auto xiaotao = signedIn(kXiaotao);
    auto yehang = signedIn(kYehang);
    // One list for four events, each entry tagged with its kind, so the order between different
    // kinds can be checked.
    QList<std::pair<IMTribeEvent, QVariantMap>> heard;
    for (auto e :
         {IMTribeEvent::MemberLeft, IMTribeEvent::RoleChanged, IMTribeEvent::MemberExpelled, IMTribeEvent::Dissolved})
        xiaotao->kit().tribeService().eventHandlers(e).add(
            QStringLiteral("t"), 1, [&heard, e](const QVariantMap &info) { heard << std::make_pair(e, info); });
    ASSERT_EQ(amei->wait([&](auto done) { amei->kit().tribeService().quit(QStringLiteral("1002"), done); }).code, 0);
    // Quitting brings two events, the departure and then the new role. Both are awaited before the
    // entries are read by index.
    ASSERT_TRUE(settle([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard[0].first, IMTribeEvent::MemberLeft);
    EXPECT_EQ(heard[0].second.value(QStringLiteral("person")).toString(), kAmei);
    EXPECT_EQ(heard[1].first, IMTribeEvent::RoleChanged);
    EXPECT_EQ(heard[1].second.value(QStringLiteral("person")).toString(), kXiaotao);
    // Role 1 is the owner. 小桃 joined before 珠江夜航 and so inherits the tribe.
    EXPECT_EQ(heard[1].second.value(QStringLiteral("role")).toInt(), 1);

    // The new owner's rights are the owner's: it expels, then dissolves what is left.
    ASSERT_EQ(xiaotao
                  ->wait([&](auto done) {
                      xiaotao->kit().tribeService().expel(QStringLiteral("1002"), IMPerson(kYehang),
                                                          [done](const rx::Error &e, const IMPerson &) { done(e); });
                  })
                  .code,
              0);
    // The expelled member's own kit is asked, since the answer to the expel request goes to the
    // owner and says nothing about the member's phone.
    ASSERT_TRUE(settle([&] { return !yehang->kit().tribeService().tribeById(QStringLiteral("1002")).has_value(); }))
        << "the expelled member's phone lets the tribe go";
    ASSERT_EQ(
        xiaotao->wait([&](auto done) { xiaotao->kit().tribeService().dissolve(QStringLiteral("1002"), done); }).code,
        0);
    // Looks at the last event rather than at a count, because the expulsion is reported in
    // between.
    ASSERT_TRUE(settle([&] { return !heard.isEmpty() && heard.last().first == IMTribeEvent::Dissolved; }));
    const rx::Error gone =
        amei->send(amei->withTribe(QStringLiteral("1002")), IMMessageBody::makeText(QStringLiteral("还在吗")));
    // 阿妹 left and the tribe has since been dissolved; writing to its old id is refused like any
    // outsider's message.
    EXPECT_EQ(gone.code, server::MessagingService::kForbidden);
}

// One row of the rights table: who signs in, what they try on the tribe service, and the code the
// service must answer, 0 where the act is allowed.
struct Right {
    std::string name;
    QString who;
    // The act is handed its callback rather than waiting itself, so one test body can wait for all
    // rows alike.
    std::function<void(IMTribeService &, std::function<void(const rx::Error &)>)> act;
    int code;
};

// A fixture of its own, so that these rows form a suite apart from the tribe acts above, which
// have another row type.
class TribeRights : public MessagingRoad, public ::testing::WithParamInterface<Right> {};

TEST_P(TribeRights, OnlyTheOwnerExpelsSetsRolesAndDissolves) {
    const Right &row = GetParam();
    auto client = signedIn(row.who);
    // One client is enough: the rule shows in the code of the answer, and no other account has to
    // be watched.
    const rx::Error e = client->wait([&](auto done) { row.act(client->kit().tribeService(), done); });
    EXPECT_EQ(e.code, row.code) << e.message.toStdString();
}

// Tribe 1001 is an ordinary tribe (owner 小桃, manager 阿妹, member 西湖边的风) and 1002 a multi-chat owned
// by 阿妹. The same act often appears for both, since the two kinds follow different rules; keep the
// pairs together when changing one.
INSTANTIATE_TEST_SUITE_P(
    Rules, TribeRights,
    ::testing::Values(Right{"ManagerCannotExpel", kAmei,
                            [](IMTribeService &t, auto done) {
                                // A manager ranks above a plain member, yet expelling one is still
                                // refused: this right belongs to the owner.
                                t.expel(QStringLiteral("1001"), IMPerson(kXihu),
                                        [done](const rx::Error &e, const IMPerson &) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      Right{"ManagerCannotDissolve", kAmei,
                            [](IMTribeService &t, auto done) { t.dissolve(QStringLiteral("1001"), done); },
                            server::MessagingService::kForbidden},
                      Right{"MemberCannotSetRoles", kXihu,
                            [](IMTribeService &t, auto done) {
                                t.setRole(QStringLiteral("1001"), IMPerson(kAmei), 3,
                                          [done](const rx::Error &e, const IMPerson &, int) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      Right{"OwnerSetsARole", kXiaotao,
                            [](IMTribeService &t, auto done) {
                                // The allowed counterpart of the row above: the same request
                                // succeeds when the owner makes it, so the refusal there is about
                                // who asks.
                                t.setRole(QStringLiteral("1001"), IMPerson(kXihu), 2,
                                          [done](const rx::Error &e, const IMPerson &, int) { done(e); });
                            },
                            0},
                      Right{"NoRolesInAMultiChat", kAmei,
                            [](IMTribeService &t, auto done) {
                                // 阿妹 owns this multi-chat, so the refusal cannot come from a lack
                                // of rank; a multi-chat has no roles to set.
                                t.setRole(QStringLiteral("1002"), IMPerson(kXiaotao), 2,
                                          [done](const rx::Error &e, const IMPerson &, int) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      Right{"OwnerOfAnOrdinaryTribeCannotQuit", kXiaotao,
                            [](IMTribeService &t, auto done) { t.quit(QStringLiteral("1001"), done); },
                            server::MessagingService::kForbidden},
                      Right{"MemberCannotInviteToAnOrdinaryTribe", kXihu,
                            [](IMTribeService &t, auto done) {
                                // Inviting to an ordinary tribe is refused to a plain member,
                                // while the last row shows a plain member doing it in a
                                // multi-chat.
                                t.invite(QStringLiteral("1001"), {IMPerson(kYehang)},
                                         [done](const rx::Error &e, const QList<IMPerson> &) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      // 西湖边的风 is no member of the multi-chat 1002.
                      Right{"OutsiderCannotListMembers", kXihu,
                            [](IMTribeService &t, auto done) {
                                // Reading is guarded like writing: the member list of a tribe is
                                // not given to an account outside it.
                                t.requestMembers(QStringLiteral("1002"),
                                                 [done](const rx::Error &e, const QList<IMTribeMember> &) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      Right{"OutsiderCannotRename", kXihu,
                            [](IMTribeService &t, auto done) {
                                t.modify(QStringLiteral("1002"), QStringLiteral("我的群"), std::nullopt, done);
                            },
                            server::MessagingService::kForbidden},
                      Right{"OutsiderCannotInvite", kXihu,
                            [](IMTribeService &t, auto done) {
                                // The person invited already belongs to 1002; the code expected is
                                // the one for the caller's missing membership.
                                t.invite(QStringLiteral("1002"), {IMPerson(kAmei)},
                                         [done](const rx::Error &e, const QList<IMPerson> &) { done(e); });
                            },
                            server::MessagingService::kForbidden},
                      Right{"AnyMemberInvitesToAMultiChat", kXiaotao,
                            [](IMTribeService &t, auto done) {
                                // 小桃 is a member here and not the owner, which is the point of the
                                // row.
                                t.invite(QStringLiteral("1002"), {IMPerson(kXihu)},
                                         [done](const rx::Error &e, const QList<IMPerson> &) { done(e); });
                            },
                            0}),
    [](const auto &info) { return info.param.name; });

TEST_F(MessagingRoad, AnInvitationToAnOrdinaryTribeWaitsAsAStatusThreeNoticeUntilAccepted) {
    auto owner = signedIn(kXiaotao);
    auto invitee = signedIn(kYehang);
    const rx::Error e = owner->wait([&](auto done) {
        // A code of 0 means that the service took the invitation, not that the person joined; the
        // checks below tell the two apart.
        owner->kit().tribeService().invite(QStringLiteral("1001"), {IMPerson(kYehang)},
                                           [done](const rx::Error &err, const QList<IMPerson> &) { done(err); });
    });
    ASSERT_EQ(e.code, 0);
    const IMConversationPtr notices = invitee->kit().tribeService().tribeSystemConversation();
    // Status 3 marks an invitation that still waits for an answer. The count is checked first
    // because lastOf gives null for an empty conversation.
    ASSERT_TRUE(settle([&] { return notices->count() > 0 && lastOf(notices)->body.status == 3; }));
    // Until the invitee answers, the tribe must not be in their list.
    EXPECT_FALSE(invitee->kit().tribeService().tribeById(QStringLiteral("1001")));
    const IMMessagePtr invitation = lastOf(notices);
    EXPECT_EQ(invitation->body.info.value(QStringLiteral("tribeName")).toString(), QStringLiteral("山城老乡群"));
    EXPECT_TRUE(invitation->body.text.contains(kXiaotao)) << "the description names the inviter by id";
    ASSERT_EQ(
        invitee->wait([&](auto done) { invitee->kit().tribeService().processSystemMessage(invitation->body, 1, done); })
            .code,
        0);
    // The notice is updated in place from 3 to 1, so the page shows it as answered instead of
    // offering it again.
    EXPECT_EQ(lastOf(notices)->body.status, 1);
    // The answer to the request and the arrival of the tribe are separate, so the tribe is waited
    // for.
    ASSERT_TRUE(settle([&] { return invitee->kit().tribeService().tribeById(QStringLiteral("1001")).has_value(); }));
}

TEST_F(MessagingRoad, TheConversationListCallsTheSeededInviterByNickname) {
    // The program makes its list at start, before the kit signs in.
    auto client = std::make_unique<KitClient>();
    // The list and the client share one kit, so what the sign-in brings reaches a list that
    // already exists.
    IMConversationListViewController list(client->sharedKit());
    // Asking for the view makes the list build it now, ahead of the sign-in, which is the order
    // under test.
    list.view();
    ASSERT_EQ(client->signIn(kXiaotao, passwordOf(kXiaotao)).code, 0);
    const IMConversationPtr notices = client->kit().tribeService().tribeSystemConversation();
    ASSERT_TRUE(settle([&] { return notices->count() > 0; }));
    // The service's description names the inviter by account id, as the invitation test above
    // checks; the list has to put the nickname in its place.
    const QString named = QStringLiteral("珠江夜航邀请你加入群“珠江夜航群”");
    // The nickname may come later than the notice, so the preview is polled until it reads as
    // expected, and printed if it does not.
    EXPECT_TRUE(settle([&] { return list.previewFor(notices) == named; })) << list.previewFor(notices).toStdString();
}

// One row: a tribe that 小桃 may invite people into and a person outside it. The black list is then
// the one reason left for a refusal.
struct BlockedInvitation {
    std::string name;
    QString tribe;   // 小桃 invites into it
    QString invitee; // who has 小桃 on the black list
};

// Runs the same check for an ordinary tribe, where an invitation waits for an answer, and for a
// multi-chat, where the invitee would become a member at once.
class BlockedInvitations : public MessagingRoad, public ::testing::WithParamInterface<BlockedInvitation> {};

TEST_P(BlockedInvitations, AnInviterOnTheInviteesBlackListIsRefusedAndNeverReachesThem) {
    const BlockedInvitation &row = GetParam();
    auto inviter = signedIn(kXiaotao);
    auto invitee = signedIn(row.invitee);
    // Waits for the service to take the black list entry; an invitation sent earlier would still
    // go through.
    ASSERT_EQ(invitee->wait([&](auto done) { invitee->kit().contactService().addBlackContact(kXiaotao, done); }).code,
              0);
    const IMConversationPtr notices = invitee->kit().tribeService().tribeSystemConversation();
    // The seed may have left notices with this account, so the check below compares with this
    // count and not with 0.
    const int before = notices->count();
    const rx::Error e = inviter->wait([&](auto done) {
        inviter->kit().tribeService().invite(row.tribe, {IMPerson(row.invitee)},
                                             [done](const rx::Error &err, const QList<IMPerson> &) { done(err); });
    });
    // A black list refusal has a code of its own, different from the kForbidden of a missing
    // right, so a page can tell the two apart.
    EXPECT_EQ(e.code, kIMErrorRejected) << "the inviter is told it was refused";
    EXPECT_FALSE(e.message.isEmpty()) << "with a reason to show";
    // One round trip of the invitee's own: whatever the service sent it before has arrived.
    std::optional<rx::Error> listed;
    invitee->kit().tribeService().requestAllTribes([&](const rx::Error &err, const QList<IMTribe> &) { listed = err; });
    ASSERT_TRUE(settle([&] { return listed.has_value(); }));
    EXPECT_EQ(notices->count(), before) << "no invitation";
    EXPECT_FALSE(invitee->kit().tribeService().tribeById(row.tribe)) << "not made a member";
}

// 小桃 owns 1001 and is a member of the multi-chat 1002. Other tests show that the same invitations
// succeed without the black list.
INSTANTIATE_TEST_SUITE_P(Tribes, BlockedInvitations,
                         ::testing::Values(BlockedInvitation{"Ordinary", QStringLiteral("1001"), kYehang},
                                           BlockedInvitation{"MultiChat", QStringLiteral("1002"), kXihu}),
                         [](const auto &info) { return info.param.name; });

// The kit hands the service's words on with a refused request, for the page to show.
TEST_F(MessagingRoad, AFriendRequestToSomeoneWhoBlackListedTheSenderIsRefusedWithTheReason) {
    auto yehang = signedIn(kYehang);
    auto xihu = signedIn(kXihu);
    // The entry must be with the service before the request goes out, hence the wait.
    ASSERT_EQ(xihu->wait([&](auto done) { xihu->kit().contactService().addBlackContact(kYehang, done); }).code, 0);
    std::optional<int> result;
    QString reason;
    // This form of the callback also gets the service's message; the friendship tests use the form
    // with the result alone.
    yehang->kit().contactService().addContact(kXihu, QString(), [&](int r, const QString &message) {
        result = r;
        reason = message;
    });
    ASSERT_TRUE(settle([&] { return result.has_value(); }));
    // The result tells just that the request failed; the reason travels beside it as text.
    EXPECT_EQ(*result, IMContactService::kAddContactFailed);
    EXPECT_EQ(reason, QStringLiteral("对方拒绝了你的好友申请"));
}

TEST_F(MessagingRoad, AnAnsweredRequestMakesBothFriends) {
    auto yehang = signedIn(kYehang);
    auto xihu = signedIn(kXihu);
    // Guards the starting point: if the seed made these two friends, the final check would prove
    // nothing.
    ASSERT_FALSE(xihu->kit().contactService().isFriend(kYehang));
    std::optional<int> result;
    yehang->kit().contactService().addContact(kXihu, QStringLiteral("我是珠江夜航"), [&](int r) { result = r; });
    ASSERT_TRUE(settle([&] { return result.has_value(); }));
    // The request was sent, which is not yet a friendship; that takes the other side's answer.
    EXPECT_EQ(*result, IMContactService::kAddContactSent);
    const IMConversationPtr requests = xihu->kit().contactService().contactSystemConversation();
    // The sender is checked as well as the count, so that another request in the list is not taken
    // for this one.
    ASSERT_TRUE(settle([&] { return requests->count() > 0 && requests->objectAt(0)->author.personId == kYehang; }));
    // A friend request starts at 0 and becomes 2 when accepted. Tribe invitations use other
    // numbers, 3 while waiting and 1 once accepted, so the two kinds of notice must not share a
    // check.
    EXPECT_EQ(requests->objectAt(0)->body.status, 0);
    EXPECT_EQ(requests->objectAt(0)->body.text, QStringLiteral("我是珠江夜航"));

    ASSERT_EQ(xihu->wait([&](auto done) {
                      xihu->kit().contactService().answerRequest(IMPerson(kYehang), true, QString(), done);
                  })
                  .code,
              0);
    EXPECT_EQ(requests->objectAt(0)->body.status, 2);
    // Both kits are asked, since the friendship has to reach the one who asked as well as the one
    // who answered.
    ASSERT_TRUE(settle([&] {
        return xihu->kit().contactService().isFriend(kYehang) && yehang->kit().contactService().isFriend(kXihu);
    }));
}

TEST_F(MessagingRoad, ABlackListedSenderNoLongerReachesTheLister) {
    auto xiaotao = signedIn(kXiaotao);
    auto amei = signedIn(kAmei);
    // The list is kept by the service, so the entry has to be answered before the message below is
    // sent.
    ASSERT_EQ(amei->wait([&](auto done) { amei->kit().contactService().addBlackContact(kXiaotao, done); }).code, 0);
    EXPECT_TRUE(amei->kit().contactService().isBlackContact(kXiaotao));
    const rx::Error e = xiaotao->send(xiaotao->withPerson(kAmei), IMMessageBody::makeText(QStringLiteral("还生气吗")));
    // The sender is told of the refusal rather than seeing the message as sent.
    EXPECT_EQ(e.code, kIMErrorRejected);
    test::processEvents();
    const IMConversationPtr theirs =
        amei->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // The conversation may be missing altogether, which also counts as not reached.
    EXPECT_FALSE(theirs && texts(theirs).contains(QStringLiteral("还生气吗")));
    std::optional<QList<IMPerson>> listed;
    amei->kit().contactService().fetchBlackList([&](const rx::Error &, const QList<IMPerson> &p) { listed = p; });
    ASSERT_TRUE(settle([&] { return listed.has_value(); }));
    // Exactly one entry, so the account starts with an empty black list and the request above
    // added a single row.
    EXPECT_EQ(listed->size(), 1);

    // Taken off the list, the sender reaches them again.
    ASSERT_EQ(amei->wait([&](auto done) { amei->kit().contactService().removeBlackContact(kXiaotao, done); }).code, 0);
    EXPECT_EQ(xiaotao->send(xiaotao->withPerson(kAmei), IMMessageBody::makeText(QStringLiteral("好啦"))).code, 0);
}

TEST_F(MessagingRoad, FriendsSeeEachOtherComeAndGo) {
    auto xiaotao = signedIn(kXiaotao);
    // The starting point: 阿妹 has not signed in yet, so the later change to online is caused by her
    // sign-in.
    EXPECT_FALSE(xiaotao->kit().contactService().isOnline(kAmei));
    auto amei = signedIn(kAmei);
    ASSERT_TRUE(settle([&] { return xiaotao->kit().contactService().isOnline(kAmei); }));
    // Needs no wait, because signedIn returns after the start-up answers, the friend list among
    // them.
    EXPECT_TRUE(amei->kit().contactService().isOnline(kXiaotao)) << "the friend list tells who is there";
    amei->signOut();
    ASSERT_TRUE(settle([&] { return !xiaotao->kit().contactService().isOnline(kAmei); }))
        << "signing out is going away";
    // Back online through a new client, so that the next step has a live connection to drop.
    auto again = signedIn(kAmei);
    ASSERT_TRUE(settle([&] { return xiaotao->kit().contactService().isOnline(kAmei); }));
    // Cuts the connection on the service's side, without a sign-out from the client: the friends
    // must be told in this case too.
    server().stateForTesting().area<server::MessagingService>().dropConnections(kAmei);
    ASSERT_TRUE(settle([&] { return !xiaotao->kit().contactService().isOnline(kAmei); }))
        << "so is a dropped connection";
}

TEST_F(MessagingRoad, AWrongMessagingPasswordIsRefusedAndNothingIsServedBeforeTheSignIn) {
    // Made by hand, because signedIn looks up the right password and expects success.
    KitClient client;
    const rx::Error wrong = client.signIn(kXiaotao, QStringLiteral("taozi2026"));
    EXPECT_EQ(wrong.code, server::MessagingService::kWrongPassword);
    EXPECT_FALSE(client.kit().isSignedIn());
    // The last status is the one that counts for the user; statuses passed through on the way are
    // not checked.
    EXPECT_EQ(client.statuses.last(), kIMStatusNoConnection);
    // Without a sign-in every request ends in an error rather than waiting.
    std::optional<rx::Error> answer;
    // This request is made while signed out, and the wait below shows that its callback is still
    // called.
    client.kit().tribeService().requestAllTribes([&](const rx::Error &e, const QList<IMTribe> &) { answer = e; });
    ASSERT_TRUE(settle([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->code, kIMErrorNotSignedIn);
}

// Where nothing answers: a port that refuses, or one that takes the connection and
// never speaks.
class UnreachableService : public MessagingRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreachableService, ASignInEndsInAnErrorAndReportsNoConnection) {
    const bool silent = GetParam();
    QTcpServer listener;
    // No port is named, so the system picks a free one and parallel runs do not collide.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    // Read before the listener may be closed, since a closed server no longer reports its port.
    const quint16 port = listener.serverPort();
    // Closing leaves a port on which nothing listens, so connecting is refused. In the silent case
    // the listener stays open: the TCP connection is made, but no WebSocket reply follows.
    if (!silent)
        listener.close();
    platform::Settings::instance().setOverride(QStringLiteral("messaging/address"),
                                               QStringLiteral("ws://127.0.0.1:%1/im/").arg(port));
    KitClient client;
    std::optional<rx::Error> answer;
    client.kit().loginService().setLoginInfoProvider([this] {
        return IMLoginInfo{true, kXiaotao, passwordOf(kXiaotao), {}, {}};
    });
    // Started without KitClient::signIn, which would wait for the answer right here; in the silent
    // case the answer comes just after the clock has been moved on below.
    client.kit().loginService().asyncLogin([&](const rx::Error &e) { answer = e; });
    if (silent) {
        // Makes sure the client has really connected before time is moved, so that what runs out
        // is the wait for a reply and not the connecting.
        ASSERT_TRUE(settle([&] { return listener.hasPendingConnections(); }));
        test::processEvents();
        EXPECT_FALSE(answer.has_value());
        // Moves the clock by the request's time limit, so the test does not have to sit it out.
        advance(IMWebSocketChannel::kRequestTimeoutMs);
    }
    ASSERT_TRUE(settle([&] { return answer.has_value(); }));
    // Both cases end in the same error, so a caller needs no separate handling for a refused and
    // for a silent service.
    EXPECT_EQ(answer->code, kIMErrorCutOff);
    EXPECT_FALSE(client.kit().isSignedIn());
    EXPECT_EQ(client.statuses.last(), kIMStatusNoConnection);
}

INSTANTIATE_TEST_SUITE_P(Ports, UnreachableService, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Silent" : "Refusing"); });

TEST_F(MessagingRoad, ADroppedConnectionReportsNoConnectionAndCutsOffWhatWaits) {
    auto xiaotao = signedIn(kXiaotao);
    // Drops what the first sign-in recorded; otherwise an old entry could satisfy the wait below
    // before the connection is cut.
    xiaotao->statuses.clear();
    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(settle([&] { return xiaotao->statuses.contains(kIMStatusNoConnection); }));
    EXPECT_FALSE(xiaotao->kit().isSignedIn());
    // What the phone keeps stays in view.
    EXPECT_TRUE(xiaotao->kit().contactService().isFriend(kAmei));
    // After the cut a send ends at once in an error, instead of waiting for a connection.
    EXPECT_EQ(xiaotao->send(xiaotao->withPerson(kAmei), IMMessageBody::makeText(QStringLiteral("在吗"))).code,
              kIMErrorNotSignedIn);
    // The same client signs in again, which shows that the kit is usable after a cut and needs no
    // replacement.
    EXPECT_EQ(xiaotao->signIn(kXiaotao, passwordOf(kXiaotao)).code, 0);
    EXPECT_EQ(xiaotao->statuses.last(), kIMStatusLoginCompleted);
}

// Waits until the kit's start-up answers after a sign-in are in: the service answers a
// connection's frames in order.
void settleSignIn(KitClient &client) {
    client.wait([&](auto done) {
        client.kit().request(QStringLiteral("ping"), {}, [done](const QJsonObject &, const rx::Error &e) { done(e); });
    });
    // The ping's answer may have queued further events, so these run before the caller looks at
    // the result.
    test::processEvents();
}

TEST_F(MessagingRoad, AConversationReadOfflineStaysReadAfterReconnectingAndWhatCameMeanwhileStillCounts) {
    auto xiaotao = signedIn(kXiaotao);
    IMConversationService &conversations = xiaotao->kit().conversationService();
    const IMConversationPtr amei = conversations.fetchConversation(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(amei);
    // The seed's one unread message. The arithmetic further down starts from this 1.
    ASSERT_EQ(amei->unreadCount(), 1);
    // Taken while still online and before anything is read.
    const int before = conversations.totalUnreadCount();

    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(settle([&] { return xiaotao->statuses.contains(kIMStatusNoConnection); }));
    // Takes effect on the phone at once, though the service cannot be told yet.
    amei->markAsRead();
    EXPECT_EQ(amei->unreadCount(), 0);
    // While the phone is away the friend writes again: that message is new to the reader.
    auto sender = signedIn(kAmei);
    ASSERT_EQ(sender->send(sender->withPerson(kXiaotao), IMMessageBody::makeText(QStringLiteral("还在吗"))).code, 0);

    // Signing in again has to do two things that pull against each other: carry the offline read
    // mark to the service and take in the message that came meanwhile.
    ASSERT_EQ(xiaotao->signIn(kXiaotao, passwordOf(kXiaotao)).code, 0);
    settleSignIn(*xiaotao);
    ASSERT_TRUE(settle([&] { return amei->latestContent() == QStringLiteral("还在吗"); }));
    test::processEvents();
    // 1 unread, less 1 read offline, plus 1 new gives 1. If the mark were lost the count would be
    // 2; if it also covered the new message, 0.
    EXPECT_EQ(amei->unreadCount(), 1) << "the message read offline stays read; the one that came meanwhile counts";
    // The same sum over all conversations: 4 less 1 plus 1 is 4 again.
    EXPECT_EQ(conversations.totalUnreadCount(), before);

    // The service took the mark: a program with a data folder of its own counts the same.
    platform::Paths::setRootForTesting(dataRoot() + QStringLiteral("/second"));
    auto other = signedIn(kXiaotao);
    const IMConversationPtr fresh =
        other->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->unreadCount(), 1);
}

TEST_F(MessagingRoad, ReadMarksMadeOfflineOutliveTheProgramUntilTheServiceHasThem) {
    {
        auto xiaotao = signedIn(kXiaotao);
        const IMConversationPtr amei =
            xiaotao->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kAmei);
        const IMConversationPtr notices = xiaotao->kit().tribeService().tribeSystemConversation();
        ASSERT_TRUE(amei);
        ASSERT_EQ(amei->unreadCount(), 1);
        ASSERT_GT(notices->unreadCount(), 0) << "the seed's invitation waits";
        server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
        ASSERT_TRUE(settle([&] { return xiaotao->statuses.contains(kIMStatusNoConnection); }));
        // Both marks are made with the connection down, so they can outlive this client just by
        // being stored on the phone.
        amei->markAsRead();
        notices->markAsRead();
    } // the program ends offline

    // The data folder is the same as before; that is where the new client finds the marks that the
    // service never got.
    auto again = signedIn(kXiaotao);
    const IMConversationPtr amei = again->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(amei);
    EXPECT_EQ(amei->unreadCount(), 0);
    EXPECT_EQ(again->kit().tribeService().tribeSystemConversation()->unreadCount(), 0)
        << "an invitation the user saw is not new again";
    // The seed's 4 less the one read message from 阿妹 leaves 3. The notice that was read takes
    // nothing off, so the tribe notices are not part of this total.
    EXPECT_EQ(again->kit().conversationService().totalUnreadCount(), 3);
}

// A call of the community host for the account of that phone.
QJsonObject communityCall(const QString &host, const QString &token, const QString &route,
                          const QList<std::pair<QString, QString>> &params) {
    // Lives for this one call, so the function has to wait for the reply before it returns.
    QNetworkAccessManager nam;
    QUrl url(host + route);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), token);
    for (const auto &[key, value] : params)
        query.addQueryItem(key, value);
    url.setQuery(query);
    QNetworkReply *reply = nam.get(QNetworkRequest(url));
    test::waitUntil([&] { return reply->isFinished(); });
    // A body that is not a JSON object gives an empty one; its missing "code" then reads as 0, and
    // the callers' check for 10000 fails instead of the parsing.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

// The phone contacts that the service knows of the signed-in caller.
QJsonArray phoneFriends(const QString &host, const QString &token, const QString &memberIds) {
    const QJsonObject answer =
        communityCall(host, token, QStringLiteral("im/user/getfriends"), {{QStringLiteral("memberIds"), memberIds}});
    // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(answer.value(QStringLiteral("code")).toInt(), 10000);
    return answer.value(QStringLiteral("resultCode")).toArray();
}

TEST_F(MessagingRoad, PhoneContactsAnswerOtherAccountsOnlyWithTheirFriendship) {
    // Five entries go in and two rows come out: the caller's own number, an unknown number and
    // "abc" are dropped without making the call fail.
    const QJsonArray rows = phoneFriends(communityHost(), server().issueTokenForTesting(QStringLiteral("13800138000")),
                                         QStringLiteral("13800138000,13900139000,15800158000,13000000000,abc"));
    ASSERT_EQ(rows.size(), 2) << "the caller's own phone and unknown numbers give nothing";
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("accountId")).toString(), kAmei);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("nickName")).toString(), QStringLiteral("蓉城阿妹"));
    // "2" goes with 阿妹, who is a friend of the caller, and "1" with 珠江夜航. The status is a string
    // in this answer, not a number.
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("2"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("accountId")).toString(), kYehang);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("1"));
    // The picture comes as a full address, so the page can load it without adding a host.
    EXPECT_TRUE(rows[1].toObject().value(QStringLiteral("pic")).toString().startsWith(QLatin1String("http://")));
}

TEST_F(MessagingRoad, PhoneNumbersAreMatchedByTheirDigitsAsAddressBooksWriteThem) {
    // The first entry reads as 86 followed by the 158 number once spaces, brackets and plus are
    // gone, and still matches, so the country code is set aside. The second is the bare number
    // with spaces.
    const QJsonArray rows = phoneFriends(communityHost(), server().issueTokenForTesting(QStringLiteral("13800138000")),
                                         QStringLiteral("+86 (158) 0015 8000,139 0013 9000,+44 20 7946 0958"));
    ASSERT_EQ(rows.size(), 2) << "a number of another country matches nobody";
    // 阿妹 comes first although her number was sent second, so the rows do not follow the order of
    // the request.
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("accountId")).toString(), kAmei);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("accountId")).toString(), kYehang);
    // The answer carries the number in its plain form, not as the address book wrote it, so a page
    // has to match rows to contacts by digits.
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("mobile")).toString(), QStringLiteral("15800158000"));
}

TEST_F(MessagingRoad, FriendshipsAreOneStoreWithTheFriendsPages) {
    auto yehang = signedIn(kYehang);
    auto amei = signedIn(kAmei);
    std::optional<int> result;
    yehang->kit().contactService().addContact(kAmei, QString(), [&](int r) { result = r; });
    // The request has to be with the service before 阿妹 can answer it.
    ASSERT_TRUE(settle([&] { return result.has_value(); }));
    ASSERT_EQ(amei->wait([&](auto done) {
                      amei->kit().contactService().answerRequest(IMPerson(kYehang), true, QString(), done);
                  })
                  .code,
              0);

    // The friends pages' partner list holds the friendship the messaging service made.
    const auto partnersOf = [this](const QString &phone) {
        QStringList accounts;
        const QJsonObject answer = communityCall(
            communityHost(), server().issueTokenForTesting(phone), QStringLiteral("im/user/partner"),
            {{QStringLiteral("pageNumber"), QStringLiteral("1")}, {QStringLiteral("pageSize"), QStringLiteral("50")}});
        for (const QJsonValue &v : answer.value(QStringLiteral("resultCode")).toArray())
            accounts << v.toObject().value(QStringLiteral("accountId")).toString();
        return accounts;
    };
    // Asked from both sides: the 139 number is 阿妹 and the 158 number 珠江夜航, and each must list the
    // other.
    EXPECT_TRUE(partnersOf(QStringLiteral("13900139000")).contains(kYehang));
    EXPECT_TRUE(partnersOf(QStringLiteral("15800158000")).contains(kAmei));

    // Ended there, the friendship is gone for the messaging service too.
    const QJsonObject ended =
        communityCall(communityHost(), server().issueTokenForTesting(QStringLiteral("15800158000")),
                      QStringLiteral("im/user/delfriend"), {{QStringLiteral("memberId"), kAmei}});
    ASSERT_EQ(ended.value(QStringLiteral("code")).toInt(), 10000) << QJsonDocument(ended).toJson().toStdString();
    // The friendship was ended through the community host, so the kit is told to fetch its friend
    // list again.
    amei->kit().contactService().refresh();
    ASSERT_TRUE(settle([&] { return !amei->kit().contactService().isFriend(kYehang); }));
    // Not being friends does not stop a message; being on the black list does, as the tests above
    // show.
    EXPECT_EQ(amei->send(amei->withPerson(kYehang), IMMessageBody::makeText(QStringLiteral("还在吗"))).code, 0)
        << "strangers may still write to each other";
}

} // namespace
} // namespace messaging_test

namespace messaging_test {
namespace {

// A send the relay holds (frozen): the kit pings the silent line and takes it as cut, the
// message fails with the line, and once signed in again it goes again under its client
// id: it shows once, sent, and arrives once; the answer the frozen relay still holds
// comes to nothing.
class LateAnswers : public MessagingRoad {
protected:
    server::MessagingService &relay() { return server().stateForTesting().area<server::MessagingService>(); }
    // Sends without waiting; the message as the conversation shows it.
    IMMessagePtr startSend(const IMConversationPtr &c, const QString &text) {
        // No callback and no wait. The conversation shows the message as soon as it is sent, so
        // the last one is the message just made, still on its way.
        c->sendMessage(IMMessageBody::makeText(text));
        return lastOf(c);
    }
    // How often the text stands in the conversation with 小桃 on this client's side; 0 when there is
    // no such conversation. A count rather than a yes or no, so that a doubled message is noticed.
    int receivedCount(KitClient &client, const QString &text) {
        const IMConversationPtr got =
            client.kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
        return got ? int(texts(got).count(text)) : 0;
    }
};

TEST_F(LateAnswers, AMessageAFrozenRelayHeldGoesOnceTheLineIsBackAndShowsOnce) {
    auto xiaotao = signedIn(kXiaotao);
    auto amei = signedIn(kAmei);
    // Set after both sign-ins, which need prompt answers. The delay is longer than the limit for a
    // request, so the answer cannot come in time to settle the send.
    relay().setAnswerDelayForTesting(IMWebSocketChannel::kRequestTimeoutMs + 60'000);
    const IMConversationPtr mine = xiaotao->withPerson(kAmei);
    const IMMessagePtr sent = startSend(mine, QStringLiteral("只收一次"));
    ASSERT_TRUE(sent);
    // The starting state: the message is shown, and nothing has been heard of it.
    EXPECT_EQ(sent->status, IMMessage::Status::Sending);
    // The clock moves in two steps: first until the kit grows doubtful of the unanswered send and
    // pings, then until that ping has gone unanswered for its own limit.
    advance(IMWebSocketChannel::kSendProbeMs);
    advance(IMWebSocketChannel::kSendPingTimeoutMs);
    // The test holds the same message object as the conversation, so its status can be watched
    // through this pointer.
    ASSERT_TRUE(settle([&] { return sent->status == IMMessage::Status::Failed; }));
    EXPECT_FALSE(xiaotao->kit().isSignedIn()) << "the silent line is taken as cut";

    // Lifted before the sign-in, whose own answer would otherwise be held back as well.
    relay().setAnswerDelayForTesting(0);
    ASSERT_EQ(xiaotao->signIn(kXiaotao, passwordOf(kXiaotao)).code, 0);
    // The test does not send again: signing in is what makes the kit repeat the failed message,
    // and the same object goes from Failed to Sent.
    ASSERT_TRUE(settle([&] { return sent->status == IMMessage::Status::Sent; }));
    EXPECT_FALSE(sent->messageId.startsWith(QLatin1String("local-"))) << "it takes the service's id";
    settleSignIn(*xiaotao);
    // Both sides are settled before counting, so a second copy on its way to the receiver would
    // have arrived.
    settleSignIn(*amei);
    EXPECT_EQ(receivedCount(*amei, QStringLiteral("只收一次")), 1) << "the resend is the same message";
    // Moves the clock on by another minute and runs the events, then counts on the sender's side,
    // where a late answer could have added a second entry.
    advance(60'000);
    test::processEvents();
    EXPECT_EQ(texts(mine).count(QStringLiteral("只收一次")), 1) << "shown once";
}

} // namespace
} // namespace messaging_test
