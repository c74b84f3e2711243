/*
 * Fetches the box number model with a GET to the main host, passing the caller's parameters
 * through and mapping the answer.
 */
#include "core/user/JQXTabbarClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

rx::Observable<JQXBoxNumberModel> JQXTabbarClient::clientRequestGetBoxTotalNumber(const QVariantMap &params) {
    const QString url = platform::Settings::instance().mainHost() + QStringLiteral("packet/newpacket");
    return mapping::object<JQXBoxNumberModel>(Httphelper::AFGET(url, params));
}
