/*
 * Lets a user write a post with text, pictures and a place, and sends it. Pictures live in two
 * parallel lists, and the strip that shows them is rebuilt from these after each change. On
 * sending, the pictures are uploaded side by side; when the last address has come in, the post
 * itself goes to the view model, while a post without pictures goes there directly. The send
 * button stays disabled during all this, and success, refusal and failure alike pass through
 * endSend, which brings the page back to its resting state.
 */
#include "posts/JQXSendPostViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "platform/device/ImagePicker.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "posts/JQXRuleViewController.h"

#include <QBuffer>
#include <QIcon>
#include <QRandomGenerator>

namespace {

constexpr qreal kRowHeight = 44;

// Half the width and height, as JPEG of quality 0.8.
QByteArray uploadBytes(const QImage &image) {
    // Each side is halved and rounded down, so 3001 x 2000 becomes 1500 x 1000; the lower bound
    // keeps a picture one pixel wide from vanishing. Both target sides are already worked out, so
    // the aspect ratio need not be kept a second time.
    const QImage half = image.scaled(std::max(1, image.width() / 2), std::max(1, image.height() / 2),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the picture is made opaque before it is written.
    half.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 80);
    return bytes;
}

// Before the first "市" or, without one, before the first "地区", unless it starts there.
QString shortCity(const QString &city) {
    // The order of the marks matters, as the first one found decides: "杭州市" gives "杭州", and
    // "阿里地区", which has no "市", gives "阿里".
    for (const QString &mark : {QStringLiteral("市"), QStringLiteral("地区")}) {
        const qsizetype at = city.indexOf(mark);
        if (at >= 0)
            return at == 0 ? city : city.left(at);
    }
    return city;
}

} // namespace

JQXSendPostViewController::JQXSendPostViewController(QObject *parent)
    : JQXSendPostViewController(QStringLiteral("发帖"), parent) {}

JQXSendPostViewController::JQXSendPostViewController(const QString &title, QObject *parent)
    : JQXPostsPage(title, parent) {}

// Makes a new page on each call; the rules button pushes it onto the navigation stack at once.
ui::ViewController *JQXSendPostViewController::makeRulesPage() {
    return new JQXRuleViewController;
}

JQXSendPostViewController::~JQXSendPostViewController() {
    // Uploads and bindings are both ended while the members their callbacks use still exist.
    m_uploads.dispose();
    m_bag.dispose();
}

qreal JQXSendPostViewController::side() {
    // Three cells stand in a row with two gaps of 30 between them, the same 30 that selectSource
    // adds per column. A screen 375 wide gives (375 - 110) / 3, about 88.3. The row then ends at
    // 330 in a strip 355 wide, which leaves room for the last cell's delete badge.
    return (ui::Screen::width() - 50 - 60) / 3.0;
}

QString JQXSendPostViewController::placeText(const QString &province, const QString &city, const QString &district) {
    // Where the place has no city of its own, the province stands in: province "北京市", no city and
    // district "朝阳区" give "北京朝阳区".
    return shortCity(city.isEmpty() ? province : city) + district;
}

// Joins time, account, random part and position. The position keeps pictures of one send apart
// even within the same second. An account "a-b_7" is reduced to "ab7", and one with no usable
// character becomes "0", so no part of the name is ever empty on its account.
QString JQXSendPostViewController::uploadName(const QDateTime &time, const QString &accountId, const QString &random,
                                              int index) {
    QString account = accountId;
    // Only plain characters go into a stored file's name.
    account.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128); });
    return QStringLiteral("ios-%1-%2-%3-%4.jpg")
        .arg(time.toString(QStringLiteral("yyyyMMddHHmmss")), account.isEmpty() ? QStringLiteral("0") : account, random,
             QString::number(index));
}

void JQXSendPostViewController::viewDidLoad() {
    // The order counts: the lists are emptied first, then the widgets are made, and selectSource
    // needs both to fill the strip and run the first layout.
    setupNavgationBar();
    createScrollView();
    selectSource();
    m_locationManager.setDesiredAccuracy(100);
    m_locationManager.setPausesLocationUpdatesAutomatically(false);
    m_viewModel.bind(this, m_bag, &JQXSendPostViewController::contentUpdated,
                     &JQXSendPostViewController::requestFailed);
}

