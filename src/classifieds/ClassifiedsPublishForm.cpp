/*
 * Builds a publishing form from a configuration, gathers photos and an identity, and sends the
 * result in two stages. The image and thumbnail lists are the source of truth for the photo strip:
 * whatever changes them calls selectSource, which rebuilds the tiles and moves the rows below.
 * Sending uploads the photos in parallel, collects their addresses by position and then hands them
 * to publish. A batch number, raised at the start and at the end of a send, lets late answers be
 * recognised and dropped.
 */
#include "classifieds/ClassifiedsPublishForm.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/QVActionSheet.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "platform/device/ImagePicker.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

#include <QBuffer>
#include <QEvent>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QUuid>

namespace {

const QColor kHintColor(0xd0, 0xd0, 0xd0);
const QColor kTextColor(0x55, 0x55, 0x55);
constexpr int kJpegQuality = 80;

// The side of a photo tile: three a row beside the caption column.
qreal tileSide() {
    // On a screen 430 wide a tile is 100 wide, and three tiles with two gaps of 10 take 320.
    return (ui::Screen::width() - 130) / 3.0;
}

// Index 4 is column 1 of row 1: with a side of 100 its tile starts at 110 across and 120 down. The
// extra 10 is the margin above the first row.
QRectF tileFrame(int index) {
    const qreal a = tileSide();
    return QRectF((a + 10) * (index % 3), (a + 10) * (index / 3) + 10, a, a);
}

} // namespace

ClassifiedsPublishForm::ClassifiedsPublishForm(Config config, QObject *parent)
    : ui::ViewController(parent), m_config(std::move(config)) {
    setTitle(kTitle);
}

ClassifiedsPublishForm::~ClassifiedsPublishForm() = default;

// The order matters: createHouseInfo makes the scroll view that the other parts live in and the
// description box that the photo strip is placed under, and createPersonalInfo ends with the first
// full layout of what lies below the strip.
void ClassifiedsPublishForm::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    configNavgationBar();
    createHouseInfo();
    createImageBackView();
    createPersonalInfo();
}

void ClassifiedsPublishForm::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar is set again at each appearance, since a page shown in between may have changed it.
    configNavgationBar();
}

void ClassifiedsPublishForm::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Only the outer scroll view follows the page's size; the form inside it is laid out from the
    // screen width.
    if (m_scrollView)
        m_scrollView->setFrame(QRectF(view()->rect()));
}

