/*
 * Chains two requests into one stream: the first answer is checked for a sign, and only a valid
 * sign starts the second request. Failures of either step are reduced to errors of one domain,
 * whose message can be shown to the user. The steps are passed in as functions, so the chain works
 * with a service's calls or directly with the client.
 */
#include "core/user/JQXPhoneCodeExchange.h"

#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/user/JQXMyInfoClient.h"

const QString JQXPhoneCodeExchange::kDomain = QStringLiteral("JQXPhoneCodeExchange");

namespace {

const QString kMobile = QStringLiteral("mobile");
const QString kType = QStringLiteral("type");
const QString kSign = QStringLiteral("sign");

rx::Error unreachable() {
    return rx::Error{JQXPhoneCodeExchange::kDomain, JQXPhoneCodeExchange::Unreachable, Failure::kNetworkTip};
}

// The sign of an accepted first step; an error for a refusal or a malformed answer.
std::optional<QString> signOf(const QJsonObject &answer, rx::Error *refusal) {
    const QJsonValue result = answer.value(QLatin1String("resultCode"));
    const QString sign = json::text(result, u"sign");
    // The sign sits inside the resultCode object, so success alone is not enough: a successful
    // answer with an empty sign also ends the exchange.
    if (json::isSuccess(answer) && result.isObject() && !sign.isEmpty())
        return sign;
    const QString message = json::text(answer.value(QLatin1String("message")));
    // The service's own message is used only for a real refusal. An empty answer, or a success
    // without a sign, gives the network tip instead, though the code is still Refused.
    const bool refused = !answer.isEmpty() && !json::isSuccess(answer) && !message.isEmpty();
    *refusal = rx::Error{JQXPhoneCodeExchange::kDomain, JQXPhoneCodeExchange::Refused,
                         refused ? message : Failure::kNetworkTip};
    return std::nullopt;
}

} // namespace

QString JQXPhoneCodeExchange::tipFor(const rx::Error &error) {
    // Errors from other domains may carry technical text, so their message is not shown.
    return isExchangeError(error) && !error.message.isEmpty() ? error.message : Failure::kNetworkTip;
}

rx::Observable<JQXOPhoneCodeModel> JQXPhoneCodeExchange::request(SignStep signStep, CodeStep codeStep,
                                                                 const QString &mobile, std::optional<int> signType,
                                                                 int codeType) {
    QVariantMap first{{kMobile, mobile}};
    if (signType)
        first.insert(kType, *signType);
    // The number is taken now: the second step asks for the number the sign was
    // issued for, whatever the page's field holds by the time the sign arrives.
    const auto exchange = signStep(first).flatMap([codeStep, mobile, codeType](const QJsonObject &answer) {
        rx::Error refusal;
        const std::optional<QString> sign = signOf(answer, &refusal);
        if (!sign)
            return rx::Observable<JQXOPhoneCodeModel>::error(refusal);
        // The type sent here is codeType; signType belongs to the first step alone.
        return codeStep(QVariantMap{{kMobile, mobile}, {kSign, *sign}, {kType, codeType}});
    });
    // This outer stream filters the chain: an unmapped model is dropped while completion still
    // passes, refusals keep their message, and other errors become Unreachable.
    return rx::Observable<JQXOPhoneCodeModel>::create([exchange](const rx::SubscriberPtr<JQXOPhoneCodeModel> &down) {
        return exchange.subscribe(
            [down](const JQXOPhoneCodeModel &model) {
                if (model.mapped)
                    down->onNext(model);
            },
            [down](const rx::Error &e) { down->onError(isExchangeError(e) ? e : unreachable()); },
            [down] { down->onCompleted(); });
    });
}

rx::Observable<JQXOPhoneCodeModel> JQXPhoneCodeExchange::request(const QString &mobile, std::optional<int> signType,
                                                                 int codeType) {
    // The client keeps no state: each step gets its own.
    return request([](const QVariantMap &p) { return JQXMyInfoClient().clientRequestMobileCode(p); },
                   [](const QVariantMap &p) { return JQXMyInfoClient().clientRequestMobileCodeSign(p); }, mobile,
                   signType, codeType);
}
