/*
 * Fetches a person's record and the pictures of their posts, reads either answer, and opens the
 * person's space page. The two requests carry the session token read at the moment of the call and
 * report to one delegate, which tells them apart by URL. JQXPersonAnswer then turns the raw JSON
 * into either a result or a message, and its accessors format fields of that result.
 */
#include "friends/JQXPersonCalls.h"

#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "friends/JQXPersonFormat.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/NavigationController.h"

// Cancels whichever requests were started. The delegate is a raw pointer, so no request should go
// on reporting to it once this object is gone.
JQXPersonCalls::~JQXPersonCalls() {
    for (const auto &r : {m_infoRequest, m_picsRequest})
        if (r)
            r->cancel();
}

QString JQXPersonCalls::userInfoUrl() {
    return platform::Settings::instance().mainHost() + QStringLiteral("user/getuserinfo");
}

QString JQXPersonCalls::picturesUrl() {
    return platform::Settings::instance().communityHost() + QStringLiteral("topic/usertopicpics");
}

void JQXPersonCalls::requestInfo(const QString &accountId, QWidget *view) {
    // The overlay goes up before the request starts. Nothing here takes it down: the delegate has
    // to do that on success and on failure.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view);
    m_infoRequest = APIRequset::initWithUrl(userInfoUrl());
    m_infoRequest->setDelegate(m_delegate);
    m_infoRequest->APIGETRequestWithParameters(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("accountId"), accountId}});
}

void JQXPersonCalls::requestPictures(qint64 uid) {
    m_picsRequest = APIRequset::initWithUrl(picturesUrl());
    m_picsRequest->setDelegate(m_delegate);
    m_picsRequest->APIGETRequestWithParameters(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("uid"), uid}});
}

JQXPersonAnswer::JQXPersonAnswer(const QJsonValue &data) {
    const QJsonObject answer = data.toObject();
    // On a refusal result stays an empty object, so the accessors find no fields. On acceptance
    // message stays empty.
    accepted = json::int64(answer.value(QLatin1String("code"))) == 10000;
    if (accepted)
        result = answer.value(QLatin1String("resultCode")).toObject();
    else
        message = json::text(answer.value(QLatin1String("message")));
}

QString JQXPersonAnswer::text(const char *key) const {
    return json::text(result.value(QLatin1String(key)));
}

QString JQXPersonAnswer::maskedAccount() const {
    const QString account = text("accountId");
    return account.isEmpty() ? QString() : person_format::maskedAccount(account);
}

QString JQXPersonAnswer::region() const {
    return person_format::regionText(text("province"), text("city"), text("country"));
}

QStringList JQXPersonAnswer::pictures() const {
    // Blank pieces (a stray comma, a blank) name no picture.
    QStringList pictures;
    // For example "a, ,b," splits into "a", " ", "b" and "", and gives a and b. An empty text
    // splits into one empty piece and gives an empty list.
    for (const QString &piece : text("pics").split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            pictures << piece.trimmed();
    return pictures;
}

void openPersonalSpace(ui::ViewController *from, const pages::PersonalSpaceArgs &args) {
    // Checked before the page is made, so an early return leaves no page without an owner.
    if (args.uid.isEmpty() || !from->navigationController())
        return;
    ui::ViewController *space = nav::makePage(pages::PersonalSpace, args);
    if (!space)
        return;
    // Set before the push, so the flag is in place when the page enters the stack.
    space->setHidesBottomBarWhenPushed(true);
    from->navigationController()->pushViewController(space, true);
}
