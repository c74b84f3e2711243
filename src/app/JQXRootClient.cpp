/*
 * Builds each request from the main host and a fixed path, sends it with AFGET and maps the answer
 * to the model of that call.
 */
#include "app/JQXRootClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

rx::Observable<JQXRootModel> JQXRootClient::clientRequestCheckVersion(const QVariantMap &params) {
    // The path has no leading slash, so the host must end in one.
    const QString url = platform::Settings::instance().mainHost() + QStringLiteral("version/checkversion");
    return mapping::object<JQXRootModel>(Httphelper::AFGET(url, params));
}

rx::Observable<JQXAdvModel> JQXRootClient::clientRequestGetAdvArr(const QVariantMap &params) {
    const QString url = platform::Settings::instance().mainHost() + QStringLiteral("startup/startuplogo");
    return mapping::object<JQXAdvModel>(Httphelper::AFGET(url, params));
}