void ClassifiedsPublishForm::configNavgationBar() {
    QPointer<ClassifiedsPublishForm> self(this);
    classifieds::configNavgationBar(this, kTitle, true, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void ClassifiedsPublishForm::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// The label is put into the scroll view's content so that it moves with the form; m_scrollView
// must exist before the first call. The caller sets the position.
ui::Label *ClassifiedsPublishForm::createBaceLabel(const QString &text) {
    ui::Label *label = classifieds::label(m_scrollView->contentView(), text, 16, kTextColor);
    label->resize(int(kCaptionWidth), int(kRowHeight));
    return label;
}

ui::TextField *ClassifiedsPublishForm::createBaceTextField(const QString &placeholder) {
    auto *field = new ui::TextField(m_scrollView->contentView());
    field->setBackgroundColor(Qt::white);
    field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    field->setPlaceholder(placeholder);
    field->setTextColor(kTextColor);
    field->setFont(ui::Font::systemFont(14));
    return field;
}

void ClassifiedsPublishForm::createHouseInfo() {
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("formScrollView"));
    m_scrollView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_scrollView->setFrame(QRectF(view()->rect()));
    const qreal inputLeft = 10 + kCaptionWidth + 10;
    const qreal inputWidth = ui::Screen::width() - inputLeft - 10;
    qreal top = 10;
    // Fields are appended in the order of the configured rows, so an index into m_rowFields is
    // also the index of its row. Each row starts kRowHeight + 10 below the one before, the first
    // at 10.
    for (const Row &row : m_config.rows) {
        createBaceLabel(row.caption)->move(10, int(top));
        ui::TextField *field = createBaceTextField(row.placeholder);
        field->setObjectName(row.objectName);
        field->setTextAlignment(row.alignment | Qt::AlignVCenter);
        field->setFrame(QRectF(inputLeft, top, inputWidth, kRowHeight));
        m_rowFields.append(field);
        top += kRowHeight + 10;
    }
    createBaceLabel(m_config.describeCaption)->move(10, int(top));
    m_describeTextView = new ui::TextView(m_scrollView->contentView());
    m_describeTextView->setObjectName(QStringLiteral("describeTextView"));
    m_describeTextView->setFont(ui::Font::systemFont(14));
    m_describeTextView->setCornerRadius(5);
    m_describeTextView->setBackgroundColor(Qt::white);
    // The hint goes in as ordinary text, so the box's raw text is not the user's input: read it
    // through descriptionText, which leaves the hint out.
    m_describeTextView->setText(m_config.describeHint);
    m_describeTextView->setTextColor(kHintColor);
    m_describeTextView->setFrame(QRectF(inputLeft, top, inputWidth, 90));
    // Focus events go to the inner editor, not to the text view around it, so the filter is
    // installed on the editor.
    m_describeEdit = m_describeTextView->textEdit();
    m_describeEdit->installEventFilter(this);
    m_picsLabel = createBaceLabel(m_config.picsCaption);
    m_picsLabel->move(10, int(m_describeTextView->frame().bottom() + 10));
}

void ClassifiedsPublishForm::createImageBackView() {
    m_imageScrollView = new ui::ScrollView(m_scrollView->contentView());
    m_imageScrollView->setObjectName(QStringLiteral("imageScrollView"));
    const qreal left = 10 + kCaptionWidth + 10;
    // The height of 80 is only a start value: selectSource below replaces it at once with the
    // height of the tiles.
    m_imageScrollView->setFrame(
        QRectF(left, m_describeTextView->frame().bottom() + 10, ui::Screen::width() - left - 10, 80));
    // The strip grows until all its tiles fit, so only the outer form needs to scroll.
    m_imageScrollView->setScrollEnabled(false);
    selectSource();
}

void ClassifiedsPublishForm::createPersonalInfo() {
    const qreal inputLeft = 10 + kCaptionWidth + 10;
    const qreal inputWidth = ui::Screen::width() - inputLeft - 10;
    // The widgets made here get a size but no position; layoutBelowStrip places them all, now and
    // after each change of the photo strip.
    m_contactLabel = createBaceLabel(QStringLiteral("联  系  人"));
    m_contactField = createBaceTextField(QStringLiteral("至少2字"));
    m_contactField->setObjectName(QStringLiteral("contactField"));
    m_contactField->resize(int(inputWidth), int(kRowHeight));
    m_phoneLabel = createBaceLabel(QStringLiteral("手  机  号"));
    m_phoneField = createBaceTextField(QStringLiteral("请输入手机号"));
    m_phoneField->setObjectName(QStringLiteral("phoneField"));
    m_phoneField->resize(int(inputWidth), int(kRowHeight));
    m_identityLabel = createBaceLabel(QStringLiteral("身       份"));

    ui::View *content = m_scrollView->contentView();
    const QPixmap off = resourceImage(kUnselected);
    const QSize markSize(qRound(off.width() * 1.5), qRound(off.height() * 1.5));
    m_leftMark = new ui::ImageView(off, content);
    m_leftMark->setObjectName(QStringLiteral("leftMarkImageView"));
    m_leftMark->resize(markSize);
    m_leftText = createBaceLabel(QStringLiteral("个人"));
    m_leftText->resize(60, int(kRowHeight));
    m_rightMark = new ui::ImageView(off, content);
    m_rightMark->setObjectName(QStringLiteral("rightMarkImageView"));
    m_rightMark->resize(markSize);
    m_rightText = createBaceLabel(m_config.otherIdentity);
    m_rightText->resize(60, int(kRowHeight));

    QPointer<ClassifiedsPublishForm> self(this);
    // This helper captures by reference and is used only inside this method. The tap action
    // outlives it and therefore copies the guarded pointer and the tag. The buttons are made after
    // the marks and captions, so they lie above them and take the taps for both.
    const auto choice = [&](const char *name, int tag) {
        auto *button = new ui::Button(content);
        button->setObjectName(QLatin1String(name));
        button->setTag(tag);
        button->addAction([self, tag] {
            if (self)
                self->pressSelectBtn(tag);
        });
        return button;
    };
    m_leftSelectBtn = choice("leftSelectButton", kLeftSelectTag);
    m_rightSelectBtn = choice("rightSelectButton", kRightSelectTag);

    const auto action = [&](const QString &title, const char *name, void (ClassifiedsPublishForm::*fn)()) {
        auto *button = new ui::Button(title, content);
        button->setObjectName(QLatin1String(name));
        button->setBackgroundColor(Design::hex("#ed604f"));
        button->setTitleColor(Qt::white);
        button->setFont(ui::Font::systemFont(16));
        button->setCornerRadius(4);
        button->resize(90, 30);
        button->addAction([self, fn] {
            // The guarded pointer is unwrapped because a member function pointer needs the plain
            // object pointer.
            if (self)
                (self.data()->*fn)();
        });
        return button;
    };
    m_previewButton = action(QStringLiteral("预览"), "previewButton", &ClassifiedsPublishForm::previewButtonCilck);
    // This button is made last because layoutBelowStrip takes its presence as the sign that every
    // widget it moves exists.
    m_sureButton = action(m_config.sureTitle, "sureButton", &ClassifiedsPublishForm::sureButtonCilck);
    layoutBelowStrip();
}

// The rows under the photo strip move with its height.
void ClassifiedsPublishForm::layoutBelowStrip() {
    // The first selectSource call runs before these rows are made, so there is nothing to place
    // yet.
    if (!m_sureButton)
        return;
    const qreal inputLeft = 10 + kCaptionWidth + 10;
    qreal top = m_imageScrollView->frame().bottom() + 10;
    m_contactLabel->move(10, int(top));
    m_contactField->move(int(inputLeft), int(top));
    top += kRowHeight + 10;
    m_phoneLabel->move(10, int(top));
    m_phoneField->move(int(inputLeft), int(top));
    top += kRowHeight + 10;
    m_identityLabel->move(10, int(top));
    // The mark is centred in its row: in a row 30 high, a mark 20 high sits 5 below the top.
    const qreal markTop = top + (kRowHeight - m_leftMark->height()) / 2;
    m_leftMark->move(int(10 + kCaptionWidth + 10), int(markTop));
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the true edge
    // before the gap of 5. The same correction returns in the lines below.
    m_leftText->move(m_leftMark->geometry().right() + 1 + 5, int(top));
    m_rightMark->move(m_leftText->geometry().right() + 1 + 20, int(markTop));
    m_rightText->move(m_rightMark->geometry().right() + 1 + 5, int(top));
    // The tap area runs from the mark's left edge to the caption's right edge over the full row
    // height, so tapping the word chooses as well as tapping the mark.
    m_leftSelectBtn->setFrame(
        QRectF(m_leftMark->x(), top, m_leftText->geometry().right() + 1 - m_leftMark->x(), kRowHeight));
    m_rightSelectBtn->setFrame(
        QRectF(m_rightMark->x(), top, m_rightText->geometry().right() + 1 - m_rightMark->x(), kRowHeight));
    const qreal buttonsTop = top + kRowHeight + 30;
    const qreal centre = ui::Screen::width() / 2.0;
    // Each button is 90 wide and centred 60 to one side of the middle: on a screen 320 wide they
    // cover 55 to 145 and 175 to 265.
    m_previewButton->move(int(centre - 60 - 45), int(buttonsTop));
    m_sureButton->move(int(centre + 60 - 45), int(buttonsTop));
    // One 30 is the height of the buttons, the other the space left under them.
    m_scrollView->setContentSize(QSizeF(ui::Screen::width(), buttonsTop + 30 + 30));
}

void ClassifiedsPublishForm::selectSource() {
    // The whole strip is rebuilt because names, tags and tap actions carry the photo's index,
    // which shifts when a photo before it is removed. The guarded pointers make deleting a tile
    // that is already gone harmless.
    for (const QPointer<QWidget> &tile : std::as_const(m_tiles))
        delete tile.data();
    for (const QPointer<ui::Button> &button : std::as_const(m_deleteButtons))
        delete button.data();
    m_tiles.clear();
    m_deleteButtons.clear();
    const int n = int(m_imageArray.size());
    const qreal reach = Design::s(30);
    QPointer<ClassifiedsPublishForm> self(this);
    ui::View *strip = m_imageScrollView->contentView();
    // The loop runs once more than there are photos, so one closing tile follows them. With two
    // photos and a limit of six, places 0 and 1 show photos and place 2 the add button; with six
    // photos, place 6 is the empty view.
    for (int i = 0; i <= n; ++i) {
        const QRectF frame = tileFrame(i);
        if (i < n) {
            auto *tile = new ui::ImageView(strip);
            tile->setObjectName(QStringLiteral("photoTile%1").arg(i));
            tile->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
            tile->setImage(m_thumArray.at(i));
            tile->setFrame(frame);
            tile->setTapAction([self, i] {
                if (self)
                    self->tapBrowser(i);
            });
            // Qt leaves a child hidden when it is added to a parent already on screen, so each new
            // widget is shown explicitly.
            tile->show();
            m_tiles.append(tile);
            // As large as the tile, up and right of it: it takes the taps of the tile's
            // upper-right part.
            auto *remove = new ui::Button(strip);
            remove->setObjectName(QStringLiteral("deleteButton%1").arg(i));
            remove->setImage(QIcon(resourceImage(QStringLiteral("shop_delete"))));
            remove->setTag(i);
            // QRectF::right() is the true edge, so the left side comes out as the tile's left plus
            // reach. With a side of 100 and a reach of 30, the tile at (0, 10) gets a button at
            // (30, -20) that covers the tile from 30 across and down to 80.
            remove->setFrame(
                QRectF(frame.right() + reach - frame.width(), frame.top() - reach, frame.width(), frame.height()));
            remove->addAction([self, i] {
                if (self)
                    self->pressBtn(i);
            });
            remove->show();
            m_deleteButtons.append(remove);
        } else if (n < m_config.photoLimit) {
            auto *add = new ui::Button(strip);
            add->setObjectName(QStringLiteral("addTileButton"));
            add->setBackgroundImage(QIcon(resourceImage(QStringLiteral("shop_add"))));
            add->setFrame(frame);
            add->addAction([self] {
                if (self)
                    self->addImageForView();
            });
            add->show();
            m_tiles.append(add);
        } else {
            auto *empty = new ui::View(strip); // the place of the add tile, doing nothing
            empty->setObjectName(QStringLiteral("emptyTileView"));
            empty->setFrame(frame);
            empty->show();
            m_tiles.append(empty);
        }
    }
    // Delete buttons over every tile, even the tile that follows.
    for (const QPointer<ui::Button> &button : std::as_const(m_deleteButtons))
        button->raise();
    // The closing tile is in the lowest row, so it fixes the strip's height. With a side of 100,
    // two photos give 110; a third pushes the closing tile into the second row and gives 220.
    m_preview = m_tiles.last();
    const qreal bottom = m_preview->geometry().bottom() + 1;
    m_imageScrollView->setContentSize(QSizeF(m_imageScrollView->width(), bottom));
    m_imageScrollView->setFrame(
        QRectF(m_imageScrollView->frame().topLeft(), QSizeF(m_imageScrollView->width(), bottom)));
    layoutBelowStrip();
}

QWidget *ClassifiedsPublishForm::photoTile(int index) const {
    // The tile list is one longer than the photo list, so the bound is the number of photos: with
    // two photos, index 2 is the closing tile and gives null.
    return index >= 0 && index < m_imageArray.size() ? m_tiles.value(index).data() : nullptr;
}

ui::Button *ClassifiedsPublishForm::deleteButton(int index) const {
    return m_deleteButtons.value(index).data();
}

void ClassifiedsPublishForm::addImageForView() {
    endDescription();
    chooseSourceType();
}

void ClassifiedsPublishForm::chooseSourceType() {
    endDescription();
    using Source = device::ImagePicker::SourceType;
    // Without a camera there is nothing to choose between, so the library opens directly.
    if (!device::ImagePicker::isSourceTypeAvailable(Source::Camera)) {
        photoSelecte();
        return;
    }
    auto *sheet = new QVActionSheet(QString(), QStringLiteral("取消"), QString(),
                                    {QStringLiteral("拍照"), QStringLiteral("本地相册")});
    QPointer<ClassifiedsPublishForm> self(this);
    sheet->showInView(view(), [self](qint64 index) {
        if (!self)
            return;
        // The index follows the order of the two titles given to the sheet; any other value, such
        // as a cancel, does nothing.
        if (index == 0)
            self->takePicture();
        else if (index == 1)
            self->photoSelecte();
    });
}

void ClassifiedsPublishForm::takePicture() {
    QPointer<ClassifiedsPublishForm> self(this);
    device::ImagePicker::pickImage(view(), device::ImagePicker::SourceType::Camera,
                                   [self](const std::optional<device::PickedImage> &picked) {
                                       if (!self || !picked)
                                           return;
                                       // The camera closes first; the photo follows it.
                                       const QImage photo = picked->image;
                                       self->m_cameraDelay.after(kCameraDelayMs, [self, photo] {
                                           // The camera supplies one picture here, which serves as
                                           // photo and thumbnail. selectPic checks the limit
                                           // again, since the list may have changed during the
                                           // delay.
                                           if (self)
                                               self->selectPic(photo, photo);
                                       });
                                   });
}

void ClassifiedsPublishForm::photoSelecte() {
    QPointer<ClassifiedsPublishForm> self(this);
    // The picker is given the full limit, not the places left, so the total is checked when the
    // choice comes back.
    device::ImagePicker::pickImages(view(), m_config.photoLimit, [self](const QList<device::PickedImage> &picked) {
        if (!self || picked.isEmpty())
            return;
        const int limit = self->m_config.photoLimit;
        const int held = int(self->m_imageArray.size());
        // The choice is taken whole or not at all. With a limit of 6 and 4 held, choosing 2 gives
        // 6 and is accepted; choosing 3 gives 7, adds none and shows the alert.
        if (held + picked.size() > limit) {
            self->showAlert(QStringLiteral("提醒"),
                            QStringLiteral("最多只能选择%1张图片,已选择%2张,请重新选择!").arg(limit).arg(held),
                            QStringLiteral("好的"));
        } else {
            for (const device::PickedImage &item : picked) {
                self->m_imageArray.append(item.image);
                // A missing thumbnail is replaced by the photo itself, so both lists stay equally
                // long and one index fits both.
                self->m_thumArray.append(item.thumbnail.isNull() ? item.image : item.thumbnail);
            }
        }
        self->selectSource();
    });
}

void ClassifiedsPublishForm::selectPic(const QImage &image, const QImage &thumbnail) {
    if (m_imageArray.size() >= m_config.photoLimit)
        return;
    m_imageArray.append(image);
    m_thumArray.append(thumbnail);
    selectSource();
}

void ClassifiedsPublishForm::tapBrowser(int index) {
    if (index < 0 || index >= m_imageArray.size())
        return;
    auto *browser = new PhotoBrowserViewController;
    // The form is the browser's data source and is asked for its photos by index, so the browser
    // gets no list of its own here.
    browser->setDataSource(this);
    browser->setCurrentIndexPath(ui::IndexPath(0, index));
    browser->showFrom(this);
}

int ClassifiedsPublishForm::photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *, int) {
    return int(m_imageArray.size());
}

