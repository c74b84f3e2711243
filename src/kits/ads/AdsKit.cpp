#include "kits/ads/AdsKit.h"

#include "platform/foundation/Logging.h"

namespace kits {

void LocalAdsKit::globalInit() {
    if (!m_initialized)
        qCDebug(lcKits) << "ads: started";
    m_initialized = true;
}

} // namespace kits
