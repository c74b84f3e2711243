/*
 * Shows a picture with one line of text under it, both placed once in viewDidLoad from the
 * screen's size.
 */
#include "shop/goods/JQXHTFreshViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/goods/GoodsPageSupport.h"

JQXHTFreshViewController::JQXHTFreshViewController(QObject *parent) : ui::ViewController(parent) {}

void JQXHTFreshViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("f1f0f6"));
    setImage();
}

void JQXHTFreshViewController::setImage() {
    const qreal w = ui::Screen::width();
    const QPixmap picture = resourceImage(QStringLiteral("homeTaste_fresh"));
    auto *image = new ui::ImageView(picture, view());
    image->setObjectName(QStringLiteral("freshImageView"));
    // The picture keeps its own size and its centre lies a scaled 64 above the middle of the
    // screen, which is at 284 on a screen 568 high.
    const qreal centreY = ui::Screen::height() / 2.0 - Design::s(64);
    image->setFrame(
        QRectF((w - picture.width()) / 2.0, centreY - picture.height() / 2.0, picture.width(), picture.height()));
    auto *notice = new ui::Label(kNotice, view());
    notice->setObjectName(QStringLiteral("freshNoticeLabel"));
    notice->setFont(ui::Font::systemFont(16));
    notice->setTextColor(Design::hex("#888888"));
    notice->setTextAlignment(Qt::AlignCenter);
    // Its top comes from the picture's frame, so the picture must be placed before it.
    notice->setFrame(QRectF(0, image->frame().bottom() + Design::s(10), w, Design::s(30)));
}
