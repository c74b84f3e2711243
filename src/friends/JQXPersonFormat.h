#pragma once

#include <QString>

// What the person pages show of the values the service sends.
namespace person_format {

// The account id shown to others: its fourth to seventh characters, those that exist,
// become "*".
QString maskedAccount(const QString &accountId);

struct CreditBadge {
    QString title;
    QString color;
};
// The badge of a credit text, read by its leading digits (0 without any).
CreditBadge creditBadge(const QString &credit);

// The action codes of the profile page's buttons.
enum Action {
    kNone = 0,
    kOpenConversation = 10001,
    kRemoveAndClose = 10002,
    kAddFirst = 10003,
    kBlackList = 20001,
    kRemove = 20002,
    kAddSecond = 20003,
};

struct Button {
    QString title; // empty: hidden
    Action action = kNone;
};
struct Buttons {
    Button first;
    Button second;
};
// The search detail's sex row: 1 "男", 2 "女", anything else empty.
QString sexText(int sex);
// The region row: province, city and country parted by single spaces.
QString regionText(const QString &province, const QString &city, const QString &country);

// The buttons by entry kind ("1" to "4") and whether the person is a friend.
Buttons buttonsFor(const QString &type, bool isfriend);

} // namespace person_format