void JQXSendPostViewController::viewWillAppear(bool animated) {
    JQXPostsPage::viewWillAppear(animated);
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
}

void JQXSendPostViewController::setupNavgationBar() {
    QPointer<JQXSendPostViewController> self(this);
    auto cancel = ui::BarButtonItem::withTitle(
        QStringLiteral("取消"),
        [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        QStringLiteral("cancelButton"));
    // Dark grey on the white bar, white on a dark one.
    cancel.tintColor = lightBar() ? Design::hex("353535") : QColor(Qt::white);
    navigationItem()->setLeftBarButtonItem(cancel);
    // Index i means the same picture in both lists, so whatever adds to or removes from one must
    // do the same to the other.
    m_imageArray.clear();
    m_thumArray.clear();
}

// Creates the widgets without placing them; layoutPage does that and finds several by the object
// names given here. The text box and the picture strip lie inside the white panel, whereas the
// place row and the buttons lie directly on the page below it.
void JQXSendPostViewController::createScrollView() {
    QPointer<JQXSendPostViewController> self(this);
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("composeScrollView"));
    m_scrollView->setBackgroundColor(Design::hex("#f1f0f6"));
    QWidget *page = m_scrollView->contentView();

    m_container = new ui::View(page);
    m_container->setObjectName(QStringLiteral("composePanelView"));
    m_container->setBackgroundColor(Qt::white);
    m_contentTextView = new ui::TextView(m_container);
    m_contentTextView->setObjectName(QStringLiteral("contentTextView"));
    m_contentTextView->setFont(ui::Font::systemFont(16));
    Makers::setPlaceholder(m_contentTextView, kPlaceholder, Design::hex("#888888"));
    m_contentTextView->setTextColor(Design::hex("#353535"));
    // The box grows with its text and never shrinks back.
    m_contentTextView->setTextChangedAction([self](const QString &) {
        if (self)
            self->growTextView();
    });
    m_imageScrollView = new ui::View(m_container);
    m_imageScrollView->setObjectName(QStringLiteral("imageStripView"));
    m_imageScrollView->setBackgroundColor(Qt::white);

    Makers::hairline(page, QStringLiteral("panelBottomLine"));
    Makers::hairline(page, QStringLiteral("rowTopLine"));
    Makers::hairline(page, QStringLiteral("rowBottomLine"));
    m_locationRow = new ui::View(page);
    m_locationRow->setObjectName(QStringLiteral("locationRowView"));
    m_locationRow->setBackgroundColor(Qt::white);
    auto *icon = new ui::ImageView(resourceImage(QStringLiteral("locationicon")), m_locationRow);
    icon->setObjectName(QStringLiteral("locationIconView"));
    m_locationLabel = new ui::Label(kLocationPrompt, m_locationRow);
    m_locationLabel->setObjectName(QStringLiteral("locationLabel"));
    m_locationLabel->setFont(ui::Font::systemFont(15));
    m_locationLabel->setTextColor(Design::hex("#353535"));
    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("locationarrow")), m_locationRow);
    arrow->setObjectName(QStringLiteral("locationArrowView"));
    // A button without a title covers the whole row, so that a tap on the icon, the label or the
    // arrow has the same effect.
    auto *rowButton = new ui::Button(m_locationRow);
    rowButton->setObjectName(QStringLiteral("locationButton"));
    rowButton->addAction([self] {
        if (self)
            self->getuserLoaction();
    });

    m_sendBtn = new ui::Button(QStringLiteral("发送"), page);
    m_sendBtn->setObjectName(QStringLiteral("sendPostButton"));
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setFont(ui::Font::systemFont(18));
    m_sendBtn->setCornerRadius(Design::s(3));
    // Gives the button its first colour too, so the resting look is defined in one place.
    restoreSendButton();
    m_sendBtn->addAction([self] {
        if (self)
            self->rightButtonClick();
    });
    m_rulesBtn = new ui::Button(QStringLiteral("发布规则"), page);
    m_rulesBtn->setObjectName(QStringLiteral("rulesButton"));
    m_rulesBtn->setTitleColor(Design::hex("#586b95"));
    m_rulesBtn->setFont(ui::Font::systemFont(20));
    m_rulesBtn->setCornerRadius(Design::s(3));
    m_rulesBtn->addAction([self] {
        if (self && self->navigationController())
            self->navigationController()->pushViewController(self->makeRulesPage(), true);
    });
}

