/*
 * Drives two pages that lead from a tribe number, typed or scanned, to that tribe's profile. The
 * search page pushes the reader and makes itself its delegate; the reader hands back the text of a
 * decoded code through qrcodeReaderViewController. When that text is a tribe link, the handler
 * fills the field and raises m_autoSearch, and the search itself starts in viewDidAppear once the
 * page is on screen again. m_searching keeps a single request in flight, and m_scanning decides
 * whether the reader accepts a picture.
 */
#include "messaging/tribes/SPSearchTribeViewController.h"

#include "core/media/LZAudioTool.h"
#include "core/ui/kit/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/tribes/SPTribeLink.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/device/ImagePicker.h"
#include "platform/device/QRCode.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// The reader

SPQRCodeReaderViewController::SPQRCodeReaderViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

bool SPQRCodeReaderViewController::isAvailable() {
    return device::ImagePicker::isSourceTypeAvailable(device::ImagePicker::SourceType::Camera);
}

void SPQRCodeReaderViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    setTitle(QStringLiteral("扫一扫"));
    view()->setBackgroundColor(QColor(0x22, 0x22, 0x22));
    auto *frame = new ui::View(view());
    frame->setObjectName(QStringLiteral("scanFrameView"));
    frame->setBorder(2, QColor(0x09, 0xba, 0x07));
    frame->setFrame(QRectF((ui::Screen::width() - 220) / 2.0, 60, 220, 220));
    auto *hint = new ui::Label(QStringLiteral("将二维码放入框内，即可自动扫描"), view());
    hint->setTextColor(Qt::white);
    hint->setFont(ui::Font::systemFont(13));
    hint->setTextAlignment(Qt::AlignCenter);
    hint->setFrame(QRectF(0, 290, ui::Screen::width(), 20));
    m_choose = new ui::Button(QStringLiteral("选择二维码图片"), view());
    m_choose->setObjectName(QStringLiteral("chooseQRCodeButton"));
    m_choose->setTitleColor(Qt::white);
    m_choose->setBackgroundColor(QColor(0x09, 0xba, 0x07));
    m_choose->setCornerRadius(4);
    m_choose->setFrame(QRectF((ui::Screen::width() - 200) / 2.0, 330, 200, 40));
    QPointer<SPQRCodeReaderViewController> self(this);
    m_choose->addAction([self] {
        if (self)
            self->choosePicture();
    });
    // Follows the same test as startScanning: without a camera source m_scanning stays false and
    // choosePicture would return at once.
    m_choose->setEnabled(isAvailable());
}

void SPQRCodeReaderViewController::viewWillAppear(bool animated) {
    JQXIMRootViewController::viewWillAppear(animated);
    // Runs on each appearance, so a reader that stopped after a code accepts pictures again when
    // the user comes back to it.
    startScanning();
}

void SPQRCodeReaderViewController::viewWillDisappear(bool animated) {
    JQXIMRootViewController::viewWillDisappear(animated);
    stopScanning();
}

void SPQRCodeReaderViewController::startScanning() {
    // Scanning is only this flag; nothing runs in the background, so starting twice is harmless.
    m_scanning = isAvailable();
}

void SPQRCodeReaderViewController::stopScanning() {
    m_scanning = false;
}

void SPQRCodeReaderViewController::choosePicture() {
    if (!m_scanning)
        return;
    QPointer<SPQRCodeReaderViewController> self(this);
    device::ImagePicker::pickImage(view(), device::ImagePicker::SourceType::Camera,
                                   [self](const std::optional<device::PickedImage> &picked) {
                                       // An empty result leaves m_scanning as it was, so the user
                                       // can open the picker again.
                                       if (self && picked)
                                           self->readImage(picked->image);
                                   });
}

void SPQRCodeReaderViewController::readImage(const QImage &image) {
    // Tested again because scanning may have stopped while the picker was open, and because this
    // method can be called without choosePicture.
    if (!m_scanning)
        return;
    const std::optional<QString> text = device::QRCode::read(image);
    // A picture without a readable code changes nothing: scanning stays on for another try.
    if (!text)
        return;
    // Stops before the delegate is told, so one start of scanning yields at most one result; a
    // further readImage call returns at the top.
    stopScanning();
    if (m_delegate)
        m_delegate->qrcodeReaderViewController(this, *text);
    // Uses only static members, so it does not depend on what the delegate did with the reader,
    // such as popping it.
    LZAudioTool::playMusic(kBeep);
}

// The search page

SPSearchTribeViewController::SPSearchTribeViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

SPSearchTribeViewController::~SPSearchTribeViewController() {
    // Takes down this page's own indicator if the page goes away while a request is still open.
    SPUtil::sharedInstance().setWaitingIndicatorShown(false, description());
}

