#include "circle/JQXFRuleViewController.h"

#include "circle/CirclePages.h"
#include "core/ui/kit/PageKit.h"
#include "platform/ui/NavigationItem.h"

JQXFRuleViewController::JQXFRuleViewController(QObject *parent) : JQXRuleViewController(parent) {}

JQXFRuleViewController::~JQXFRuleViewController() = default;

void JQXFRuleViewController::viewDidLoad() {
    JQXRuleViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(PageKit::returnItem(this));
}

void JQXFRuleViewController::viewWillAppear(bool animated) {
    JQXRuleViewController::viewWillAppear(animated);
    CirclePages::darkenBar(navigationController());
}
