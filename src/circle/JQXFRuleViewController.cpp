#include "circle/JQXFRuleViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

JQXFRuleViewController::JQXFRuleViewController(QObject *parent) : JQXRuleViewController(parent) {}

JQXFRuleViewController::~JQXFRuleViewController() = default;

void JQXFRuleViewController::viewDidLoad() {
    JQXRuleViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(JQXPostPages::returnItem(this));
}

void JQXFRuleViewController::viewWillAppear(bool animated) {
    JQXRuleViewController::viewWillAppear(animated);
    if (navigationController())
        navigationController()->navigationBar()->setBarTintColor(CommUtls::colorWithHexString(QStringLiteral("#37363b")));
}
