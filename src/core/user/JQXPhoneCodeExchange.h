#pragma once

#include "core/models/JQXOPhoneCodeModel.h"
#include "platform/rx/Observable.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The two-step SMS-code exchange: "public/getsigncode" gives a sign for the number,
// then "public/getcode" with the same number and that sign has the code sent.
//
// The stream emits the second step's answer (refusals too: the page shows its
// message) and completes; an answer to the second step that is not an object emits
// nothing. It fails with an error of kDomain when the first step is refused or
// malformed, or when either step cannot reach the service; the error's message is
// what the page shows, and the page ends its count-down.
class JQXPhoneCodeExchange {
public:
    using SignStep = std::function<rx::Observable<QJsonObject>(const QVariantMap &params)>;
    using CodeStep = std::function<rx::Observable<JQXOPhoneCodeModel>(const QVariantMap &params)>;

    static const QString kDomain;
    enum ErrorCode { Refused = 1, Unreachable = 2 };

    // Through the given steps (a view model passes its service's calls). `signType`
    // absent sends "mobile" alone in the first step.
    static rx::Observable<JQXOPhoneCodeModel> request(SignStep signStep, CodeStep codeStep, const QString &mobile,
                                                      std::optional<int> signType, int codeType);
    // Through the user-data client's calls, which build the same two requests.
    static rx::Observable<JQXOPhoneCodeModel> request(const QString &mobile, std::optional<int> signType, int codeType);

    static bool isExchangeError(const rx::Error &error) { return error.domain == kDomain; }
    // The text for the user: the error's message for an exchange error, otherwise
    // the network tip.
    static QString tipFor(const rx::Error &error);
};
