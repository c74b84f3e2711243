#pragma once

#include "platform/rx/Observable.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace ui {
class TableView;
}

// What the treasure pages share besides their views.
namespace treasure {

// The merchant's link as the page to open: a link with a scheme opens as given when
// the scheme is http or https (any case); "http://" goes in front of one without a
// scheme; an empty link, a bare scheme ("http://") or another scheme is no page.
std::optional<QString> merchantPage(const QString &link);

// The lists' pull-down header, animating "refresh1.jpg" to "refresh24.jpg" (or the
// other way round).
void addRefreshHeader(ui::TableView *table, bool fromLast);

// The claimed amount as the older box page shows it, "+1.50": the text's leading
// decimal number to two places, rounded half up, worked out in whole hundredths.
QString amountText(const QString &money);
// Whether that amount is nothing ("+0.00").
bool isNoAmount(const QString &money);

// The address "呼叫" hands to the phone.
inline QString callAddress(const QString &tel) {
    return QStringLiteral("tel://") + tel;
}

// The phone fields: an edit goes in at the cursor (over the selection), then the text
// keeps its first kMaxPhoneLength characters; only what the phone pad types gets in.
inline constexpr int kMaxPhoneLength = 11;
class PhoneValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
// Puts the rule on a field's editor.
void limitPhoneField(QLineEdit *edit);

// The signed claim of a box: a nonce for the account ("public/getnonce"), then the
// "sign" of {nonce, token, aid, packetId}. Exactly one of the two runs, and only while
// `owner` lives: the sign, or the message to show (the service's refusal, or empty
// for a failure in transport or an answer without a nonce text).
struct ClaimSigner {
    std::function<void(const QString &sign)> signedClaim;
    std::function<void(const QString &message)> failed;

    void request(QObject *owner, const QString &packetId, const QString &aid) const;
};

} // namespace treasure
