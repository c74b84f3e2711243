// The roads into a session and out of it: password login, partner-account login,
// registration and its automatic login, password reset, binding a phone to a partner
// account, the SMS check of a device the account has not used before, and logout.
#include "server/Helpers.h"
#include "server/Passwords.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/SignCodec.h"
#include "server/areas/account/AccountRoutes.h"
#include "server/areas/account/AccountViews.h"
#include "server/areas/account/Accounts.h"
#include "server/areas/account/Sessions.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/partners/PartnerProofs.h"

#include <QJsonObject>
#include <QSet>

namespace server {

namespace {

constexpr qsizetype kMaxIdLength = 128;
constexpr qsizetype kMaxPictureLength = 512;
constexpr qsizetype kMaxNickLength = 20;

const QString kSign = QStringLiteral("sign");
const QString kWeakPassword = QStringLiteral("密码只能输入6-20个字母、数字、下划线");
// WeChat, Taobao, QQ, Weibo.
const QSet<QString> kPartnerTypes = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5")};
const QStringList kPartnerFields = {
    QStringLiteral("oauthType"), QStringLiteral("nickName"), QStringLiteral("accountId"), QStringLiteral("pic"),
    QStringLiteral("parentId"),  QStringLiteral("deviceId"), QStringLiteral("pushToken"), QStringLiteral("authCode")};

Reply badSign() {
    return refusal(QStringLiteral("请求校验失败，请重新操作"));
}

Reply unknownAccount() {
    return refusal(QStringLiteral("账号不存在，请先注册"));
}

Reply unregisteredPhone() {
    return refusal(QStringLiteral("该手机号尚未注册"));
}

Reply badPhone() {
    return refusal(QStringLiteral("手机号码格式不正确"));
}

// A signed member as text; the clients may write a number where a text is meant.
QString fieldText(const QJsonObject &fields, const QString &name) {
    const QJsonValue v = fields.value(name);
    return v.isString() || v.isDouble() ? v.toVariant().toString() : QString();
}

// The login field takes the phone number or the account id.
std::optional<qint64> accountByName(const Database &db, const QString &name) {
    if (auto user = userIdByMobile(db, name))
        return user;
    return userIdByAccount(db, name);
}

QString mobileOf(const Database &db, qint64 userId) {
    const auto row = db.selectOne(QStringLiteral("SELECT mobile FROM users WHERE id = ?"), {userId});
    return row ? row->value(QStringLiteral("mobile")).toString() : QString();
}

AccountState &accounts(Call &call) {
    return call.state.area<AccountState>();
}

// Checks the account's password off the answering thread, then answers `then(call,
// right)` on the answering thread, with the call as it came.
Reply checkPassword(Call &call, qint64 userId, const QString &password, std::function<Reply(Call &, bool right)> then) {
    const QString stored = passwordHash(call.db(), userId).value_or(QString());
    ServerState *state = &call.state;
    auto request = std::make_shared<RecordedRequest>(call.request);
    return replyLater([=](std::function<void(Reply)> done) {
        state->offload([password, stored] { return !stored.isEmpty() && passwords::verify(password, stored); },
                       [=](bool isRight) {
                           Call again(*request, *state);
                           done(then(again, isRight));
                       });
    });
}

// The same for a step that goes on only with the right password.
Reply checkPassword(Call &call, qint64 userId, const QString &password, const QString &wrongMessage,
                    std::function<Reply(Call &)> right) {
    return checkPassword(call, userId, password, [wrongMessage, right](Call &checked, bool isRight) {
        return isRight ? right(checked) : refusal(wrongMessage);
    });
}

const QString kWrongLoginPassword = QStringLiteral("密码错误，请重新输入");

Reply sessionOpened(Call &call, qint64 userId, const QString &message) {
    // Every earlier session ended unused: the messaging password of that time goes too.
    if (accountSessions(call.state, userId).kind == AccountSessions::Ended)
        endRelayAccess(call.state, userId);
    const QString token = issueToken(call.state, userId);
    if (token.isEmpty())
        return refusal(QStringLiteral("登录失败，请稍后再试"));
    return secretReply(success(loginRecord(call, userId, token), message));
}

// An account that passed its login check. Without a phone it has to bind one first;
// from a device it has not verified it gets no session until "user/verifylogin". A
// partner login proves nothing of its own, so neither answer carries the session. The
// binding's answer carries, as its "token", a one-time key that only this login holds
// and "user/bindmobile" has to show.
// The SMS check before a session: the device proves nothing, the phone has to.
Reply deviceCheck(Call &call, qint64 userId, const QString &deviceId) {
    accounts(call).deviceChecks.open(userId, deviceId);
    return success(withheldLoginRecord(call, userId, true), QStringLiteral("登录成功"));
}

// What a login answers while its account or address waits, whether the password was
// right or not: the SMS check, with nothing of the account in it. Only a right one
// opens the check, so the phone's owner goes on and a guesser learns nothing.
Reply blindDeviceCheck(Call &call, qint64 userId, const QString &deviceId, bool right) {
    if (right)
        accounts(call).deviceChecks.open(userId, deviceId);
    QJsonObject record = withheldLoginRecord(call, userId, true);
    for (auto it = record.begin(); it != record.end(); ++it)
        it.value() = QString();
    record.insert(QStringLiteral("bind"), QStringLiteral("1"));
    record.insert(QStringLiteral("loginStatue"), QStringLiteral("1"));
    return success(record, QStringLiteral("登录成功"));
}

Reply admitted(Call &call, qint64 userId, const QString &deviceId) {
    if (mobileOf(call.db(), userId).isEmpty()) {
        const QString bindingKey = call.state.random.hex(16);
        accounts(call).phoneBindings.open(userId, deviceId, bindingKey);
        return secretReply(
            success(withheldLoginRecord(call, userId, false, bindingKey), QStringLiteral("请绑定手机号")));
    }
    if (isTrustedDevice(call.db(), userId, deviceId))
        return sessionOpened(call, userId, QStringLiteral("登录成功"));
    return deviceCheck(call, userId, deviceId);
}

// The password login under the guessing rules (LoginThrottle): the owner is never
// refused for others' wrong tries, but after them goes through the SMS check.
Reply throttledLogin(Call &call, qint64 userId, const QString &password, const QString &deviceId) {
    LoginThrottle &throttle = accounts(call).throttle;
    const QString address = call.request.remoteAddress;
    const LoginThrottle::Standing standing = throttle.standing(userId, address);
    const bool hasPhone = !mobileOf(call.db(), userId).isEmpty();
    // Without a phone there is no SMS check to lead to.
    if (standing != LoginThrottle::Standing::Open && !hasPhone)
        return refusal(QStringLiteral("密码错误次数过多，请稍后再试"));
    throttle.started(userId, address);
    return checkPassword(call, userId, password, [userId, address, deviceId, standing](Call &checked, bool right) {
        if (right)
            accounts(checked).throttle.succeeded(userId, address, standing);
        switch (standing) {
        case LoginThrottle::Standing::Blind:
            return blindDeviceCheck(checked, userId, deviceId, right);
        case LoginThrottle::Standing::Gated:
            return right ? deviceCheck(checked, userId, deviceId) : refusal(kWrongLoginPassword);
        case LoginThrottle::Standing::Open:
            break;
        }
        return right ? admitted(checked, userId, deviceId) : refusal(kWrongLoginPassword);
    });
}

Reply passwordLogin(Call &call) {
    const auto fields = decodeSign(call.text(kSign));
    if (!fields)
        return badSign();
    // Trimmed as "public/getnonce" trims the name it hands the nonce out for.
    const QString uname = fieldText(*fields, QStringLiteral("uname")).trimmed();
    // The nonce is spent before anything else is looked at, so a replayed body learns nothing.
    if (!call.state.nonces.consume(fieldText(*fields, QStringLiteral("nonce")), uname))
        return refusal(QStringLiteral("登录请求已失效，请重新登录"));
    const QString deviceId = fieldText(*fields, QStringLiteral("deviceId"));
    if (deviceId.size() > kMaxIdLength)
        return badParameter();
    const auto user = accountByName(call.db(), uname);
    if (!user)
        return unknownAccount();
    return throttledLogin(call, *user, fieldText(*fields, QStringLiteral("password")), deviceId);
}

// Registration's automatic login sends plain fields, no nonce and no device: it is taken
// once, within minutes of registering, where the registration's SMS code has just proved
// the phone.
Reply firstLogin(Call &call) {
    const auto user = userIdByMobile(call.db(), call.text(QStringLiteral("uname")));
    if (!user)
        return unknownAccount();
    const bool expected = accounts(call).firstLogins.live(*user).has_value();
    accounts(call).firstLogins.close(*user);
    if (!expected)
        return refusal(QStringLiteral("请使用账号密码登录"));
    const qint64 userId = *user;
    return checkPassword(
        call, userId, call.text(QStringLiteral("passwd")), kWrongLoginPassword,
        [userId](Call &checked) { return sessionOpened(checked, userId, QStringLiteral("登录成功")); });
}

Reply login(Call &call) {
    return call.param(kSign) ? passwordLogin(call) : firstLogin(call);
}

std::optional<qint64> partnerAccount(const Database &db, const QString &type, const QString &partnerId) {
    const auto row =
        db.selectOne(QStringLiteral("SELECT user_id FROM partner_accounts WHERE oauth_type = ? AND partner_id = ?"),
                     {type, partnerId});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("user_id")).toLongLong();
}

std::optional<qint64> addPartnerAccount(ServerState &state, const QString &type, const QString &partnerId,
                                        const QString &nickName, const QString &pic) {
    NewAccount account;
    account.nickName = nickName.trimmed().left(kMaxNickLength);
    if (account.nickName.isEmpty())
        account.nickName = QStringLiteral("云朵狸用户");
    // Only a web address is kept as the picture; anything else would be read as a path here.
    if (pic.startsWith(QLatin1String("https://")) || pic.startsWith(QLatin1String("http://")))
        account.imgPath = pic;
    account.loginType = type;
    std::optional<qint64> user;
    Database &db = state.db;
    const bool added = db.transaction([&] {
        user = createAccount(state, account);
        return user && db.insert(QStringLiteral("INSERT INTO partner_accounts (oauth_type, partner_id, user_id)"
                                                " VALUES (?, ?, ?)"),
                                 {type, partnerId, *user}) >= 0;
    });
    return added ? user : std::nullopt;
}

// Signed (POST) after the sharing service's login, plain (GET) right after a fresh
// Taobao login; the plain road's "deviceId" carries the push token. Either way the
// partner account counts only with the one-time "authCode" its partner just gave.
Reply partnerLogin(Call &call) {
    QJsonObject fields;
    if (call.param(kSign)) {
        const auto decoded = decodeSign(call.text(kSign));
        if (!decoded)
            return badSign();
        fields = *decoded;
    } else {
        for (const QString &name : kPartnerFields) {
            if (const auto value = call.param(name))
                fields.insert(name, *value);
        }
    }
    const QString type = fieldText(fields, QStringLiteral("oauthType"));
    const QString partnerId = fieldText(fields, QStringLiteral("accountId")).trimmed();
    const QString pic = fieldText(fields, QStringLiteral("pic"));
    const QString deviceId = fieldText(fields, QStringLiteral("deviceId"));
    if (!kPartnerTypes.contains(type) || partnerId.isEmpty() || partnerId.size() > kMaxIdLength ||
        pic.size() > kMaxPictureLength || deviceId.size() > kMaxIdLength)
        return badParameter();

    if (!partners::redeemCode(call.state, partners::platformOfType(type), partnerId,
                              fieldText(fields, QStringLiteral("authCode"))))
        return refusal(QStringLiteral("授权已失效，请重新登录"));

    auto user = partnerAccount(call.db(), type, partnerId);
    if (!user)
        user = addPartnerAccount(call.state, type, partnerId, fieldText(fields, QStringLiteral("nickName")), pic);
    if (!user)
        return refusal(QStringLiteral("登录失败，请稍后再试"));
    return admitted(call, *user, deviceId);
}

// Both come from the account pages' own fields, checked there by the same rules.
std::optional<Reply> badPhoneOrPassword(const QString &mobile, const QString &password) {
    if (!isMobile(mobile))
        return badPhone();
    if (!passwords::acceptable(password))
        return refusal(kWeakPassword);
    return std::nullopt;
}

Reply registerAccount(Call &call) {
    const QString mobile = call.text(QStringLiteral("mobile"));
    const QString password = call.text(QStringLiteral("passwd"));
    if (auto refused = badPhoneOrPassword(mobile, password))
        return *refused;
    Database &db = call.db();
    if (userIdByMobile(db, mobile))
        return refusal(QStringLiteral("该手机号已注册，请直接登录"));
    return withSmsCode(call, mobile, sms::kRegister, call.text(QStringLiteral("code")),
                       [mobile, password](Call &checked) {
                           NewAccount account;
                           account.mobile = mobile;
                           account.nickName = QStringLiteral("桃友") + mobile.right(4);
                           account.loginType = QStringLiteral("0");
                           account.passwordHash = passwords::hash(password);
                           std::optional<qint64> user;
                           Database &store = checked.db();
                           const bool added = store.transaction([&] {
                               user = createAccount(checked.state, account);
                               return user.has_value();
                           });
                           if (!added)
                               return refusal(QStringLiteral("注册失败，请稍后再试"));
                           accounts(checked).firstLogins.open(*user, QString());
                           return success(QString(), QStringLiteral("注册成功"));
                       });
}

Reply resetPassword(Call &call) {
    const QString mobile = call.text(QStringLiteral("mobile"));
    const QString password = call.text(QStringLiteral("password"));
    if (auto refused = badPhoneOrPassword(mobile, password))
        return *refused;
    const auto user = userIdByMobile(call.db(), mobile);
    if (!user)
        return unregisteredPhone();
    const qint64 userId = *user;
    return withSmsCode(
        call, mobile, sms::kResetPassword, call.text(QStringLiteral("verificationCode")),
        [userId, password](Call &checked) {
            Database &db = checked.db();
            // Whoever held a session under the old password holds none now.
            if (!db.transaction([&] { return setPassword(db, userId, password) && revokeSessions(db, userId); }))
                return refusal(QStringLiteral("修改失败，请稍后再试"));
            // The owner proved the phone: others' wrong guesses no longer stand in the way.
            accounts(checked).throttle.forgive(userId);
            endRelayAccess(checked.state, userId);
            return success(QString(), QStringLiteral("密码修改成功"));
        });
}

// The binding once the login password is known right: the phone's code, then the
// phone, the new password (`newPassword`, when the account had none) and the device.
Reply finishBinding(Call &call, qint64 userId, const QString &mobile, const QString &newPassword, const QString &code,
                    const QString &deviceId) {
    return withSmsCode(call, mobile, sms::kBindPhone, code, [=](Call &checked) {
        Database &db = checked.db();
        const bool bound = db.transaction([&] {
            return db.exec(
                       QStringLiteral("UPDATE users SET mobile = ? WHERE id = ? AND (mobile IS NULL OR mobile = '')"),
                       {mobile, userId}) == 1 &&
                   (newPassword.isEmpty() || setPassword(db, userId, newPassword)) && trustDevice(db, userId, deviceId);
        });
        if (!bound)
            return refusal(QStringLiteral("绑定失败，请稍后再试"));
        accounts(checked).phoneBindings.close(userId);
        // The page closes only on the message "成功".
        return sessionOpened(checked, userId, QStringLiteral("成功"));
    });
}

// Only the login that was just sent here may bind: it shows the one-time key its answer
// carried ("token"). The phone proves itself by its code and becomes the account's; the
// login password is checked when the account has one and set here when it has none yet.
Reply bindPhone(Call &call) {
    const auto fields = decodeSign(call.text(kSign));
    if (!fields)
        return badSign();
    const auto uid = positiveId(fieldText(*fields, QStringLiteral("uid")));
    const QString mobile = fieldText(*fields, QStringLiteral("mobile"));
    const QString password = fieldText(*fields, QStringLiteral("passwd"));
    if (!uid)
        return badParameter();
    if (!isMobile(mobile))
        return badPhone();
    const auto deviceId = accounts(call).phoneBindings.live(*uid, fieldText(*fields, QStringLiteral("token")));
    if (!deviceId)
        return refusal(QStringLiteral("绑定已失效，请重新登录"));
    Database &db = call.db();
    if (!mobileOf(db, *uid).isEmpty())
        return refusal(QStringLiteral("该账号已绑定手机号"));
    if (userIdByMobile(db, mobile))
        return refusal(QStringLiteral("该手机号已被其他账号绑定"));
    const bool hasPassword = passwordHash(db, *uid).has_value();
    if (!hasPassword && !passwords::acceptable(password))
        return refusal(kWeakPassword);
    const qint64 userId = *uid;
    const QString code = fieldText(*fields, QStringLiteral("codeStr"));
    const QString device = *deviceId;
    const auto bind = [userId, mobile, password, code, device, hasPassword](Call &checked) {
        return finishBinding(checked, userId, mobile, hasPassword ? QString() : password, code, device);
    };
    if (hasPassword)
        return checkPassword(call, userId, password, QStringLiteral("登录密码错误"), bind);
    return bind(call);
}

Reply verifyDevice(Call &call) {
    const auto fields = decodeSign(call.text(kSign));
    if (!fields)
        return badSign();
    const QString mobile = fieldText(*fields, QStringLiteral("mobile"));
    const QString deviceId = fieldText(*fields, QStringLiteral("deviceId"));
    if (deviceId.size() > kMaxIdLength)
        return badParameter();
    const auto user = userIdByMobile(call.db(), mobile);
    if (!user)
        return unregisteredPhone();
    const qint64 userId = *user;
    // The code first: without it nobody learns whether a login opened a check.
    return withSmsCode(call, mobile, sms::kRegister, fieldText(*fields, QStringLiteral("codeStr")),
                       [userId, deviceId](Call &checked) {
                           const auto challenged = accounts(checked).deviceChecks.live(userId);
                           if (!challenged)
                               return refusal(QStringLiteral("验证已失效，请重新登录"));
                           // Both ids: the plain partner road names its device by the push token.
                           Database &db = checked.db();
                           const bool trusted = db.transaction([&] {
                               return trustDevice(db, userId, deviceId) && trustDevice(db, userId, *challenged);
                           });
                           if (!trusted)
                               return refusal(QStringLiteral("验证失败，请稍后再试"));
                           accounts(checked).deviceChecks.close(userId);
                           accounts(checked).throttle.forgive(userId);
                           return sessionOpened(checked, userId, QStringLiteral("验证成功"));
                       });
}

Reply logout(Call &call) {
    if (!revokeToken(call.db(), call.token()))
        return refusal(QStringLiteral("退出失败，请稍后再试"));
    // The account's last session ended: so does its relay access, as on a reset.
    if (accountSessions(call.state, call.userId).kind != AccountSessions::Live)
        endRelayAccess(call.state, call.userId);
    return success(QString(), QStringLiteral("退出成功"));
}

} // namespace

void addLoginRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/user/login"), Post, Access::Public, login);
    routes.add(QStringLiteral("main/user/oauthlogin"), Get | Post, Access::Public, partnerLogin);
    routes.add(QStringLiteral("main/user/register"), Post, Access::Public, registerAccount);
    routes.add(QStringLiteral("main/user/resetpassword"), Post, Access::Public, resetPassword);
    routes.add(QStringLiteral("main/user/bindmobile"), Post, Access::Public, bindPhone);
    routes.add(QStringLiteral("main/user/verifylogin"), Post, Access::Public, verifyDevice);
    routes.add(QStringLiteral("main/user/logout"), Post, Access::Token, logout);
}

} // namespace server
