#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tribe's avatar, name and the QR code of its tribe link.
class SPTribeQRCodeViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit SPTribeQRCodeViewController(QObject *parent = nullptr);

    kits::IMTribe tribe() const { return m_tribe; }
    void setTribe(const kits::IMTribe &tribe) { m_tribe = tribe; }
    // The QR code of the text at that size (level Q, stretched to the size).
    static QImage generateQRCodeImageWithText(const QString &text, const QSize &size);

    ui::ImageView *qrCodeImageView() const { return m_qr; }
    ui::Label *nameLabel() const { return m_name; }

protected:
    void viewDidLoad() override;

private:
    kits::IMTribe m_tribe;
    QPointer<ui::ImageView> m_avatar;
    QPointer<ui::Label> m_name;
    QPointer<ui::ImageView> m_qr;
};