PhotoBrowserViewController::Photo ClassifiedsPublishForm::photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *,
                                                                                       const ui::IndexPath &indexPath) {
    PhotoBrowserViewController::Photo photo;
    const int i = indexPath.row;
    photo.image = QPixmap::fromImage(m_imageArray.value(i));
    photo.thumbnail = QPixmap::fromImage(m_thumArray.value(i));
    // Photos come first in the tile list, so the photo's index also finds its tile. QList::value
    // gives an empty image or a null tile for an index out of range.
    photo.toView = m_tiles.value(i).data();
    return photo;
}

void ClassifiedsPublishForm::pressBtn(int index) {
    deleImage(index);
}

// The others keep their order and close up at once.
void ClassifiedsPublishForm::deleImage(int index) {
    if (index < 0 || index >= m_imageArray.size())
        return;
    // Both lists lose the same place, or later photos would show another photo's thumbnail.
    m_imageArray.removeAt(index);
    m_thumArray.removeAt(index);
    selectSource();
}

void ClassifiedsPublishForm::pressSelectBtn(int tag) {
    const Identity tapped = tag == kLeftSelectTag ? Identity::Individual : Identity::Other;
    // Tapping the chosen identity again clears it: None, then Individual, then None. Tapping the
    // other one switches directly, so at most one is chosen.
    m_identity = m_identity == tapped ? Identity::None : tapped;
    showIdentity();
}

