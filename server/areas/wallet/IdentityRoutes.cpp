// The identity check before a withdrawal: photos of both sides of the identity card,
// uploaded to the media store's private space and handed in here by their paths.
#include "server/areas/wallet/Identity.h"
#include "server/areas/wallet/WalletRoutes.h"

#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/media/MediaStore.h"

#include <QRegularExpression>

namespace server {

namespace {

const QString kPrivateSpace = QStringLiteral("jqxprivate");

// Gives nullopt when the account has no wallet row, which identityStatus passes on to its callers.
std::optional<Database::Row> identityRow(ServerState &state, qint64 userId) {
    return state.db.selectOne(
        QStringLiteral("SELECT identity_status, identity_submitted_at FROM wallets WHERE user_id = ?"), {userId});
}

// The two paths of a submission, front first: each a file of the caller's own folder
// of the private space, named for one side, that the store holds.
std::optional<QStringList> cardPaths(Call &call, const QString &accountId) {
    // Splitting an empty text gives one empty entry, so a missing path fails the size check like
    // any other wrong count. An empty account id is refused because the folder built from it would
    // belong to no account.
    const QStringList paths = call.text(QStringLiteral("path")).split(QLatin1Char(','));
    if (paths.size() != 2 || accountId.isEmpty())
        return std::nullopt;
    static const QRegularExpression name(QStringLiteral("^ios-[0-9]{14}-([01])\\.jpg$"));
    // The closing slash matters: without it, account "12" would also match paths in the folder of
    // account "123".
    const QString folder = QStringLiteral("/member/idcard/") + accountId + QLatin1Char('/');
    // One slot for each side, indexed by the digit in the file name, so the order in which the
    // caller lists the photos does not matter.
    QStringList bySide{QString(), QString()};
    for (const QString &path : paths) {
        if (!path.startsWith(folder))
            return std::nullopt;
        const QString file = path.mid(folder.size());
        const auto match = name.match(file);
        if (!match.hasMatch())
            return std::nullopt;
        // The pattern admits only 0 or 1, which keeps the index inside bySide. For example,
        // "ios-20240102030405-1.jpg" fills slot 1, the back.
        const int side = match.captured(1).toInt();
        // Drops the leading slash, since the store is asked for a relative path; the submission
        // itself keeps the slash.
        const QString stored = path.mid(1);
        // A slot that is already filled means the same side came twice. With exactly two paths,
        // passing this check both times fills both slots.
        if (!bySide[side].isEmpty() || !media::isPlainPath(stored) ||
            media::keptFile(call.state, kPrivateSpace, stored).isEmpty())
            return std::nullopt;
        bySide[side] = path;
    }
    return bySide;
}

Reply submitIdentityCard(Call &call) {
    const RowOrRefusal account = callerRow(call, "users", "account_id");
    if (const auto *refused = std::get_if<Reply>(&account))
        return *refused;
    // Asking for the status can itself pass an overdue review, so this comes before the decision
    // whether a new submission is allowed. Past the checks below only None and Refused remain.
    const auto status = identityStatus(call.state, call.userId);
    if (!status)
        return refusal(QStringLiteral("用户不存在"));
    if (*status == IdentityStatus::Passed)
        return refusal(QStringLiteral("身份验证已通过"));
    if (*status == IdentityStatus::Reviewing)
        return refusal(QStringLiteral("身份证正在审核中"), 20002);
    const auto paths = cardPaths(call, std::get<Database::Row>(account).value(QStringLiteral("account_id")).toString());
    if (!paths)
        return refusal(QStringLiteral("请上传本人身份证的正反面照片"));

    Database &db = call.db();
    // One time text serves both rows, so the wallet and the card record of a submission agree on
    // when it was handed in.
    const QString submitted = timeText(now());
    const bool done = db.transaction([&] {
        // Only an account that is not under review (or through) starts one.
        return db.exec(QStringLiteral("UPDATE wallets SET identity_status = 1, identity_submitted_at = ?"
                                      " WHERE user_id = ? AND identity_status IN (0, 3)"),
                       {submitted, call.userId}) == 1 &&
               db.insert(QStringLiteral("INSERT INTO identity_cards (user_id, front_path, back_path, submitted_at)"
                                        " VALUES (?, ?, ?, ?)"),
                         {call.userId, paths->at(0), paths->at(1), submitted}) > 0;
    });
    if (!done)
        return refusal(QStringLiteral("身份证正在审核中"), 20002);
    return success(QString(), QStringLiteral("提交成功，请等待审核"));
}

} // namespace

// Reading the status may also write it: a review that has lasted long enough is passed here, at
// the moment someone asks, and no timer is involved. Gives nullopt when there is no wallet row.
std::optional<IdentityStatus> identityStatus(ServerState &state, qint64 userId) {
    const auto row = identityRow(state, userId);
    if (!row)
        return std::nullopt;
    auto status = IdentityStatus(row->value(QStringLiteral("identity_status")).toInt());
    // An account that never submitted has NULL here, which parses to an invalid time and so can't
    // count as overdue.
    const QDateTime submitted = QDateTime::fromString(row->value(QStringLiteral("identity_submitted_at")).toString(),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qint64 reviewSecs = state.options.identityReviewSecs;
    // A negative identityReviewSecs turns the automatic pass off, and 0 passes at the next read.
    // With 60, a card submitted at 12:00:00 is still under review at 12:00:59 and passes from
    // 12:01:00. If the update changes no row, the status read above is returned.
    if (status == IdentityStatus::Reviewing && reviewSecs >= 0 && submitted.isValid() &&
        submitted.secsTo(now()) >= reviewSecs && finishIdentityReview(state, userId, true))
        status = IdentityStatus::Passed;
    return status;
}

// The condition on status 1 lets a review end only once: a second call, or one for an account not
// under review, changes no row and gives false.
bool finishIdentityReview(ServerState &state, qint64 userId, bool passed) {
    return state.db.exec(
               QStringLiteral("UPDATE wallets SET identity_status = ? WHERE user_id = ? AND identity_status = 1"),
               {int(passed ? IdentityStatus::Passed : IdentityStatus::Refused), userId}) == 1;
}

void addIdentityRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("test/trade/withdraw/bingdCard"), Get | Post, Access::Token, submitIdentityCard);
}

} // namespace server