void JQXSendPostViewController::viewDidLayoutSubviews() {
    layoutPage();
}

// Measured by the box itself on the text as it now reads, so no line of it is ever
// scrolled out of sight.
void JQXSendPostViewController::growTextView() {
    // The 20 taken off is the margin layoutPage leaves around the box. The two must agree, or the
    // height would be measured for a different line width.
    const qreal needed = m_contentTextView->heightThatFits(view()->width() - 20);
    // A box 100 high whose text needs 130 grows to 130, and stays there when the text is cut back
    // to 60.
    if (needed > m_textHeight) {
        m_textHeight = needed;
        layoutPage();
    }
}

// The panel ends at the strip's bottom; the place row and the buttons follow it down.
void JQXSendPostViewController::layoutPage() {
    // A layout may be asked for before createScrollView has made the widgets.
    if (!m_scrollView || !m_container)
        return;
    const qreal width = view()->width();
    m_scrollView->setFrame(QRectF(0, 0, width, view()->height()));
    QWidget *page = m_scrollView->contentView();
    // Everything below is placed from this box downwards, so a change of m_textHeight moves the
    // whole rest of the page.
    m_contentTextView->setFrame(QRectF(10, Design::s(5), width - 20, m_textHeight));
    const qreal stripTop = m_contentTextView->frame().bottom() + 10;
    m_imageScrollView->move(10, int(stripTop));
    // Only the width is set here. The height belongs to selectSource, which works it out from the
    // number of rows.
    m_imageScrollView->resize(int(width - 20), m_imageScrollView->height());
    const qreal panelBottom = stripTop + m_imageScrollView->height();
    m_container->setFrame(QRectF(0, 0, width, panelBottom));

    auto line = [&](const char *name, qreal y) {
        if (auto *v = page->findChild<ui::View *>(QLatin1String(name)))
            v->setFrame(QRectF(0, y, width, 0.5));
    };
    // With the panel ending at 200, the row's top line is at 210 and the row itself starts right
    // under that line at 210.5.
    line("panelBottomLine", panelBottom);
    line("rowTopLine", panelBottom + 10);
    line("rowBottomLine", panelBottom + 54);
    const QRectF row(0, panelBottom + 10.5, width, kRowHeight);
    m_locationRow->setFrame(row);
    if (auto *icon = m_locationRow->findChild<ui::ImageView *>(QStringLiteral("locationIconView"))) {
        const QSize s = icon->sizeHint();
        icon->setFrame(QRectF(10, (kRowHeight - s.height()) / 2, s.width(), s.height()));
    }
    m_locationLabel->setFrame(QRectF(40, (kRowHeight - 30) / 2, 150, 30));
    if (auto *arrow = m_locationRow->findChild<ui::ImageView *>(QStringLiteral("locationArrowView"))) {
        const QSize s = arrow->sizeHint();
        arrow->setFrame(QRectF(width - 10 - s.width(), (kRowHeight - s.height()) / 2, s.width(), s.height()));
    }
    if (auto *button = m_locationRow->findChild<ui::Button *>(QStringLiteral("locationButton"))) {
        // The frame is in the row's own coordinates, hence the origin at zero. Raising the button
        // puts it above the label and the images, so that it gets the taps.
        button->setFrame(QRectF(0, 0, width, kRowHeight));
        button->raise();
    }
    m_sendBtn->setFrame(QRectF(20, row.bottom() + Design::s(30), width - 40, Design::s(40)));
    m_rulesBtn->setFrame(QRectF(20, m_sendBtn->frame().bottom() + Design::s(20), width - 40, Design::s(40)));
    // The page fills at least the view; on small screens or with many pictures it grows to leave
    // 60 below the last button, and the scroll view takes over that size.
    const qreal bottom = std::max<qreal>(view()->height(), m_rulesBtn->frame().bottom() + 60);
    page->resize(int(width), int(bottom));
    m_scrollView->setContentSize(page->size());
}

