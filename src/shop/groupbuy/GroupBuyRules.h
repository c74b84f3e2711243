#pragma once

#include "shop/data/JQXGroupDetailModel.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

// What the group-buy pages work out from the service's texts: the members row's
// geometry, the count-down, a record's words and actions, the group price.
namespace groupbuy {

// A count of the service read as a whole number; anything else (and below 0) is 0.
int count(const QString &text);

// The avatar area: one 52-point line of slots per five places, plus 20.
int membersAreaHeight(int groupNum);
// The members row: the area plus the thanks note ("2") or the note and count-down.
int membersRowHeight(const JQXGroupDetailModel &detail);
// Slot centres in the avatar area, in row order; rows of five, a short last row
// centred under the full ones. `screenWidth` is the main screen's width.
QList<QPointF> slotCentres(int groupNum, qreal screenWidth);

// The group price as the service wrote it, exact to the cent ("9.9" -> "9.90").
QString groupPriceText(const QString &groupPrice);

// The detail's count-down: hours, minutes, seconds.
struct CountDown {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const CountDown &) const = default;
    // "HH", at least two digits.
    static QString field(int value);
};
// Where a count-down of `hourText` hours starts: (h-1):59:59; 00:00:00 for under 1.
CountDown countDownStart(const QString &hourText);
// The time left until the group's end (`endText`, "yyyy-MM-dd HH:mm:ss") at `now`, so a
// page opened again goes on where the last one was; never more than `hourText` hours
// (a phone clock behind the service's), nothing when that is under 1. Without a
// readable end, countDownStart.
CountDown countDownTo(const QString &endText, const QString &hourText, const QDateTime &now);
// One second less, the minutes and hours lending; false (and all zero) when it was at
// 00:00:00 already: the count-down stops.
bool countDownTick(CountDown &value);

// What the detail's header tells a member: the group opened by them or joined, formed,
// or failed; and what it waits for.
struct HeaderWords {
    QString title;
    QString hint;
};
// `myUid` is the logged-in user's id; the leader is the group's "uid", else the first
// record's.
HeaderWords headerWords(const JQXGroupDetailModel &detail, const QString &myUid);
// The record row's word after its time: the first record opened the group, the others
// joined it.
QString recordWord(int row);

// A record of my group-buys: "-1" and "-2" show as "3".
QString shownState(const QString &state);

struct RecordLook {
    QString status;
    QString leftTitle;  // empty: the left button is hidden
    QString rightTitle; // empty: the right button is hidden
    QColor rightColor;
};
// Bounded: "4" shows its words and no buttons, an unknown state nothing at all.
RecordLook recordLook(const QString &shown);

enum class RecordAction { None, Pay, AskCancel, GroupDetail, OrderDetail };
struct RecordStep {
    RecordAction action = RecordAction::None;
    int detailType = 0; // the detail page's type for GroupDetail
};
// What a record's button does, by its shown state and the button's tag (0 left, 1 right).
RecordStep recordStep(const QString &shown, int tag);

} // namespace groupbuy
