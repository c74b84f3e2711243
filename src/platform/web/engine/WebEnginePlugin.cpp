#include "platform/web/engine/WebEnginePlugin.h"

#include "platform/web/engine/EngineWebPage.h"

namespace platform::web {

WebPageEngine *WebEnginePlugin::createPage(QWidget *parent, WebPageHost *host) {
    return new EngineWebPage(parent, host);
}

} // namespace platform::web
