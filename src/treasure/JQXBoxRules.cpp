/*
 * Rules for amounts, merchant links, phone input and claim signing, mostly as plain functions of
 * their arguments. Amount texts are turned into whole hundredths first, so display and the zero
 * test agree on rounding. A claim takes two steps, a nonce request and then a signature over it,
 * and ends in one of the caller's two handlers.
 */
#include "treasure/JQXBoxRules.h"

#include "core/net/JQXSign.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "shake/JQXRequestCall.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

namespace treasure {

void addRefreshHeader(ui::TableView *table, bool fromLast) {
    QList<QPixmap> frames;
    // With `fromLast` the frames run backwards: i = 1 loads refresh24.jpg and i = 24 loads
    // refresh1.jpg.
    for (int i = 1; i <= 24; ++i)
        frames << resourceImage(QStringLiteral("refresh%1.jpg").arg(fromLast ? 25 - i : i));
    auto *header = new ui::RefreshHeader(nullptr, table);
    header->setAnimationImages(frames);
    table->setRefreshHeader(header);
}

namespace {
// The hundredths of the text's leading decimal number ("1.5abc" 150, "-0.004" 0).
qint64 hundredths(const QString &money) {
    // Every part is optional, so text without a number still matches and yields 0. Twelve whole
    // digits times 100 stay well within qint64.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d{0,12})(?:\\.(\\d*))?"));
    const auto m = number.match(money);
    if (!m.hasMatch())
        return 0;
    // Padded to three digits, the third deciding the rounding: ".5" becomes "500" and gives 50,
    // "1.995" gives 199 and rounds up to 200. The sign is applied last, so "-1.995" gives -200.
    const QString fraction = (m.captured(3) + QStringLiteral("000")).left(3);
    qint64 value = m.captured(2).toLongLong() * 100 + fraction.left(2).toLongLong();
    if (fraction.at(2) >= QLatin1Char('5'))
        ++value;
    return m.captured(1) == QLatin1String("-") ? -value : value;
}
} // namespace

QString amountText(const QString &money) {
    // The sign is chosen after rounding: "-0.004" shows as "+0.00", and 105 hundredths as "+1.05".
    const qint64 value = hundredths(money);
    const qint64 whole = qAbs(value) / 100;
    const qint64 part = qAbs(value) % 100;
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(whole)
        .arg(part, 2, 10, QLatin1Char('0'));
}

bool isNoAmount(const QString &money) {
    // Amounts that round to zero count as none, so "0.004", "abc" and empty text do, but "0.005"
    // does not.
    return hundredths(money) == 0;
}

std::optional<QString> merchantPage(const QString &link) {
    const QString text = link.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    QString address = text;
    const auto m = scheme.match(text);
    // "x.cn:8080/a" names a host and port, not a scheme.
    if (m.hasMatch() && !m.captured(1).contains(QLatin1Char('.'))) {
        const QString name = m.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return std::nullopt;
    } else {
        address = QStringLiteral("http://") + text;
    }
    if (text.isEmpty())
        return std::nullopt;
    // Strict mode rejects a malformed address where the default mode would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return address;
}

QValidator::State PhoneValidator::validate(QString &input, int &pos) const {
    static const QRegularExpression padKeys(QStringLiteral("^[0-9+*#]*$"));
    if (!padKeys.match(input).hasMatch())
        return Invalid;
    // Text that is too long, such as a pasted number, is cut to the limit instead of refused, and
    // the cursor is kept inside it.
    if (input.size() > kMaxPhoneLength) {
        input.truncate(kMaxPhoneLength);
        pos = qMin(pos, kMaxPhoneLength);
    }
    return Acceptable;
}

void limitPhoneField(QLineEdit *edit) {
    // This is QLineEdit's own default maximum, so the validator alone decides the length.
    edit->setMaxLength(32767);
    edit->setValidator(new PhoneValidator(edit));
}

void ClaimSigner::request(QObject *owner, const QString &packetId, const QString &aid) const {
    // The answer arrives after this call returns, when the signer may be gone, so the callbacks
    // hold a copy.
    const ClaimSigner handlers = *this;
    JQXNonce nonce;
    nonce.nonce = [handlers, packetId, aid](const QJsonValue &value) {
        // Signed only with a nonce text.
        if (!value.isString() || value.toString().isEmpty()) {
            handlers.failed(QString());
            return;
        }
        const auto sign = JQXSign::signedValue(
            QJsonObject{{QStringLiteral("nonce"), value},
                        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                        {QStringLiteral("aid"), aid},
                        {QStringLiteral("packetId"), packetId}});
        if (sign)
            handlers.signedClaim(*sign);
        else
            handlers.failed(QString());
    };
    // A refusal passes its message on; the other failures pass an empty one and leave the wording
    // to the caller.
    nonce.refused = [handlers](const QString &message) { handlers.failed(message); };
    nonce.failed = [handlers] { handlers.failed(QString()); };
    nonce.request(owner, JQXUserInfoManagerShared::sharedInstance().readAccountId());
}

} // namespace treasure
