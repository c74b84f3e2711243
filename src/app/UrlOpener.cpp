/*
 * Checks an address, then passes it to the test handler if one is set, else to the desktop.
 */
#include "app/UrlOpener.h"

#include "platform/foundation/Logging.h"

#include <QDesktopServices>

namespace {
UrlOpener::Handler &testHandler() {
    static UrlOpener::Handler handler;
    return handler;
}
} // namespace

bool UrlOpener::isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool UrlOpener::openWebAddress(const QString &address) {
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url)) {
        // Only the start of the scheme is logged, not the address.
        qCWarning(lcUi) << "not opening an address of scheme" << url.scheme().left(16);
        return false;
    }
    if (testHandler())
        testHandler()(url);
    else
        QDesktopServices::openUrl(url); // xdg-open with the address as its own argument
    return true;
}

void UrlOpener::setHandlerForTesting(Handler handler) {
    testHandler() = std::move(handler);
}
