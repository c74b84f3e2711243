#include "circle/JQXFRuleViewController.h"

#include "circle/JQXCirclePages.h"
#include "core/ui/PageKit.h"
#include "platform/ui/NavigationItem.h"

JQXFRuleViewController::JQXFRuleViewController(QObject *parent) : JQXRuleViewController(parent) {}

JQXFRuleViewController::~JQXFRuleViewController() = default;

void JQXFRuleViewController::viewDidLoad() {
    JQXRuleViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(PageKit::returnItem(this));
}

void JQXFRuleViewController::viewWillAppear(bool animated) {
    JQXRuleViewController::viewWillAppear(animated);
    JQXCirclePages::darkenBar(navigationController());
}
