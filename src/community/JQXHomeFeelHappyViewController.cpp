#include "community/JQXHomeFeelHappyViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/View.h"

JQXHomeFeelHappyViewController::JQXHomeFeelHappyViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("rez"));
}

JQXHomeFeelHappyViewController::~JQXHomeFeelHappyViewController() = default;

void JQXHomeFeelHappyViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
}
