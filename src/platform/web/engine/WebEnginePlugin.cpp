#include "platform/web/engine/WebEnginePlugin.h"

#include "platform/web/engine/EngineWebPage.h"

#include <QCoreApplication>

// The engine's own set-up (a GL context shared with its renderer). It runs by itself only
// when the engine is linked into a program from the start, which would load GL and the
// engine at every start-up; loaded on demand, the module calls it before the first page.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace platform::web {

WebPageEngine *WebEnginePlugin::createPage(QWidget *parent, WebPageHost *host) {
    static const bool initialised = [] {
        QtWebEngineCore::initialize();
        return true;
    }();
    Q_UNUSED(initialised);
    return new EngineWebPage(parent, host);
}

} // namespace platform::web