void ClassifiedsPublishForm::showIdentity() {
    m_leftMark->setImage(resourceImage(m_identity == Identity::Individual ? kSelected : kUnselected));
    m_rightMark->setImage(resourceImage(m_identity == Identity::Other ? kSelected : kUnselected));
}

QString ClassifiedsPublishForm::descriptionText() const {
    const QString text = m_describeTextView->text();
    // The hint is recognised by its text alone, so a description equal to it also counts as empty.
    return text == m_config.describeHint ? QString() : text;
}

// The hint is real text in grey: focusing takes it away, leaving empty puts it back.
bool ClassifiedsPublishForm::eventFilter(QObject *watched, QEvent *event) {
    // While the text view is torn down its editor still loses focus; the cast fails then.
    if (m_describeEdit && watched == m_describeEdit && qobject_cast<ui::TextView *>(watched->parent())) {
        if (event->type() == QEvent::FocusIn)
            beginDescription();
        else if (event->type() == QEvent::FocusOut)
            endDescription();
    }
    // The event is passed on and not consumed, so the editor still handles its own focus change
    // after the hint has been swapped.
    return ui::ViewController::eventFilter(watched, event);
}

void ClassifiedsPublishForm::beginDescription() {
    // Only the hint is cleared; text typed earlier stays when the box is entered again.
    if (m_describeTextView->text() == m_config.describeHint) {
        m_describeTextView->setText(QString());
        m_describeTextView->setTextColor(kTextColor);
    }
}

