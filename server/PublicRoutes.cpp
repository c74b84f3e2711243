// Start-up and account-neutral calls: the version check, the new-box count, the nonce
// for signed bodies and the two-step SMS code.
#include "server/Routes.h"

#include "server/ServerState.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QVersionNumber>

#include <cstdio>

namespace server {

namespace {

const QString kMobile = QStringLiteral("mobile");
const QString kType = QStringLiteral("type");

// The purpose numbers the clients send: 1 registration, 2 phone binding, 3 selling
// peaches, 4 password reset and new device.
std::optional<int> purpose(const QString &text) {
    // "5", "01" and empty text all give nullopt.
    static const QRegularExpression pattern(QStringLiteral("^[1-4]$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

bool newerThanClient(const Call &call, qint64 latestCode, const QString &latestName) {
    bool ok = false;
    // A version code that parses decides alone; the name is used only when the code is absent or
    // not a number. With neither, the client is told there is no update.
    const qint64 clientCode = call.text(QStringLiteral("version")).toLongLong(&ok);
    if (ok)
        return clientCode < latestCode;
    const QString clientName = call.text(QStringLiteral("versionName"));
    if (clientName.isEmpty())
        return false;
    // Compared segment by segment, so 1.9 is older than 1.10, which a comparison of the texts
    // would turn round.
    return QVersionNumber::fromString(clientName) < QVersionNumber::fromString(latestName);
}

Reply checkVersion(Call &call) {
    // The highest version_code is the latest, in whatever order the rows were added.
    const auto latest = call.db().selectOne(QStringLiteral(
        "SELECT version_code, version_name, path, size, update_log FROM versions ORDER BY version_code DESC LIMIT 1"));
    if (!latest)
        return refusal(QStringLiteral("暂无版本信息"));
    const qint64 code = latest->value(QStringLiteral("version_code")).toLongLong();
    const QString name = latest->value(QStringLiteral("version_name")).toString();
    return success(QJsonObject{
        {QStringLiteral("update"), newerThanClient(call, code, name) ? QStringLiteral("yes") : QStringLiteral("no")},
        {QStringLiteral("update_log"), latest->value(QStringLiteral("update_log")).toString()},
        {QStringLiteral("path"), latest->value(QStringLiteral("path")).toString()},
        {QStringLiteral("size"), latest->value(QStringLiteral("size")).toLongLong()},
        {QStringLiteral("versionCode"), code},
        {QStringLiteral("versionName"), name},
    });
}

// Boxes the user has not saved yet count as new.
Reply newPacketCount(Call &call) {
    // The inner select covers this user alone, so a box saved only by others still counts as new.
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM packets WHERE id NOT IN "
                       "(SELECT packet_id FROM collections WHERE user_id = ?)"),
        {call.userId});
    // The count goes out as JSON text, whereas size and versionCode in checkVersion go out as
    // numbers.
    const qint64 count = row ? row->value(QStringLiteral("n")).toLongLong() : 0;
    return success(QJsonObject{{QStringLiteral("count"), QString::number(count)}});
}

Reply issueNonce(Call &call) {
    // The nonce is bound to the trimmed name, so the later check has to compare with the name
    // without its outer spaces.
    const QString uname = call.text(QStringLiteral("uname")).trimmed();
    if (uname.isEmpty())
        return refusal(QStringLiteral("账号不能为空"));
    return success(QJsonObject{{QStringLiteral("nonce"), call.state.nonces.issue(uname)}});
}

Reply issueSmsSign(Call &call) {
    const QString mobile = call.text(kMobile);
    if (!isMobile(mobile))
        return refusal(QStringLiteral("手机号码格式不正确"));
    // The phone-binding page asks without a purpose; a given one must be known.
    if (const auto type = call.param(kType); type && !purpose(*type))
        return badParameter();
    // The sign is bound to the phone and not to the purpose; sendSmsCode reads the purpose afresh
    // from its own request.
    return success(QJsonObject{{QStringLiteral("sign"), call.state.sms.issueSign(mobile)}});
}

Reply sendSmsCode(Call &call) {
    const QString mobile = call.text(kMobile);
    const auto type = purpose(call.text(kType));
    // Checked before the sign is touched, so a malformed request does not cost the client its
    // sign.
    if (!isMobile(mobile) || !type)
        return badParameter();
    // The sign is used up here, before issueCode decides. A request refused below for coming too
    // soon has therefore spent it, and the client needs a new sign for its next try.
    if (!call.state.sms.consumeSign(mobile, call.text(QStringLiteral("sign"))))
        return refusal(QStringLiteral("验证请求已失效，请重新获取验证码"));
    // The resend interval is counted per phone and purpose, so a code just sent for registration
    // does not hold back one for a password reset.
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

// The box count needs a token because its query depends on call.userId; the other routes must work
// before anyone has logged in. The nonce route takes POST only, while the rest accept GET as well.
void addPublicRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/version/checkversion"), Get | Post, Access::Public, checkVersion);
    routes.add(QStringLiteral("main/packet/newpacket"), Get | Post, Access::Token, newPacketCount);
    routes.add(QStringLiteral("main/public/getnonce"), Post, Access::Public, issueNonce);
    routes.add(QStringLiteral("main/public/getsigncode"), Get | Post, Access::Public, issueSmsSign);
    routes.add(QStringLiteral("main/public/getcode"), Get | Post, Access::Public, sendSmsCode);
}

} // namespace server
