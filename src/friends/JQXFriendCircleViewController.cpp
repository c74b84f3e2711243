#include "friends/JQXFriendCircleViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/View.h"

JQXFriendCircleViewController::JQXFriendCircleViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("diz"));
}

JQXFriendCircleViewController::~JQXFriendCircleViewController() = default;

void JQXFriendCircleViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
}
