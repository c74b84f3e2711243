/*
 * Keeps a page whose mark, when "YES", changes the title at once but the back item only in
 * viewDidLoad, so the mark must be set before the view loads.
 */
#include "messaging/SPSearchContactViewController.h"

#include "community/JQXCommunityPages.h"
#include "platform/ui/NavigationItem.h"

SPSearchContactViewController::SPSearchContactViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void SPSearchContactViewController::setMark(const QString &mark) {
    m_mark = mark;
    if (mark == QLatin1String("YES"))
        setTitle(QStringLiteral("添加老乡"));
}

void SPSearchContactViewController::viewDidLoad() {
    if (m_mark == QLatin1String("YES"))
        navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