QString SPSearchTribeViewController::description() const {
    // The object's address keeps the keys of two live pages apart, so hiding one page's indicator
    // leaves the other's alone.
    return QStringLiteral("<SPSearchTribeViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void SPSearchTribeViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索加入群"));
    QPointer<SPSearchTribeViewController> self(this);
    m_field = new ui::TextField(view());
    m_field->setObjectName(QStringLiteral("searchTextField"));
    m_field->setPlaceholder(QStringLiteral("输入群号"));
    m_field->setBackgroundColor(Qt::white);
    m_field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    m_field->setFrame(QRectF(10, 12, ui::Screen::width() - 20, 38));
    m_field->setReturnAction([self] {
        if (self)
            self->onSearch();
    });
    view()->setTapAction([self] {
        if (self && self->m_field)
            self->m_field->resignFirstResponder();
    });
    // The scan button exists only where a camera source does; elsewhere typing is the one way in.
    if (SPQRCodeReaderViewController::isAvailable())
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage(
            QIcon(platform::Resources::imagePath(QStringLiteral("qrcode_scan_icon"))),
            [self] {
                if (self)
                    self->presentQRCodeReaderViewController();
            },
            QStringLiteral("scanButton")));
}

void SPSearchTribeViewController::viewDidAppear(bool animated) {
    JQXIMRootViewController::viewDidAppear(animated);
    if (m_autoSearch) {
        // Cleared before the search, so the next appearance focuses the field instead of searching
        // again.
        m_autoSearch = false;
        onSearch();
    } else if (m_field) {
        m_field->becomeFirstResponder();
    }
}

void SPSearchTribeViewController::viewWillDisappear(bool animated) {
    JQXIMRootViewController::viewWillDisappear(animated);
    if (m_field)
        m_field->resignFirstResponder();
}

void SPSearchTribeViewController::onSearch() {
    const QString text = m_field ? m_field->text() : QString();
    // A second press during a request is dropped, not queued.
    if (text.isEmpty() || m_searching)
        return;
    QPointer<SPSearchTribeViewController> self(this);
    // Shared by the missing kit and the failed request. The tip goes over the navigation
    // controller's view if there is one, otherwise over the page's own.
    auto notFound = [self] {
        if (self)
            JQXLoading::JQXToolTipInWindow(QStringLiteral("未找到该群，请确认群帐号后重试"),
                                           self->navigationController() ? self->navigationController()->view()
                                                                        : self->view());
    };
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        // No kit object, no answer: the page does not wait for one.
        notFound();
        return;
    }
    m_searching = true;
    // Copied into the callback as a string, since description() cannot be called once the page is
    // gone.
    const QString key = description();
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, key);
    kit->tribeService().requestTribe(text, [self, key, notFound](const rx::Error &e, const kits::IMTribe &tribe) {
        // Comes before the check of self so that the indicator is hidden even when the page no
        // longer exists.
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (!self)
            return;
        // Reset ahead of the error branch; otherwise one failed search would block all later ones
        // on this page.
        self->m_searching = false;
        if (e.code != 0) {
            notFound();
            return;
        }
        if (self->m_field)
            self->m_field->resignFirstResponder();
        self->presentTribeProfileViewControllerWithTribe(tribe);
    });
}

void SPSearchTribeViewController::presentTribeProfileViewControllerWithTribe(const kits::IMTribe &tribe) {
    if (!tribe.isValid() || !navigationController())
        return;
    auto *profile = qobject_cast<SPTribeProfileViewController *>(
        SPTribeStoryboard::instantiate(QStringLiteral("SPTribeProfileViewController")));
    profile->setTribe(tribe);
    navigationController()->pushViewController(profile, true);
}

void SPSearchTribeViewController::presentQRCodeReaderViewController() {
    auto *reader = new SPQRCodeReaderViewController;
    reader->setDelegate(this);
    // The reader is made without a parent, so with no navigation controller to take it, it has to
    // be deleted here.
    if (navigationController())
        navigationController()->pushViewController(reader, true);
    else
        delete reader;
}

void SPSearchTribeViewController::qrcodeReaderViewController(SPQRCodeReaderViewController *, const QString &result) {
    const std::optional<QString> tribeId = SPTribeLink::read(result);
    if (!tribeId)
        return; // another code: the reader stays, stopped, until the user goes back
    // Pops to this page by name rather than by one step, so whatever lies above it goes too.
    if (navigationController())
        navigationController()->popToViewController(this, true);
    if (m_field)
        m_field->setText(*tribeId);
    // Read by the next viewDidAppear. A link with tribeId=123 puts "123" in the field, and
    // onSearch then requests tribe 123 without a key press.
    m_autoSearch = true;
}
