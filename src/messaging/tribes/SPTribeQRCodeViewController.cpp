/*
 * Builds a page with one white card that shows a tribe's picture, its name and a QR code of its
 * link. The tribe has to be set before the view loads: viewDidLoad copies it into the widgets
 * once, and a later setTribe changes only the stored value. The code image comes from a static
 * helper that needs no page.
 */
#include "messaging/tribes/SPTribeQRCodeViewController.h"

#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPUtil.h"
#include "messaging/tribes/SPTribeLink.h"
#include "platform/device/QRCode.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

SPTribeQRCodeViewController::SPTribeQRCodeViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("群二维码"));
    setHidesBottomBarWhenPushed(true);
}

QImage SPTribeQRCodeViewController::generateQRCodeImageWithText(const QString &text, const QSize &size) {
    return device::QRCode::make(text, size, device::QRCode::CorrectionLevel::Q);
}

void SPTribeQRCodeViewController::viewDidLoad() {
    view()->setBackgroundColor(QColor(0xf1, 0xf0, 0xf6));
    QPointer<SPTribeQRCodeViewController> self(this);
    navigationItem()->setLeftBarButtonItem(JQXIMRootViewController::backItem(this));
    auto *card = new ui::View(view());
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(6);
    card->setFrame(QRectF(20, 20, ui::Screen::width() - 40, 360));
    m_avatar = new ui::ImageView(card);
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    m_avatar->setFrame(QRectF(20, 20, 50, 50));
    m_avatar->setCircle(true);
    m_avatar->setImage(SPUtil::sharedInstance().avatarForTribe(m_tribe));
    m_name = new ui::Label(m_tribe.name, card);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setFont(ui::Font::boldSystemFont(16));
    m_name->setFrame(QRectF(82, 20, card->width() - 100, 50));
    m_qr = new ui::ImageView(card);
    m_qr->setObjectName(QStringLiteral("qrCodeImageView"));
    // The code is a square, 30 in from both sides of the card: a screen 360 wide gives a card of
    // 320 and a side of 260.
    const int side = card->width() - 60;
    m_qr->setFrame(QRectF(30, 90, side, side));
    // The image is made at the view's own size, so the frame has to be set before this line.
    m_qr->setImage(generateQRCodeImageWithText(SPTribeLink::write(m_tribe.tribeId), m_qr->size()));
}