// --- the picture strip ---------------------------------------------------------------------

// Rebuilt from the two lists after every change, so a cell's tag is its position.
void JQXSendPostViewController::selectSource() {
    // The old cells go on the next turn: the tap that asked for this may be one of theirs.
    QList<QWidget *> old;
    // The cells are held as guarded pointers, so one that has already been destroyed comes out as
    // null and is passed over below.
    for (const QPointer<ui::View> &cell : m_cells)
        old << cell.data();
    // Badges are siblings of the cells and are not listed in m_cells, so they have to be found by
    // name.
    for (ui::Button *badge :
         m_imageScrollView->findChildren<ui::Button *>(QStringLiteral("deleteBadgeButton"), Qt::FindDirectChildrenOnly))
        old << badge;
    for (QWidget *w : old) {
        if (!w)
            continue;
        // The widget lives on until control returns to the event loop, so it is hidden at once.
        // Its name is cleared as well; otherwise another rebuild in the same turn would find an
        // old badge again.
        w->hide();
        w->setObjectName(QString());
        w->deleteLater();
    }
    m_cells.clear();
    const int n = int(m_imageArray.size());
    const qreal s = side();
    QPointer<JQXSendPostViewController> self(this);
    QList<ui::Button *> badges;
    // Runs one step past the last picture: the extra place takes the add button or, at the limit,
    // an empty view.
    for (int i = 0; i <= n; ++i) {
        // Column is i % 3 and row is i / 3. With a side of 88, cell 4 is in column 1 of row 1, at
        // x = 5 + 118 = 123 and y = 20 + 118 = 138.
        const QRectF frame(5 + (s + 30) * (i % 3), 20 + (s + 30) * (i / 3), s, s);
        // Leaving out the add button is what keeps the user from starting another choice once the
        // limit is reached.
        if (i == n && n >= kMaxPictures) {
            auto *empty = new ui::View(m_imageScrollView);
            empty->setObjectName(QStringLiteral("emptyCellView"));
            empty->setFrame(frame);
            empty->show();
            m_cells << empty;
            break;
        }
        auto *cell = new ui::Button(m_imageScrollView);
        cell->setFrame(frame);
        cell->setTag(i);
        if (i < n) {
            cell->setObjectName(QStringLiteral("pictureButton"));
            cell->setImage(QIcon(QPixmap::fromImage(m_thumArray.at(i))));
            // Fits the whole thumbnail into the square without distortion: 200 x 100 in a cell of
            // 88 is shown as 88 x 44.
            cell->setImageSize(
                QPixmap::fromImage(m_thumArray.at(i)).size().scaled(frame.size().toSize(), Qt::KeepAspectRatio));
            // The position is copied into the closure. It stays right because each change of the
            // lists replaces all cells and their closures.
            cell->addAction([self, i] {
                if (self)
                    self->tapBrowser(i);
            });
            // The badge sits on the cell's top-right corner and answers on its icon only.
            auto *badge = new ui::Button(m_imageScrollView);
            badge->setObjectName(QStringLiteral("deleteBadgeButton"));
            badge->setTag(i);
            const QPixmap icon = resourceImage(QStringLiteral("shop_delete"));
            badge->setImage(QIcon(icon));
            // If the icon cannot be loaded, a size of 20 x 20 keeps the badge large enough to tap.
            // Its centre lies on the corner: for the first cell of side 88, whose corner is at
            // (93, 20), such a badge starts at (83, 10).
            const QSizeF badgeSize = icon.isNull() ? QSizeF(20, 20) : QSizeF(icon.size());
            badge->setFrame(QRectF(QPointF(frame.right() - badgeSize.width() / 2, frame.top() - badgeSize.height() / 2),
                                   badgeSize));
            badge->addAction([self, i] {
                if (self)
                    self->deleImage(i);
            });
            badges << badge;
        } else {
            cell->setObjectName(QStringLiteral("addPictureButton"));
            cell->setBackgroundImage(QIcon(resourceImage(QStringLiteral("shop_add"))));
            cell->addAction([self] {
                if (self)
                    self->addImageForView();
            });
        }
        cell->show();
        m_cells << cell;
    }
    // Done after all cells exist, since a cell made later would otherwise lie above the badge of
    // the one before it.
    for (ui::Button *badge : badges) {
        badge->show();
        badge->raise();
    }
    // The last cell decides the height: with four pictures and a side of 88 its top is 138, so the
    // strip is 138 + 88 + 10 = 236 high. The new height must be set before layoutPage, which reads
    // it to place all that follows.
    const qreal last = m_cells.isEmpty() ? 20 : m_cells.last()->frame().top();
    m_imageScrollView->resize(m_imageScrollView->width(), int(std::ceil(last + s + 10)));
    layoutPage();
}

