#include "shake/JQXCityGroupViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/View.h"

JQXCityGroupViewController::JQXCityGroupViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("zod"));
}

JQXCityGroupViewController::~JQXCityGroupViewController() = default;

void JQXCityGroupViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
}
