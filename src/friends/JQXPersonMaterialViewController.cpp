#include "friends/JQXPersonMaterialViewController.h"

#include "community/JQXCommunityPages.h"
#include "platform/ui/NavigationItem.h"

JQXPersonMaterialViewController::JQXPersonMaterialViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("详细资料"));
    setHidesBottomBarWhenPushed(true);
}

void JQXPersonMaterialViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