void JQXSendPostViewController::addImageForView() {
    m_contentTextView->resignFirstResponder();
    // Without a camera there is nothing to choose between, so the album opens directly.
    if (!device::ImagePicker::isSourceTypeAvailable(device::ImagePicker::SourceType::Camera)) {
        photoSelecte();
        return;
    }
    chooseSourceType();
}

void JQXSendPostViewController::chooseSourceType() {
    QPointer<JQXSendPostViewController> self(this);
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->addAction(QStringLiteral("拍照"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->takePhoto();
    });
    sheet->addAction(QStringLiteral("本地相册"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->photoSelecte();
    });
    sheet->present(this);
}

void JQXSendPostViewController::photoSelecte() {
    QPointer<JQXSendPostViewController> self(this);
    device::ImagePicker::pickImages(view(), kMaxPictures, [self](const QList<device::PickedImage> &picked) {
        // Closing the album without a choice leaves the strip untouched.
        if (!self || picked.isEmpty())
            return;
        const int n = int(self->m_imageArray.size());
        // The picker is given the full limit each time, whatever is already in the strip, so the
        // sum is checked here. The choice is taken whole or not at all: with a limit of 9 and 7
        // pictures present, picking 3 adds none of them.
        if (n + picked.size() > kMaxPictures) {
            auto *alert = new ui::AlertController(
                QStringLiteral("提醒"),
                QStringLiteral("最多只能选择%1张图片,已选择%2张,请重新选择!").arg(kMaxPictures).arg(n));
            alert->addAction(QStringLiteral("好的"));
            alert->present(self);
        } else {
            for (const device::PickedImage &p : picked) {
                self->m_imageArray << p.image;
                self->m_thumArray << p.thumbnail;
            }
        }
        self->selectSource();
    });
}

// The photo joins the strip a moment after the camera went, as its screen closes.
void JQXSendPostViewController::takePhoto() {
    QPointer<JQXSendPostViewController> self(this);
    device::ImagePicker::pickImage(view(), device::ImagePicker::SourceType::Camera,
                                   [self](const std::optional<device::PickedImage> &photo) {
                                       if (!self || !photo)
                                           return;
                                       // Copied because the delayed closure runs after this
                                       // callback, when the reference to the photo may no longer
                                       // be valid. QImage shares its pixel data, so the copy costs
                                       // little.
                                       const QImage image = photo->image;
                                       self->m_cameraTimer.after(kCameraDelayMs, [self, image] {
                                           if (self)
                                               self->addPicture(image, image);
                                       });
                                   });
}

// Does not check kMaxPictures itself; the caller has to know that there is room.
void JQXSendPostViewController::addPicture(const QImage &image, const QImage &thumbnail) {
    m_imageArray << image;
    m_thumArray << thumbnail;
    selectSource();
}

