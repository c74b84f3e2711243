#pragma once

#include "platform/web/WebEngineBackend.h"

#include <QObject>

namespace platform::web {

// The module's entry: ui::WebView finds it through QPluginLoader.
class WebEnginePlugin : public QObject, public WebEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID YD_WEB_ENGINE_FACTORY_IID)
    Q_INTERFACES(platform::web::WebEngineFactory)
public:
    WebPageEngine *createPage(QWidget *parent, WebPageHost *host) override;
};

} // namespace platform::web
