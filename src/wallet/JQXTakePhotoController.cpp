/*
 * Collects a picture of each side of the card, uploads both and submits their paths for review.
 * Each picture taken is kept in its image view, and submitting reads both from there, halves them,
 * encodes them as JPEG and starts the two uploads together. The upload that completes the pair
 * triggers the submission, and an accepting answer leads back to the withdrawal page after a
 * delay. The running attempt's number and active flag decide which callbacks still count, and
 * together with the accepted flag they decide whether the submit button can be pressed.
 */
#include "wallet/JQXTakePhotoController.h"

#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXAccountForm.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "platform/device/ImagePicker.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXWalletRequest.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

// QImageWriter takes a quality from 0 to 100. A lower value makes smaller uploads, but blurs the
// fine print on the card.
constexpr int kJpegQuality = 80;

// Encodes in memory: the buffer writes straight into the byte array that is returned. The picture
// is converted to RGB32 first because JPEG has no alpha channel.
QByteArray jpeg(const QImage &image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return data;
}

} // namespace

JQXTakePhotoController::JQXTakePhotoController(QObject *parent) : ui::ViewController(parent) {}

JQXTakePhotoController::~JQXTakePhotoController() = default;

void JQXTakePhotoController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavgationBar();
    setupUI();
}

void JQXTakePhotoController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    JQXAccountForm::showCheckBar(this);
}

// Runs when another page is pushed on top as well as when this one is popped, which is why the bar
// is brought up in viewWillAppear and not once at load.
void JQXTakePhotoController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXTakePhotoController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The page lies under the bar once it shows, so the content scrolls within that.
    if (m_scrollView)
        m_scrollView->setFrame(QRectF(view()->rect()));
}

void JQXTakePhotoController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    QPointer<JQXTakePhotoController> self(this);
    JQXAccountForm::configCheckBar(this, kTitle, [self] {
        if (self)
            self->leftButtonClick();
    });
    updateSubmitButton();
}

// Builds a new bar button each time, with its enabled state taken from the attempt and the
// accepted flag. It must therefore be called after either of them changes, or the bar keeps
// showing the old state.
void JQXTakePhotoController::updateSubmitButton() {
    QPointer<JQXTakePhotoController> self(this);
    ui::BarButtonItem submit = ui::BarButtonItem::withTitle(
        QStringLiteral("提交"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("submitButton"));
    submit.tintColor = Design::hex("#353535");
    // One attempt at a time, and none after the service accepted one.
    submit.enabled = !m_attempt.active && !m_accepted;
    navigationItem()->setRightBarButtonItem(submit);
}

void JQXTakePhotoController::setupUI() {
    const qreal w = ui::Screen::width();
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("photoScrollView"));
    m_scrollView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_scrollView->setFrame(QRectF(view()->rect()));
    m_scrollView->setContentSize(QSizeF(0, Design::s(680)));
    QWidget *content = m_scrollView->contentView();

    const QColor grey = Design::hex("#888888");
    const QColor line = Design::hex("#d8d8d8");
    struct Side {
        const char *caption;
        int tag;
        const char *frameName;
    };
    // The order must match Slot, since the loop index serves as the slot for the member arrays.
    // The tag is what photoBtnClick turns back into a slot.
    const Side sides[] = {{"身份证正面", kFrontTag, "positiveButton"}, {"身份证反面", kBackTag, "oppositeButton"}};
    qreal top = 0;
    QPointer<JQXTakePhotoController> self(this);
    for (int i = 0; i < 2; ++i) {
        const Side &side = sides[i];
        ui::Label *caption = Makers::label(QString::fromUtf8(side.caption), 16, grey, content);
        caption->setFrame(QRectF(QPointF(Design::s(10), top + Design::s(10)), caption->sizeThatFits(QSizeF(w, 100))));
        ui::View *upper = Makers::rule(QRectF(0, caption->frame().bottom() + Design::s(10), w, 0.5), line, content);
        ui::View *panel = Makers::rule(QRectF(0, upper->frame().bottom(), w, Design::s(235)), Qt::white, content);
        ui::View *lower = Makers::rule(QRectF(0, panel->frame().bottom(), w, 0.5), line, content);
        // Carries the lower edge to the next round, so the second side stacks under the first.
        // With a scale of 1 and a caption 20 high, the first caption spans 10 to 30, the panel
        // 40.5 to 275.5 and the lower rule ends at 276, which puts the second caption at 286.
        top = lower->frame().bottom();

        auto *frame = new ui::Button(panel);
        frame->setObjectName(QLatin1String(side.frameName));
        frame->setBorder(0.5, line);
        frame->setFrame(QRectF(Design::s(20), Design::s(15), w - 2 * Design::s(20), Design::s(150)));
        auto *imageView = new ui::ImageView(frame);
        imageView->setObjectName(i == Front ? QStringLiteral("frontImageView") : QStringLiteral("backImageView"));
        imageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        imageView->setFrame(QRectF(Design::s(50), Design::s(5), frame->width() - 2 * Design::s(50),
                                   frame->height() - 2 * Design::s(5)));
        m_imageViews[i] = imageView;

        ui::Label *placeholder = Makers::label(QStringLiteral("照       片"), 16, grey, content);
        const QSizeF placeholderSize = placeholder->sizeThatFits(QSizeF(w, 100));
        // The placeholder is a child of the content, while the frame's geometry is relative to its
        // panel. Adding the panel's origin converts the centre to content coordinates; without it
        // both placeholders would land near the top of the page.
        const QPointF centre = frame->geometry().center() + panel->frame().topLeft();
        placeholder->setFrame(
            QRectF(centre - QPointF(placeholderSize.width() / 2, placeholderSize.height() / 2), placeholderSize));
        m_photos[i] = placeholder;

        ui::Button *camera = JQXAccountForm::greenButton(QStringLiteral("点此拍照"), 20, Design::s(5), panel);
        camera->setObjectName(i == Front ? QStringLiteral("frontPhotoButton") : QStringLiteral("backPhotoButton"));
        camera->setTag(side.tag);
        camera->setFrame(QRectF(20, frame->frame().bottom() + 15, w - 40, Design::s(47)));
        // The tag is copied into the closure, because the table it comes from is local to this
        // method and gone when the button is pressed.
        camera->addAction([self, tag = side.tag] {
            if (self)
                self->photoBtnClick(tag);
        });
        m_photoBtns[i] = camera;
    }
}