void ClassifiedsPublishForm::endDescription() {
    // Other actions call this too, while the box may still have the focus. A FocusOut caused here
    // comes back through eventFilter, and the check below is then harmless to repeat: once the
    // hint is in place the text is no longer empty.
    if (m_describeTextView->textEdit()->hasFocus())
        m_describeTextView->resignFirstResponder();
    if (m_describeTextView->text().isEmpty()) {
        m_describeTextView->setTextColor(kHintColor);
        m_describeTextView->setText(m_config.describeHint);
    }
}

void ClassifiedsPublishForm::showAlert(const QString &title, const QString &message, const QString &button) {
    auto *alert = new ui::AlertController(title, message);
    alert->addAction(button, ui::AlertController::ActionStyle::Cancel);
    alert->present(this);
}

bool ClassifiedsPublishForm::readyToSend() {
    // The checks run in order and stop at the first that fails: a send under way is refused
    // silently, a missing identity gets an alert, and only then does a missing login open the
    // gate. Passing them does not mark a send as begun; startSend does.
    if (m_sending)
        return false;
    if (m_identity == Identity::None) {
        showAlert(QStringLiteral("温馨提示"), QStringLiteral("请选择身份"), QStringLiteral("确定"));
        return false;
    }
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        presentLoginGate(this);
        return false;
    }
    return true;
}

