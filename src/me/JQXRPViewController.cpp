#include "me/JQXRPViewController.h"

#include "platform/foundation/Settings.h"

JQXRPViewController::JQXRPViewController(QObject *parent) : JQXWebViewController(parent) {
    setUrl(platform::Settings::instance().communityHost() + QStringLiteral("public/getcredit"));
    setTitleStr(kTitle);
    setHidesBottomBarWhenPushed(true);
}
