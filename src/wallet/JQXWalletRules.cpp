/*
 * Turns typed or served text into checked values, and a record's status number into a text and a
 * colour. The money checks rest on centsOf, whose empty result means the text is no amount:
 * balanceCents turns that into 0, while withdrawalAmount passes the refusal on. Callers should
 * therefore test the optional and not compare with 0.
 */
#include "wallet/JQXWalletRules.h"

#include "core/ui/kit/Design.h"

#include <QRegularExpression>

std::optional<qint64> JQXWalletRules::centsOf(const QString &amount) {
    static const QRegularExpression pattern(QStringLiteral("^(0|[1-9][0-9]{0,8})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(amount);
    if (!match.hasMatch())
        return std::nullopt;
    // Nine digits at most, times 100, stay far inside qint64, so this cannot overflow.
    qint64 cents = match.captured(1).toLongLong() * 100;
    const QString fraction = match.captured(2);
    // A single decimal counts tenths: "2.5" gives 200 + 50 = 250, while "2.05" gives 200 + 5 =
    // 205. Without decimals the capture is empty and nothing is added.
    if (fraction.size() == 1)
        cents += fraction.toLongLong() * 10;
    else if (fraction.size() == 2)
        cents += fraction.toLongLong();
    return cents;
}

qint64 JQXWalletRules::balanceCents(const QString &balance) {
    return centsOf(balance.trimmed()).value_or(0);
}

std::optional<QString> JQXWalletRules::withdrawalAmount(const QString &typed) {
    const QString amount = typed.trimmed();
    const std::optional<qint64> cents = centsOf(amount);
    if (!cents || *cents < kMinimumWithdrawalCents)
        return std::nullopt;
    return amount;
}

std::optional<qint64> JQXWalletRules::giftCount(const QString &typed) {
    // The zeros give one back when nothing else follows, so "000" matches with "0" captured and is
    // refused by the range check below.
    static const QRegularExpression digits(QStringLiteral("^0*([0-9]{1,9})$"));
    const QRegularExpressionMatch match = digits.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 count = match.captured(1).toLongLong();
    if (count < 1 || count > kMaximumGift)
        return std::nullopt;
    return count;
}

JQXWalletRules::StatusLook JQXWalletRules::recordStatus(qint64 status) {
    const auto look = [](const char *text, const char *color) {
        return StatusLook{QString::fromUtf8(text), Design::hex(QLatin1String(color))};
    };
    switch (status) {
    case 0:
        return look("正在审核", "#000000");
    case 1:
        return look("审核成功", "#000000");
    case 2:
        return look("审核失败", "#ed604f");
    case 3:
        return look("提现成功", "#09ba07");
    case 4:
        return look("提现失败", "#ed604f");
    case 5:
        return look("退回零钱", "#ed604f");
    default:
        return look("未知状态", "#888888");
    }
}

QString JQXWalletRules::peachCountText(const QString &count) {
    return count.isEmpty() ? QStringLiteral("0") : count;
}