void JQXSendPostViewController::deleImage(int index) {
    // A position outside the list is ignored. After a removal the later pictures move down by one,
    // so old position 2 becomes 1 when 1 is removed; the rebuild renews the positions held by
    // cells and badges.
    if (index < 0 || index >= m_imageArray.size())
        return;
    m_imageArray.removeAt(index);
    m_thumArray.removeAt(index);
    selectSource();
}

void JQXSendPostViewController::tapBrowser(int index) {
    auto *browser = new PhotoBrowserViewController;
    // The browser gets no pictures here; it asks for them through the two data source methods
    // below, which read the same lists as the strip.
    browser->setDataSource(this);
    browser->setCurrentIndexPath(ui::IndexPath(0, index));
    browser->showFrom(this);
}

// There is only one section, so its number is not looked at.
int JQXSendPostViewController::photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *, int) {
    return int(m_imageArray.size());
}

PhotoBrowserViewController::Photo
JQXSendPostViewController::photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *, const ui::IndexPath &indexPath) {
    PhotoBrowserViewController::Photo photo;
    const int i = indexPath.row;
    // An invalid position yields an empty photo instead of reading past the end of the list.
    if (i < 0 || i >= m_imageArray.size())
        return photo;
    photo.image = QPixmap::fromImage(m_imageArray.at(i));
    photo.thumbnail = QPixmap::fromImage(m_thumArray.at(i));
    // Cells stand in the order of the pictures, so the same index finds the cell that belongs to
    // the photo. The extra last cell is never reached, because the index has been checked against
    // the pictures.
    photo.toView = i < m_cells.size() ? m_cells.at(i).data() : nullptr;
    return photo;
}

// --- the place -----------------------------------------------------------------------------

void JQXSendPostViewController::getuserLoaction() {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    QPointer<JQXSendPostViewController> self(this);
    m_locationManager.requestLocationWithReGeocode(true, [self](const std::optional<kits::Location> &,
                                                                const std::optional<kits::LocationReGeocode> &names,
                                                                const std::optional<kits::LocationError> &error) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        // Only a failed fix is handled as an error. After other errors the position may still have
        // come without names, and then the row keeps the text it had.
        if (error && error->code == kits::kLocationErrorLocateFailed) {
            self->m_locationLabel->setText(kLocationFailed);
            // The label now holds an error text; without this reset, sendPost would send that text
            // as the place of the post.
            self->m_placeFound = false;
            Feedback::tip(kLocationFailed, self->view());
            return;
        }
        // The province decides whether a usable place was found; city and district may be empty.
        if (names && !names->province.isEmpty()) {
            self->m_locationLabel->setText(placeText(names->province, names->city, names->district));
            self->m_placeFound = true;
            Feedback::tip(QStringLiteral("定位成功"), self->view());
        }
        self->m_locationManager.stopUpdatingLocation();
    });
}

// --- sending -------------------------------------------------------------------------------

void JQXSendPostViewController::restoreSendButton() {
    // Undoes what rightButtonClick does to the button. Every way a send can end has to come here,
    // or the button stays dead.
    m_sendBtn->setBackgroundColor(Design::hex("#09ba07"));
    m_sendBtn->setEnabled(true);
}

// The button is disabled before anything else happens, so a second tap cannot start the same post
// twice.
void JQXSendPostViewController::rightButtonClick() {
    m_sendBtn->setBackgroundColor(Design::hex("#353535"));
    m_sendBtn->setEnabled(false);
    sendPosts();
}

