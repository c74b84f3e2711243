#include "treasure/JQXBoxRules.h"

#include "core/net/JQXSign.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shake/JQXRequestCall.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

namespace treasure {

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
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return address;
}

QValidator::State PhoneValidator::validate(QString &input, int &pos) const {
    static const QRegularExpression padKeys(QStringLiteral("^[0-9+*#]*$"));
    if (!padKeys.match(input).hasMatch())
        return Invalid;
    if (input.size() > kMaxPhoneLength) {
        input.truncate(kMaxPhoneLength);
        pos = qMin(pos, kMaxPhoneLength);
    }
    return Acceptable;
}

void limitPhoneField(QLineEdit *edit) {
    edit->setMaxLength(32767);
    edit->setValidator(new PhoneValidator(edit));
}

void ClaimSigner::request(QObject *owner, const QString &packetId, const QString &aid) const {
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
    nonce.refused = [handlers](const QString &message) { handlers.failed(message); };
    nonce.failed = [handlers] { handlers.failed(QString()); };
    nonce.request(owner, JQXUserInfoManagerShared::sharedInstance().readAccountId());
}

} // namespace treasure