QString ClassifiedsPublishForm::uploadFileName(const QDateTime &moment, int index) {
    // The second alone does not tell two photos of two users (or two taps) apart.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return QStringLiteral("ios-%1-%2-%3.jpg").arg(moment.toString(QStringLiteral("yyyyMMddHHmmss")), unique).arg(index);
}

QByteArray ClassifiedsPublishForm::uploadData(const QImage &photo) {
    // Each side is halved, so 3000 by 2000 becomes 1500 by 1000, a quarter of the pixels. The
    // lower bound of 1 keeps a side of one pixel from becoming 0.
    const QSize half(std::max(1, photo.width() / 2), std::max(1, photo.height() / 2));
    QImage scaled = photo.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha channel, so the image is made opaque before it is written.
    if (scaled.hasAlphaChannel())
        scaled = scaled.convertToFormat(QImage::Format_RGB32);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    writer.write(scaled);
    return data;
}

void ClassifiedsPublishForm::startSend() {
    m_sending = true;
    m_sureButton->setEnabled(false);
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在发布"), view());
    m_send.dispose();
    // The handlers below keep this number. If this send is 7, ending it moves the counter to 8 and
    // the next send gets 9, so a late answer carrying 7 matches neither.
    const quint64 batch = ++m_batch;
    m_slots = QStringList();
    // One empty place per photo is made before any upload starts, because an answer writes
    // straight to its index.
    for (int i = 0; i < m_imageArray.size(); ++i)
        m_slots.append(QString());
    // With no photos no upload would ever answer, so publishing is started from here.
    if (m_imageArray.isEmpty()) {
        uploadsDone(batch);
        return;
    }
    // One moment serves the whole send, so photos sent around midnight still share a directory.
    const QDateTime moment = platform::Clock::current().currentDateTime();
    const QString directory = kPhotoSpaceDirectory + QLatin1Char('/') + moment.toString(QStringLiteral("yyyy-MM-dd"));
    kits::ECMediaStore &store = kits::Kits::instance().ecommerce().mediaStore();
    QPointer<ClassifiedsPublishForm> self(this);
    for (int i = 0; i < m_imageArray.size(); ++i) {
        m_send << store.upload(
            kits::MediaUpload{uploadData(m_imageArray.at(i)), kits::kMediaSpacePublic, directory,
                              uploadFileName(moment, i)},
            nullptr,
            [self, batch, i](const QString &url) {
                if (!self || batch != self->m_batch || !self->m_sending)
                    return; // a late answer of an ended send
                self->m_slots[i] = url;
                // Uploads may finish in any order. If the third of three answers first, the places
                // are empty, empty, address, and publishing waits; when the last gap is filled,
                // the addresses stand in photo order.
                if (!self->m_slots.contains(QString()))
                    self->uploadsDone(batch);
            },
            [self, batch](const rx::Error &) {
                // The first failure ends the whole send and changes the batch number, so further
                // failures of the same send show no second tip.
                if (self && batch == self->m_batch && self->m_sending)
                    self->endSend(QStringLiteral("图片上传失败,请稍后再试"));
            });
    }
}

