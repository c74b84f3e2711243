#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Hands a web address to the desktop's browser. The address comes from the server, so
// only http and https with a host go out: nothing else may start a local program.
class UrlOpener {
public:
    using Handler = std::function<void(const QUrl &)>;

    static bool isWebAddress(const QUrl &url);
    // False, and nothing opens, unless the text is such an address.
    static bool openWebAddress(const QString &address);
    // Where the addresses go instead of the desktop (tests); empty: the desktop again.
    static void setHandlerForTesting(Handler handler);
};
