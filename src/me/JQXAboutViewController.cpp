/*
 * Builds a static page once, when its view loads: a back bar, the icon centred 150 points from the
 * top, and the version text centred under it.
 */
#include "me/JQXAboutViewController.h"

#include "core/CommonUtls/CommUtls.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

JQXAboutViewController::JQXAboutViewController(QObject *parent) : JQXBaseViewController(parent) {}

QString JQXAboutViewController::versionText() {
    return QStringLiteral("V") + CommUtls::appVersion();
}

void JQXAboutViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    Makers::configBackBar(this, QStringLiteral("版本检测"), ui::Font::boldSystemFont(20));
    const QPixmap picture = resourceImage(QStringLiteral("company_icon"));
    auto *icon = new ui::ImageView(picture, view());
    icon->setObjectName(QStringLiteral("companyIconImageView"));
    // The size in points, not pixels: a picture 240 pixels wide with a device pixel ratio of 2 is
    // laid out 120 wide.
    const QSizeF size = picture.deviceIndependentSize();
    icon->setFrame(QRectF((ui::Screen::width() - size.width()) / 2, 150, size.width(), size.height()));
    auto *label = new ui::Label(versionText(), view());
    label->setObjectName(QStringLiteral("versionLabel"));
    label->setTextAlignment(Qt::AlignCenter);
    // Placed from the icon's bottom edge, so it moves with the picture's height: an icon 120 high
    // puts it at 290.
    label->setFrame(QRectF((ui::Screen::width() - 60) / 2, icon->frame().bottom() + 20, 60, 30));
}
