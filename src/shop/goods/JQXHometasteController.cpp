#include "shop/goods/JQXHometasteController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/View.h"

JQXHometasteController::JQXHometasteController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("家乡味"));
}

JQXHometasteController::~JQXHometasteController() = default;

void JQXHometasteController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
}
