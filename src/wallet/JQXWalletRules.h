#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The wallet's input checks and the texts it shows for server values. Money is read
// into integer cents and never into a floating number.
class JQXWalletRules {
public:
    // The smallest withdrawal and the smallest balance that may start one.
    static constexpr qint64 kMinimumWithdrawalCents = 200;
    static constexpr qint64 kMaximumGift = 999999999;

    // A plain amount of yuan: digits without a leading zero (or a lone "0"), at most
    // nine of them, then at most two decimals. Signs, spaces, exponents and "1." are
    // not amounts.
    static std::optional<qint64> centsOf(const QString &amount);
    // The balance as the server gave it, in cents; unreadable or missing reads 0.
    static qint64 balanceCents(const QString &balance);
    // The trimmed text when it is an amount of at least 2 yuan.
    static std::optional<QString> withdrawalAmount(const QString &typed);

    // The whole text as a whole number from 1 to kMaximumGift; leading zeros are
    // allowed and dropped.
    static std::optional<qint64> giftCount(const QString &typed);

    struct StatusLook {
        QString text;
        QColor color;
    };
    // What a withdrawal record's status shows; a status the program does not know
    // shows "未知状态" in grey.
    static StatusLook recordStatus(qint64 status);

    // A count of peaches as the rows show it; a grade the answer leaves out is 0.
    static QString peachCountText(const QString &count);
};
