/*
 * Works out what the group-buy pages show from the service's texts: member slots, countdowns,
 * header words, and the look and next step of a record. The functions keep no state, and only
 * countDownTick changes its argument. For records, shownState folds the raw state first, and
 * recordLook and recordStep both work on its result, so a button's words and its action must be
 * changed together.
 */
#include "shop/groupbuy/GroupBuyRules.h"

#include "core/ui/kit/Design.h"
#include "shop/data/ShopMoney.h"

#include <algorithm>
#include <cmath>

namespace groupbuy {

namespace {
// membersAreaHeight and slotCentres share these two, which keeps the area tall enough for the
// slots placed in it.
constexpr int kPerRow = 5;
constexpr int kPitch = 52;
} // namespace

// Text that is no number, is too large for an int or is not above zero counts as 0; " 12 " gives
// 12.
int count(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

int membersAreaHeight(int groupNum) {
    const int n = std::max(0, groupNum);
    // Rounds up to whole rows: 7 members need 2 rows, so 52 * 2 + 20 = 124; no members leave 20.
    return kPitch * ((n + kPerRow - 1) / kPerRow) + 20;
}

int membersRowHeight(const JQXGroupDetailModel &detail) {
    return membersAreaHeight(count(detail.group.group_num)) + (detail.group.state == QLatin1String("2") ? 45 : 60);
}

QList<QPointF> slotCentres(int groupNum, qreal screenWidth) {
    QList<QPointF> centres;
    const int start = int(screenWidth * 0.5 - 104);
    int left = std::max(0, groupNum);
    for (int row = 0; left > 0; ++row) {
        const int inRow = std::min(left, kPerRow);
        // A short row moves in by 26, half a pitch, for each free slot. At width 375 a full row
        // starts at 83, and a row of two at 83 + 3 * 26 = 161.
        const int rowStart = inRow == kPerRow ? start : int(start + (kPerRow - inRow) * 26);
        for (int k = 0; k < inRow; ++k)
            centres << QPointF(rowStart + kPitch * k, 31 + kPitch * row);
        left -= inRow;
    }
    return centres;
}

QString groupPriceText(const QString &groupPrice) {
    return ShopMoney::yuan(ShopMoney::cents(groupPrice));
}

QString CountDown::field(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

CountDown countDownStart(const QString &hourText) {
    const int h = count(hourText);
    if (h < 1)
        return {};
    // Starts one second below the full time: "24" gives 23:59:59.
    return {h - 1, 59, 59};
}

CountDown countDownTo(const QString &endText, const QString &hourText, const QDateTime &now) {
    const int h = count(hourText);
    if (h < 1)
        return {};
    const QDateTime end = QDateTime::fromString(endText.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!end.isValid())
        return countDownStart(hourText);
    // The clamp gives zero once the end has passed and caps the rest at the group's whole time,
    // even if the device clock is behind. With 3725 seconds left the result is 1:02:05.
    const qint64 left = std::clamp<qint64>(now.secsTo(end), 0, qint64(h) * 3600);
    return {int(left / 3600), int(left / 60 % 60), int(left % 60)};
}

HeaderWords headerWords(const JQXGroupDetailModel &detail, const QString &myUid) {
    const QString state = detail.group.state.trimmed();
    if (state == QLatin1String("2"))
        return {QStringLiteral("拼团成功"), QStringLiteral("人已凑齐，商家将尽快发货")};
    if (state == QLatin1String("-2"))
        return {QStringLiteral("拼团失败"), QStringLiteral("费用将在24小时之内退还到您的零用钱账户里")};
    QString leader = detail.group.uid.trimmed();
    // Without a uid on the group, the first record stands in as the leader; recordWord also treats
    // row 0 as the opener.
    if (leader.isEmpty() && !detail.groupRecordList.isEmpty())
        leader = detail.groupRecordList.first().uid.trimmed();
    // An empty own uid must not match an empty leader, or a user without one would be told they
    // opened the group.
    const bool mine = !myUid.trimmed().isEmpty() && leader == myUid.trimmed();
    return {mine ? QStringLiteral("开团成功") : QStringLiteral("参团成功"), QStringLiteral("快去邀请好友加入吧")};
}

QString recordWord(int row) {
    return row == 0 ? QStringLiteral("开团") : QStringLiteral("参团");
}

// Takes off one second, borrowing from minutes and hours: 1:00:00 becomes 0:59:59. The tick that
// reaches zero still returns true; the next one returns false.
bool countDownTick(CountDown &value) {
    if (value.seconds > 0) {
        --value.seconds;
        return true;
    }
    if (value.minutes > 0) {
        --value.minutes;
        value.seconds = 59;
        return true;
    }
    if (value.hours > 0) {
        --value.hours;
        value.minutes = 59;
        value.seconds = 59;
        return true;
    }
    value = {};
    return false;
}

QString shownState(const QString &state) {
    const QString s = state.trimmed();
    return s == QLatin1String("-1") || s == QLatin1String("-2") ? QStringLiteral("3") : s;
}

// The second and third texts belong to the buttons with tag 0 and tag 1 in recordStep; an empty
// text goes with a button that has no step there.
RecordLook recordLook(const QString &shown) {
    const QColor red = Design::hex("#ed604f");
    const QColor grey = Design::hex("#ababab");
    if (shown == QLatin1String("0"))
        return {QStringLiteral("待付款"), QStringLiteral("去支付"), QStringLiteral("取消"), red};
    if (shown == QLatin1String("1"))
        return {QStringLiteral("正在开团"), QString(), QStringLiteral("查看团详情"), red};
    if (shown == QLatin1String("2"))
        return {QStringLiteral("团购成功"), QStringLiteral("查看团详情"), QStringLiteral("查看订单详情"), red};
    if (shown == QLatin1String("3"))
        return {QStringLiteral("组团失败"), QStringLiteral("查看团详情"), QStringLiteral("退款成功"), grey};
    if (shown == QLatin1String("4"))
        return {QStringLiteral("开团失败"), QString(), QString(), red};
    return {QString(), QString(), QString(), red};
}

RecordStep recordStep(const QString &shown, int tag) {
    if (shown == QLatin1String("0"))
        return {tag == 0 ? RecordAction::Pay : RecordAction::AskCancel, 0};
    if (shown == QLatin1String("1") && tag == 1)
        return {RecordAction::GroupDetail, 0};
    if (shown == QLatin1String("2"))
        return tag == 0 ? RecordStep{RecordAction::GroupDetail, 1} : RecordStep{RecordAction::OrderDetail, 0};
    if (shown == QLatin1String("3") && tag == 0)
        return {RecordAction::GroupDetail, 2};
    // What falls through has no step, such as the refund text of "3" or an unknown state.
    return {};
}

} // namespace groupbuy