void JQXTakePhotoController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// A null picture changes nothing, so an earlier one survives. A retake replaces the image in the
// view, which is the only place the page keeps it.
void JQXTakePhotoController::pictureTaken(Slot slot, const QImage &picture) {
    if (picture.isNull())
        return;
    if (m_photos[slot])
        m_photos[slot]->hide();
    m_imageViews[slot]->setImage(picture);
    m_photoBtns[slot]->setTitle(QStringLiteral("重拍照片"));
}

// Stretches the image to exactly the given size, so keeping the proportions is up to the caller.
// The white fill shows through wherever the source is transparent; a new QImage starts with
// undefined pixels.
QImage JQXTakePhotoController::reSizeImage(const QImage &image, const QSize &size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

void JQXTakePhotoController::rightButtonClick() {
    // Checked here as well as on the bar button, since the method is public and can be called
    // without it.
    if (m_attempt.active || m_accepted)
        return;
    // Both pictures are copied out before anything starts, so a retake during the uploads does not
    // alter what this attempt sends.
    const QImage front = m_imageViews[Front]->image().toImage();
    const QImage back = m_imageViews[Back]->image().toImage();
    if (front.isNull() || back.isNull()) {
        JQXAccountForm::showRefusal(kMissingRefusal, this);
        return;
    }
    JQXUserInfoManagerShared &session = JQXUserInfoManagerShared::sharedInstance();
    // Nothing of an identity card leaves the phone without a user to file it under.
    if (!session.checkUserIsLogin()) {
        presentLoginGate(this);
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    // Whatever an earlier attempt still uploads is of no use now.
    m_uploads.dispose();
    // Each attempt gets a new number. A callback from attempt 1 that still arrives while attempt 2
    // runs carries a 1, fails the comparison with 2 and is dropped.
    m_attempt.id += 1;
    m_attempt.active = true;
    // One entry per slot, where an empty string means the address has not arrived yet.
    // uploadArrived indexes the list directly, so it must hold two entries from the start.
    m_attempt.addresses = QStringList{QString(), QString()};
    updateSubmitButton();

    const QString directory = QStringLiteral("member/idcard/%1").arg(session.readAccountId());
    const QImage pictures[] = {front, back};
    kits::ECMediaStore &store = kits::Kits::instance().ecommerce().mediaStore();
    QPointer<JQXTakePhotoController> self(this);
    for (int i = 0; i < 2; ++i) {
        const QImage &picture = pictures[i];
        // Halving both sides keeps the proportions and leaves about a quarter of the pixels: 4032
        // by 3024 becomes 2016 by 1512.
        const QImage half = reSizeImage(picture, QSize(picture.width() / 2, picture.height() / 2));
        kits::MediaUpload upload;
        upload.data = jpeg(half);
        upload.space = kits::kMediaSpacePrivate;
        upload.directory = directory;
        // The time is only exact to the second and both uploads start in the same loop, so the
        // trailing 0 or 1 is what keeps the two names apart.
        upload.fileName =
            QStringLiteral("ios-%1-%2.jpg")
                .arg(platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                .arg(i);
        // Copied to a local so that the closures hold the number of this attempt; reading the
        // member later would give the current one.
        const int attemptId = m_attempt.id;
        const Slot slot = Slot(i);
        m_uploads.add(store.upload(
            upload, nullptr,
            [self, attemptId, slot](const QString &address) {
                if (self)
                    self->uploadArrived(attemptId, slot, address);
            },
            [self, attemptId](const rx::Error &) {
                if (self)
                    self->uploadFailed(attemptId);
            }));
    }
}

// The uploads may finish in either order. If the back comes first, the list is an empty string and
// the back's address, and the method waits; the front then fills slot 0 and the submission starts.
// The address is stored by slot, so the front comes first in the list either way.
void JQXTakePhotoController::uploadArrived(int attemptId, Slot slot, const QString &address) {
    if (!m_attempt.active || attemptId != m_attempt.id)
        return;
    m_attempt.addresses[slot] = address;
    if (m_attempt.addresses[Front].isEmpty() || m_attempt.addresses[Back].isEmpty())
        return;
    submitPhotoesToserive(m_attempt.addresses);
}

// One failed side ends the whole attempt and drops the other upload. Should that one fail too, it
// finds the attempt inactive and shows no second tip.
void JQXTakePhotoController::uploadFailed(int attemptId) {
    if (!m_attempt.active || attemptId != m_attempt.id)
        return;
    endAttempt(kRetryTip);
}

// Sends the two paths as one comma-separated parameter, front before back. The attempt stays
// active until the answer, so the submit button remains disabled during this request too.
void JQXTakePhotoController::submitPhotoesToserive(const QStringList &addresses) {
    QStringList paths;
    for (const QString &address : addresses)
        paths << kits::ECMediaStore::pathOnHost(address);
    QPointer<JQXTakePhotoController> self(this);
    // Kept apart from the uploads, whose bag is disposed when an attempt ends or a new one begins.
    m_bag.add(
        JQXWalletRequest::directGET(platform::Settings::instance().testHost() + kSubmitPath,
                                    {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                     {QStringLiteral("path"), paths.join(QLatin1Char(','))}})
            .subscribe(
                [self](const QJsonValue &answer) {
                    if (self)
                        self->submissionAnswered(answer);
                },
                [self](const rx::Error &) {
                    if (self)
                        self->endAttempt(kFailureTip);
                }));
}

// Only the code 10000 counts as accepted. Any other answer ends the attempt with the retry tip,
// and the user can submit the same pictures again.
void JQXTakePhotoController::submissionAnswered(const QJsonValue &answer) {
    if (json::int64(answer, u"code") != 10000) {
        endAttempt(kRetryTip);
        return;
    }
    // Must be set before endAttempt, which rebuilds the submit button. The other way round, the
    // button would come back enabled while the success tip shows and invite a second submission.
    m_accepted = true;
    endAttempt(kAcceptedTip);
    QPointer<JQXTakePhotoController> self(this);
    m_returnTimer.after(kReturnDelayMs, [self] {
        if (self)
            self->push();
    });
}

// The common end of an attempt, whether accepted, refused or failed. The flag is cleared before
// the button is rebuilt, because the button reads it, and before the tip replaces the activity
// view.
void JQXTakePhotoController::endAttempt(const QString &tip) {
    m_attempt.active = false;
    m_uploads.dispose();
    updateSubmitButton();
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(tip, view());
}

// Searches the stack for the withdrawal page and pops straight to it, removing any pages in
// between. If the stack holds no such page, or this one has already left its navigation
// controller, nothing happens.
void JQXTakePhotoController::push() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    const auto stack = nav->viewControllers();
    for (ui::ViewController *page : stack) {
        if (qobject_cast<JQXDrawMoneyViewController *>(page)) {
            nav->popToViewController(page, true);
            return;
        }
    }
}

void JQXTakePhotoController::photoBtnClick(int tag) {
    // Any tag other than kBackTag means the front.
    const Slot slot = tag == kBackTag ? Back : Front;
    // Without a camera the card can still come from a photo the user has.
    using Source = device::ImagePicker::SourceType;
    const Source source =
        device::ImagePicker::isSourceTypeAvailable(Source::Camera) ? Source::Camera : Source::PhotoLibrary;
    QPointer<JQXTakePhotoController> self(this);
    // The slot is fixed when the picker opens and travels with the closure, so the picture lands
    // on the side whose button was pressed. The page may be gone by the time the user has chosen,
    // hence the guarded pointer.
    device::ImagePicker::pickImage(view(), source, [self, slot](const std::optional<device::PickedImage> &picked) {
        // Cancelled: the slot stays as it was.
        if (self && picked)
            self->pictureTaken(slot, picked->image);
    });
}
