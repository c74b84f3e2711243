/*
 * Turns raw values of a person into what the pages display: a masked account, a credit badge, the
 * texts for sex and region, and the pair of action buttons. These are pure functions without
 * shared state. A value outside the known cases gets a default result, not an error.
 */
#include "friends/JQXPersonFormat.h"

namespace person_format {

QString maskedAccount(const QString &accountId) {
    QString out = accountId;
    // Covers indexes 3 to 6: "abcdefghij" becomes "abc****hij" and "abcde" becomes "abc**". Three
    // characters or fewer come back unchanged.
    for (qsizetype i = 3; i < 7 && i < out.size(); ++i)
        out[i] = QLatin1Char('*');
    return out;
}

CreditBadge creditBadge(const QString &credit) {
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the test below 128 keeps to ASCII. "82.5"
    // reads as 82, while "-5" has no leading digit and reads as 0.
    while (digits < credit.size() && credit.at(digits).isDigit() && credit.at(digits).unicode() < 128)
        ++digits;
    // Ten digits are past every band already; more would only overflow.
    const qint64 value = credit.left(qMin<qsizetype>(digits, 10)).toLongLong();
    if (value == 100)
        return {QStringLiteral("一个好人"), QStringLiteral("#09ba07")};
    if (value >= 80 && value <= 99)
        return {QStringLiteral("误入歧途"), QStringLiteral("#ff9402")};
    if (value >= 50 && value <= 79)
        return {QStringLiteral("走火入魔"), QStringLiteral("#ed604f")};
    // Reached by values below 50 and also by those above 100.
    return {QStringLiteral("无药可救"), QStringLiteral("#515151")};
}

Buttons buttonsFor(const QString &type, bool isfriend) {
    const QString greet = QStringLiteral("打个招呼");
    const QString send = QStringLiteral("发送消息");
    const QString add = QStringLiteral("加为好友");
    const QString remove = QStringLiteral("删除好友");
    if (type == QLatin1String("1"))
        return isfriend ? Buttons{{greet, kOpenConversation}, {}}
                        : Buttons{{greet, kOpenConversation}, {add, kAddSecond}};
    // This kind ignores isfriend and offers removal either way.
    if (type == QLatin1String("2"))
        return {{send, kOpenConversation}, {remove, kRemove}};
    if (type == QLatin1String("3"))
        return isfriend ? Buttons{{send, kOpenConversation}, {}}
                        : Buttons{{greet, kOpenConversation}, {add, kAddSecond}};
    if (type == QLatin1String("4"))
        return isfriend ? Buttons{{remove, kRemoveAndClose}, {}}
                        : Buttons{{add, kAddFirst}, {QStringLiteral("拉入黑名单"), kBlackList}};
    // No opener gives another kind: the base titles, nothing to do.
    return {{greet, kNone}, {remove, kNone}};
}

QString sexText(int sex) {
    if (sex == 1)
        return QStringLiteral("男");
    if (sex == 2)
        return QStringLiteral("女");
    return QString();
}

QString regionText(const QString &province, const QString &city, const QString &country) {
    // Empty parts keep their spaces, so three empty names give two spaces. The three-argument arg
    // fills all places in one pass, so a "%1" inside a name is not replaced again.
    return QStringLiteral("%1 %2 %3").arg(province, city, country);
}

} // namespace person_format
