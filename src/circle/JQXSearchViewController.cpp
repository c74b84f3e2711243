#include "circle/JQXSearchViewController.h"

#include "community/JQXCommunityPages.h"
#include "platform/ui/NavigationItem.h"

JQXSearchViewController::JQXSearchViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("搜索"));
    setHidesBottomBarWhenPushed(true);
}

void JQXSearchViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
