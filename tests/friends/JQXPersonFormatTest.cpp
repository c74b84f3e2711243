// What the person pages make of the service's values: masking, the credit badge and
// the buttons by entry kind.
#include "friends/JQXPersonFormat.h"

#include <gtest/gtest.h>

namespace {

using namespace person_format;

// The name becomes the suffix of the generated test's name, so it must be unique within the suite
// and hold only letters, digits or underscores.
struct MaskRow {
    const char *name;
    QString id;
    QString shown;
};
class Masking : public ::testing::TestWithParam<MaskRow> {};
// The mask replaces characters one for one, so the length of the id never changes in these rows.
TEST_P(Masking, HidesOnlyTheFourthToSeventhCharacters) {
    EXPECT_EQ(maskedAccount(GetParam().id), GetParam().shown);
}
// With eleven characters, 13800138000 keeps 138 and 8000 around four stars. Shorter ids lose only
// what they have in the masked range: yunduo1 ends in four stars, abcde in two, and an empty id
// stays empty.
INSTANTIATE_TEST_SUITE_P(Ids, Masking,
                         ::testing::Values(MaskRow{"eleven", "13800138000", "138****8000"},
                                           MaskRow{"seven", "yunduo1", "yun****"}, MaskRow{"five", "abcde", "abc**"},
                                           MaskRow{"empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CreditRow {
    const char *name;
    QString credit;
    QString title;
    QString color;
};
class Credit : public ::testing::TestWithParam<CreditRow> {};
// Title and colour are checked together because each band fixes both.
TEST_P(Credit, BadgeByBand) {
    const CreditBadge b = creditBadge(GetParam().credit);
    EXPECT_EQ(b.title, GetParam().title);
    EXPECT_EQ(b.color, GetParam().color);
}
// Shared by the rows below, so a changed title is edited in one place.
const QString kGood = QStringLiteral("一个好人"), kAstray = QStringLiteral("误入歧途"),
              kPossessed = QStringLiteral("走火入魔"), kHopeless = QStringLiteral("无药可救");
// The rows sit on both sides of each limit: exactly 100 is the top band, 80 to 99 the second, 50
// to 79 the third. Anything else falls to the last band, including 101, an empty string and a
// number too large for 64 bits. Leading digits count, so "85分" is read as 85 and gets the second
// band.
INSTANTIATE_TEST_SUITE_P(
    Values, Credit,
    ::testing::Values(CreditRow{"hundred", "100", kGood, "#09ba07"}, CreditRow{"ninetyNine", "99", kAstray, "#ff9402"},
                      CreditRow{"eighty", "80", kAstray, "#ff9402"},
                      CreditRow{"seventyNine", "79", kPossessed, "#ed604f"},
                      CreditRow{"fifty", "50", kPossessed, "#ed604f"},
                      CreditRow{"fortyNine", "49", kHopeless, "#515151"}, CreditRow{"zero", "0", kHopeless, "#515151"},
                      CreditRow{"hundredOne", "101", kHopeless, "#515151"}, CreditRow{"none", "", kHopeless, "#515151"},
                      CreditRow{"leadingDigits", "85分", kAstray, "#ff9402"},
                      CreditRow{"huge", "100000000000000000000", kHopeless, "#515151"}),
    [](const auto &info) { return std::string(info.param.name); });

// A hidden second button is an empty title paired with kNone; a row must set both.
struct ButtonRow {
    const char *name;
    QString type;
    bool isfriend;
    QString first;
    Action firstAction;
    QString second; // empty: hidden
    Action secondAction;
};
class ButtonsByKind : public ::testing::TestWithParam<ButtonRow> {};
TEST_P(ButtonsByKind, TitlesAndActions) {
    const Buttons b = buttonsFor(GetParam().type, GetParam().isfriend);
    EXPECT_EQ(b.first.title, GetParam().first);
    EXPECT_EQ(b.first.action, GetParam().firstAction);
    EXPECT_EQ(b.second.title, GetParam().second);
    EXPECT_EQ(b.second.action, GetParam().secondAction);
}
// Kind 2 gives the same buttons whether or not the person is a friend, while the other kinds
// depend on it. The same title can carry different actions: "删除好友" is kRemove as the second button
// of kind 2 but kRemoveAndClose as the first of kind 4, and "加为好友" is kAddSecond or kAddFirst
// according to the button it sits on.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonsByKind,
    ::testing::Values(ButtonRow{"postFriend", "1", true, "打个招呼", kOpenConversation, "", kNone},
                      ButtonRow{"postStranger", "1", false, "打个招呼", kOpenConversation, "加为好友", kAddSecond},
                      ButtonRow{"circleFriend", "2", true, "发送消息", kOpenConversation, "删除好友", kRemove},
                      ButtonRow{"circleStranger", "2", false, "发送消息", kOpenConversation, "删除好友", kRemove},
                      ButtonRow{"searchFriend", "3", true, "发送消息", kOpenConversation, "", kNone},
                      ButtonRow{"searchStranger", "3", false, "打个招呼", kOpenConversation, "加为好友", kAddSecond},
                      ButtonRow{"avatarFriend", "4", true, "删除好友", kRemoveAndClose, "", kNone},
                      ButtonRow{"avatarStranger", "4", false, "加为好友", kAddFirst, "拉入黑名单", kBlackList}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
