/*
 * Dresses the shared rules page for the circle. Both overrides run the base version first, so that
 * the back item and the dark bar set here are the ones that remain.
 */
#include "circle/JQXFRuleViewController.h"

#include "circle/CirclePages.h"
#include "core/ui/kit/Makers.h"
#include "platform/ui/NavigationItem.h"

JQXFRuleViewController::JQXFRuleViewController(QObject *parent) : JQXRuleViewController(parent) {}

JQXFRuleViewController::~JQXFRuleViewController() = default;

void JQXFRuleViewController::viewDidLoad() {
    JQXRuleViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(Makers::returnItem(this));
}

void JQXFRuleViewController::viewWillAppear(bool animated) {
    JQXRuleViewController::viewWillAppear(animated);
    CirclePages::darkenBar(navigationController());
}
