#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"
#include "kits/im/IMKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class TextField;
} // namespace ui

class SPQRCodeReaderViewController;

class SPQRCodeReaderViewControllerDelegate {
public:
    virtual ~SPQRCodeReaderViewControllerDelegate() = default;
    virtual void qrcodeReaderViewController(SPQRCodeReaderViewController *reader, const QString &result) = 0;
};

// "扫一扫": reads one QR code. The desktop's camera is a picture the user chooses; the
// first code found in it is handed to the delegate, with a beep.
class SPQRCodeReaderViewController : public JQXIMRootViewController {
    Q_OBJECT
public:
    explicit SPQRCodeReaderViewController(QObject *parent = nullptr);

    static bool isAvailable();
    void setDelegate(SPQRCodeReaderViewControllerDelegate *delegate) { m_delegate = delegate; }
    bool isScanning() const { return m_scanning; }
    void startScanning();
    void stopScanning();
    // The camera: a chosen picture; its first QR code, if any, is the result.
    void choosePicture();
    void readImage(const QImage &image);
    static inline const QString kBeep = QStringLiteral("qrcode_scanner_beep.wav");

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    SPQRCodeReaderViewControllerDelegate *m_delegate = nullptr;
    bool m_scanning = false;
    QPointer<ui::Button> m_choose;
};

// Finds a tribe by its number, typed or read from a tribe's QR code, and opens its
// profile, where the user can join.
class SPSearchTribeViewController : public JQXIMRootViewController, public SPQRCodeReaderViewControllerDelegate {
    Q_OBJECT
public:
    explicit SPSearchTribeViewController(QObject *parent = nullptr);
    ~SPSearchTribeViewController() override;

    ui::TextField *searchTextField() const { return m_field; }
    bool shouldAutoBeginSearch() const { return m_autoSearch; }
    bool isSearching() const { return m_searching; }

    void onSearch();
    void presentTribeProfileViewControllerWithTribe(const kits::IMTribe &tribe);
    void presentQRCodeReaderViewController();
    void qrcodeReaderViewController(SPQRCodeReaderViewController *reader, const QString &result) override;
    QString description() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<ui::TextField> m_field;
    bool m_autoSearch = false;
    bool m_searching = false;
};
