// The one-time values that guard the account calls: the nonce for signed bodies and
// the two-step SMS code.
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/account/AccountRoutes.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

namespace server {

namespace {

const QString kMobile = QStringLiteral("mobile");
const QString kType = QStringLiteral("type");

// The purpose numbers the clients send: 1 registration, 2 phone binding, 3 selling
// peaches, 4 password reset and new device.
std::optional<int> purpose(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^[1-4]$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

Reply issueNonce(Call &call) {
    const QString uname = call.text(QStringLiteral("uname")).trimmed();
    if (uname.isEmpty())
        return refusal(QStringLiteral("账号不能为空"));
    const QString nonce = call.state.nonces.issue(uname);
    if (nonce.isEmpty())
        return badParameter(); // no account has such a name
    return secretReply(success(QJsonObject{{QStringLiteral("nonce"), nonce}}));
}

Reply issueSmsSign(Call &call) {
    const QString mobile = call.text(kMobile);
    if (!isMobile(mobile))
        return refusal(QStringLiteral("手机号码格式不正确"));
    // The phone-binding page asks without a purpose; a given one must be known.
    if (const auto type = call.param(kType); type && !purpose(*type))
        return badParameter();
    return secretReply(success(QJsonObject{{QStringLiteral("sign"), call.state.sms.issueSign(mobile)}}));
}

Reply sendSmsCode(Call &call) {
    const QString mobile = call.text(kMobile);
    const auto type = purpose(call.text(kType));
    if (!isMobile(mobile) || !type)
        return badParameter();
    if (!call.state.sms.consumeSign(mobile, call.text(QStringLiteral("sign"))))
        return refusal(QStringLiteral("验证请求已失效，请重新获取验证码"));
    const auto code = call.state.sms.issueCode(mobile, *type);
    if (!code)
        return refusal(QStringLiteral("验证码发送过于频繁，请稍后再试"));
    // This stand-in sends no SMS: the log line is how a developer gets the code.
    std::fprintf(stderr, "yd.server.sms: SMS code for %s (type %d): %s\n", qPrintable(mobile), *type,
                 qPrintable(*code));
    std::fflush(stderr);
    return success(QString(), QStringLiteral("验证码已发送"));
}

} // namespace

void addCodeRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/public/getnonce"), Post, Access::Public, issueNonce);
    routes.add(QStringLiteral("main/public/getsigncode"), Get | Post, Access::Public, issueSmsSign);
    routes.add(QStringLiteral("main/public/getcode"), Get | Post, Access::Public, sendSmsCode);
}

} // namespace server