void JQXSendPostViewController::sendPosts() {
    m_contentTextView->resignFirstResponder();
    // Text alone or pictures alone are enough. The text is not trimmed, so spaces count as
    // content.
    if (m_imageArray.isEmpty() && m_contentTextView->text().isEmpty()) {
        Feedback::alert(this, QStringLiteral("温馨提示"), QStringLiteral("内容不能为空！"));
        restoreSendButton();
        return;
    }
    // Ends whatever an earlier send may have left running before the list of addresses starts
    // anew.
    m_uploads.dispose();
    m_picArr = QStringList();
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在发布"), view());
    if (m_imageArray.isEmpty()) {
        sendPost();
        return;
    }
    const int n = int(m_imageArray.size());
    // One empty place per picture lets each upload write its address at its own index, in whatever
    // order they finish.
    for (int i = 0; i < n; ++i)
        m_picArr << QString();
    // Set to the full number before the first upload starts, so that the count cannot reach zero
    // while others are still to be started.
    m_uploadsLeft = n;
    const QString account = JQXUserInfoManagerShared::sharedInstance().readAccountId();
    kits::ECMediaStore &store = kits::Kits::instance().ecommerce().mediaStore();
    QPointer<JQXSendPostViewController> self(this);
    for (int i = 0; i < n; ++i) {
        const QDateTime now = platform::Clock::current().currentDateTime();
        // The random number is written as eight hexadecimal digits, padded with zeros on the left:
        // 1f3 becomes 000001f3.
        const QString random = QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        const kits::MediaUpload upload{uploadBytes(m_imageArray.at(i)), kits::kMediaSpacePublic,
                                       kPictureDirectory + QLatin1Char('/') +
                                           now.toString(QStringLiteral("yyyy-MM-dd")),
                                       uploadName(now, account, random, i)};
        m_uploads << store.upload(
            upload, nullptr,
            [self, i](const QString &url) {
                // A second report for a picture whose address is already in is ignored, as it
                // would count down twice. After endSend the list is empty, so the size test also
                // drops addresses that come too late.
                if (!self || i >= self->m_picArr.size() || !self->m_picArr.at(i).isEmpty())
                    return;
                self->m_picArr[i] = url;
                // With three pictures finishing in the order 2, 0, 1 the counter goes 2, 1, 0.
                // Only the last one sends the post, with all the addresses in place.
                if (--self->m_uploadsLeft == 0) {
                    self->m_uploads.dispose();
                    self->sendPost();
                }
            },
            [self](const rx::Error &) {
                // A single failed upload fails the whole post, by the same path as a failed
                // request, so a post never goes out with some of its pictures missing.
                if (self)
                    self->requestFailed(rx::Error{});
            });
    }
}

// Reached directly for a post without pictures, otherwise from the last upload to finish.
void JQXSendPostViewController::sendPost() {
    m_uploads.dispose();
    // Text and place are read now, after the uploads, not at the moment the button was pressed.
    // The place stays empty unless one was really found, since the label otherwise shows a prompt
    // or an error. A post without pictures has no "urls" entry at all.
    QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                       {QStringLiteral("content"), m_contentTextView->text()},
                       {QStringLiteral("type"), QStringLiteral("1")},
                       {QStringLiteral("location"), m_placeFound ? m_locationLabel->text() : QString()},
                       {QStringLiteral("communityId"), m_cid}};
    // In the order the writer put the pictures, whichever upload ended first.
    if (!m_picArr.isEmpty())
        params.insert(QStringLiteral("urls"), m_picArr.join(QLatin1Char(',')));
    m_viewModel->requestSendPosts(params, m_picArr, QStringLiteral("urls"));
}

// One failure ends the send: the other uploads stop and report nothing more.
void JQXSendPostViewController::endSend() {
    // Uploads are stopped before the list is cleared, so none of them reports into a send that is
    // over.
    m_uploads.dispose();
    m_picArr = QStringList();
    m_uploadsLeft = 0;
    JQXLoading::hideHUDAnimated(true, view());
    restoreSendButton();
}

// Clears up first for both outcomes. After a refusal the text and pictures are still there, so the
// user can change them and send again.
void JQXSendPostViewController::contentUpdated(const QVariant &) {
    endSend();
    const JQXSendPostModel &answer = m_viewModel->sendPostModel();
    if (!answer.isSuccess()) {
        Feedback::tip(answer.message, view());
        return;
    }
    Feedback::tip(QStringLiteral("发布成功!"), view());
    popLater(kCloseDelayMs);
}

// Serves the view model as well as the uploads. The addresses gathered so far are dropped, so the
// next attempt uploads all pictures again.
void JQXSendPostViewController::requestFailed(const rx::Error &) {
    endSend();
    Feedback::tip(Failure::kNetworkTip, view());
}