void ClassifiedsPublishForm::uploadsDone(quint64 batch) {
    QPointer<ClassifiedsPublishForm> self(this);
    // The request joins the same bag as the uploads, so endSend can end it too.
    m_send << publish(
        m_slots,
        [self, batch](const SuccessBaseModel &answer) {
            if (self && batch == self->m_batch && self->m_sending)
                self->sendAnswered(answer);
        },
        [self, batch](const rx::Error &) {
            if (self && batch == self->m_batch && self->m_sending)
                self->endSend(Failure::kNetworkTip);
        });
}

void ClassifiedsPublishForm::sendAnswered(const SuccessBaseModel &answer) {
    if (!answer.isSuccess()) {
        // A refusal shows the answer's own message if it has one. The form stays open with
        // everything entered, ready for another try.
        endSend(answer.message.isEmpty() ? Failure::kNetworkTip : answer.message);
        return;
    }
    // The empty tip closes the send without a message; this also takes the progress display off
    // the form's view before the page is popped.
    endSend(QString());
    // The tip outlives the form: it shows over the window while the list comes back.
    JQXLoading::JQXToolTipInWindow(QStringLiteral("发布成功"));
    // The callback is optional and runs before the form is popped.
    if (m_published)
        m_published();
    leftButtonClick();
}

void ClassifiedsPublishForm::endSend(const QString &tip) {
    // The state is reset before the requests are disposed, so a handler that still runs fails its
    // checks.
    m_sending = false;
    ++m_batch; // whatever of this send still answers is dropped
    m_send.dispose();
    m_sureButton->setEnabled(true);
    JQXLoading::hideHUDAnimated(true, view());
    if (!tip.isEmpty())
        JQXLoading::JQXToolTipInWindow(tip, view());
}
