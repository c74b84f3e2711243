/*
 * Sets title and address at construction; "qrc" before a resource path such as ":/html/wan.html"
 * makes a URL, while an empty path stays empty.
 */
#include "shake/JQXIntrolViewController.h"

#include "platform/foundation/Resources.h"

JQXIntrolViewController::JQXIntrolViewController(QObject *parent) : JQXMyInfoHTML5ViewController(parent) {
    setTitleString(QStringLiteral("玩法介绍"));
    setUrlString(pageUrl());
}

QString JQXIntrolViewController::pageUrl() {
    const QString path = platform::Resources::path(QStringLiteral("html"), QStringLiteral("wan.html"));
    return path.isEmpty() ? QString() : QStringLiteral("qrc") + path;
}
