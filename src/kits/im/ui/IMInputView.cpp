/*
 * Builds the bar under a conversation, with its text field, voice button and "+" panel, and the
 * photo, camera, location and emoticon plug-ins for that panel. A tap on a panel button runs its
 * plug-in, which hands the result to its delegate, the input view. The input view passes pictures
 * and places on to the conversation page to send, and adds emoticons to the typed text. Opening or
 * closing the panel changes the height the input asks for and signals it, so that its holder can
 * make room. The page is held weakly, so nothing is sent once it is gone.
 */
#include "kits/im/ui/IMInputView.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMTopToast.h"
#include "kits/map/LocationKit.h"
#include "platform/device/ImagePicker.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QFile>

namespace kits {

namespace {

// Shared by the inputs and read at each layout, so an input already made takes a new height the
// next time it lays itself out.
int s_morePanelHeight = 216;
constexpr int kPluginWidth = 70;
constexpr int kPluginHeight = 80;

// A picture that isn't found gives a null icon, which callers can test for, as the voice button
// does.
QIcon picture(const QString &name) {
    const QString path = platform::Resources::imagePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

// Null when the plug-in has no delegate or the delegate has no page; the plug-ins below that need
// a page then ignore the tap.
QWidget *hostOf(IMInputPlugin *plugin) {
    IMConversationViewController *page = plugin->conversationViewController();
    return page ? page->view() : nullptr;
}

} // namespace

IMConversationViewController *IMInputPlugin::conversationViewController() const {
    return m_delegate ? m_delegate->conversationPage() : nullptr;
}

// The kit's plug-ins

QIcon IMPhotoPlugin::pluginIconImage() const {
    return picture(QStringLiteral("IM_zhaopian"));
}

void IMPhotoPlugin::pluginDidClicked() {
    QWidget *host = hostOf(this);
    if (!host)
        return;
    IMInputPluginDelegate *delegate = this->delegate();
    // The picker answers later, when the page may have been closed. The guard is tested before the
    // delegate is used, so a late answer is dropped.
    QPointer<QWidget> alive(host);
    device::ImagePicker::pickImages(host, 9, [alive, delegate](const QList<device::PickedImage> &picked) {
        if (!alive || picked.isEmpty())
            return;
        QList<QImage> images;
        QList<QByteArray> originals;
        for (const device::PickedImage &p : picked) {
            images << p.image;
            QFile file(p.filePath);
            // A file that can't be read still adds an empty entry, which keeps originals[i] paired
            // with images[i].
            originals << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        delegate->pluginDidPickImages(images, originals, false);
    });
}

QIcon IMCameraPlugin::pluginIconImage() const {
    return picture(QStringLiteral("IM_zhaoxiang"));
}

void IMCameraPlugin::pluginDidClicked() {
    QWidget *host = hostOf(this);
    if (!host)
        return;
    IMInputPluginDelegate *delegate = this->delegate();
    QPointer<QWidget> alive(host);
    device::ImagePicker::pickImage(host, device::ImagePicker::SourceType::Camera,
                                   [alive, delegate](const std::optional<device::PickedImage> &picked) {
                                       // No originals go along with a camera picture;
                                       // pluginDidPickImages checks the list's length before it
                                       // reads from it.
                                       if (alive && picked)
                                           delegate->pluginDidPickImages({picked->image}, {}, false);
                                   });
}

// Defined here so that the header needs nothing from the location kit. The constructor and
// destructor must stay below this definition, because unique_ptr needs the complete type to delete
// it.
struct IMLocationPlugin::Locator {
    LocationManager manager;
};

IMLocationPlugin::IMLocationPlugin() : m_locator(std::make_unique<Locator>()) {}

IMLocationPlugin::~IMLocationPlugin() = default;

QIcon IMLocationPlugin::pluginIconImage() const {
    return picture(QStringLiteral("IM_weizhi"));
}

void IMLocationPlugin::pluginDidClicked() {
    if (!hostOf(this))
        return;
    IMInputPluginDelegate *delegate = this->delegate();
    m_locator->manager.requestLocationWithReGeocode(true, [delegate](const std::optional<Location> &location,
                                                                     const std::optional<LocationReGeocode> &names,
                                                                     const std::optional<LocationError> &error) {
        // An error counts as failure even if a location came with it; the user sees a short toast
        // and nothing is sent.
        if (!location || error) {
            IMTopToast::show(QStringLiteral("定位失败"), QString(), 1.5);
            return;
        }
        QString name;
        if (names)
            name = names->province + names->city + names->district;
        // Without place names the coordinates serve as the name, with five decimals: 31.2304 and
        // 121.4737 give "31.23040, 121.47370".
        if (name.isEmpty())
            name = QStringLiteral("%1, %2")
                       .arg(location->coordinate.latitude, 0, 'f', 5)
                       .arg(location->coordinate.longitude, 0, 'f', 5);
        delegate->pluginDidLocate(location->coordinate.latitude, location->coordinate.longitude, name);
    });
}

QIcon IMEmoticonPlugin::pluginIconImage() const {
    return picture(QStringLiteral("input_ico_face_nor"));
}

QStringList IMEmoticonPlugin::emoticons() {
    return {QStringLiteral("😀"), QStringLiteral("😂"),      QStringLiteral("😊"), QStringLiteral("😍"),
            QStringLiteral("😘"), QStringLiteral("😎"),      QStringLiteral("😢"), QStringLiteral("😡"),
            QStringLiteral("👍"), QStringLiteral("👏"),      QStringLiteral("🙏"), QStringLiteral("🍑"),
            QStringLiteral("🎉"), QStringLiteral("❤️"), QStringLiteral("🌹")};
}

// Builds the view on the first call and returns the same one afterwards. It has no parent until
// pushContentView puts it in the panel. If the panel deletes it, the QPointer turns null and the
// next call builds another.
QWidget *IMEmoticonPlugin::pluginContentView() {
    if (m_view)
        return m_view;
    auto *view = new ui::View;
    view->setObjectName(QStringLiteral("emoticonView"));
    view->setBackgroundColor(QColor(0xf4, 0xf4, 0xf6));
    const QStringList all = emoticons();
    for (int i = 0; i < all.size(); ++i) {
        auto *button = new ui::Button(all[i], view);
        button->setFont(ui::Font::systemFont(24));
        // Seven to a row, 43 apart: index 8 falls in column 1 of row 1, at x = 51 and y = 51.
        button->setFrame(QRectF(8 + (i % 7) * 43, 8 + (i / 7) * 43, 40, 40));
        const QString text = all[i];
        button->addAction([this, text] {
            if (delegate())
                delegate()->pluginDidChooseEmoticon(text);
        });
    }
    m_view = view;
    return view;
}

// Shows the emoticons in place of the plug-in buttons; the message is touched later, when one of
// them is tapped.
void IMEmoticonPlugin::pluginDidClicked() {
    if (!delegate())
        return;
    if (QWidget *view = pluginContentView())
        delegate()->pushContentView(this, view);
}

// IMInputView

void IMInputView::setMorePanelHeight(int height) {
    s_morePanelHeight = height;
}

int IMInputView::morePanelHeight() {
    return s_morePanelHeight;
}

IMInputView::IMInputView(IMConversationViewController *page, QWidget *parent) : ui::View(parent), m_page(page) {
    setObjectName(QStringLiteral("messageInputView"));
    setBackgroundColor(QColor(0xf4, 0xf4, 0xf6));
    m_field = new ui::TextField(this);
    m_field->setObjectName(QStringLiteral("messageTextField"));
    m_field->setBackgroundColor(Qt::white);
    m_field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    m_field->setReturnAction([this] { sendTyped(); });
    m_voice = new ui::Button(this);
    m_voice->setObjectName(QStringLiteral("voiceButton"));
    m_voice->setImage(picture(QStringLiteral("ios7-mic-outline")));
    // Without the picture the button would be blank, so a character stands in for it.
    if (m_voice->image().isNull())
        m_voice->setTitle(QStringLiteral("🎤"));
    m_voice->setVisible(IMRecordKit::isAvailable());
    // Swaps the text field and the record view, which share one frame. m_record is created further
    // down, which works because this runs on a tap, after the constructor has finished.
    m_voice->addAction([this] {
        m_recordMode = !m_recordMode;
        m_field->setVisible(!m_recordMode);
        m_record->recordView()->setVisible(m_recordMode);
        layoutBar();
    });
    m_record = new IMRecordKit(this, this);
    m_more = new ui::Button(QStringLiteral("+"), this);
    m_more->setObjectName(QStringLiteral("morePluginsButton"));
    m_more->setFont(ui::Font::systemFont(26));
    m_more->setTitleColor(QColor(0x66, 0x66, 0x66));
    m_more->addAction([this] { setPanelOpen(!m_panelOpen); });
    m_panel = new ui::View(this);
    m_panel->setObjectName(QStringLiteral("pluginPanelView"));
    m_panel->setBackgroundColor(QColor(0xf4, 0xf4, 0xf6));
    m_panel->hide();
    layoutBar();
}

IMInputView::~IMInputView() = default;

// Takes ownership. The delegate is set first, so the plug-in can already reach the input and its
// page when rebuildPanel asks for its name and icon.
void IMInputView::addPlugin(std::unique_ptr<IMInputPlugin> plugin) {
    plugin->setDelegate(this);
    m_plugins.push_back(std::move(plugin));
    rebuildPanel();
}

QList<IMInputPlugin *> IMInputView::plugins() const {
    QList<IMInputPlugin *> out;
    for (const auto &p : m_plugins)
        out << p.get();
    return out;
}

IMInputPlugin *IMInputView::pluginNamed(const QString &name) const {
    for (const auto &p : m_plugins)
        if (p->pluginName() == name)
            return p.get();
    return nullptr;
}

void IMInputView::rebuildPanel() {
    // The content view now showing is spared. One that was shown before and hidden goes with the
    // old buttons, so a plug-in that caches its view must notice the deletion.
    for (QWidget *child : m_panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_pushed)
            child->deleteLater();
    for (const auto &plugin : m_plugins) {
        auto *button = new ui::Button(plugin->pluginName(), m_panel);
        button->setObjectName(QStringLiteral("pluginButton"));
        button->setImage(plugin->pluginIconImage());
        button->setImageSize(QSize(40, 40));
        button->setImagePlacement(ui::Button::ImagePlacement::Top);
        button->setFont(ui::Font::systemFont(12));
        button->setTitleColor(QColor(0x66, 0x66, 0x66));
        // The plug-in lives on the heap and is never removed from m_plugins, so this pointer stays
        // valid when the vector grows.
        IMInputPlugin *raw = plugin.get();
        button->addAction([raw] { raw->pluginDidClicked(); });
        // Qt keeps a child added to a visible parent hidden until it is shown.
        button->show();
    }
    layoutBar();
}

void IMInputView::layoutPlugins() {
    // As many rows as the panel's height holds, the plug-ins spread over them.
    const QList<ui::Button *> buttons =
        m_panel->findChildren<ui::Button *>(QStringLiteral("pluginButton"), Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty())
        return;
    // With a height of 216, (216 - 10) / 80 gives 2 rows. Nine plug-ins then need (9 + 2 - 1) / 2
    // = 5 columns, and a panel 320 wide makes each min(70, 310 / 5) = 62 wide. There are at least
    // four columns, so a few plug-ins don't stretch.
    const int rows = std::max(1, (s_morePanelHeight - 10) / kPluginHeight);
    const int columns = std::max(4, int((buttons.size() + rows - 1) / rows));
    const int width = std::min(kPluginWidth, (m_panel->width() - 10) / columns);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setFrame(
            QRectF(5 + (i % columns) * width, 8 + (i / columns) * kPluginHeight, width, kPluginHeight - 6));
}

void IMInputView::setPanelOpen(bool open) {
    if (m_panelOpen == open)
        return;
    m_panelOpen = open;
    // Closing also drops the content view, so the panel opens on the plug-in buttons next time.
    if (!open && m_pushed) {
        m_pushed->hide();
        m_pushed = nullptr;
    }
    m_panel->setVisible(open);
    if (open)
        m_field->resignFirstResponder();
    // m_panelOpen is already changed here, so a listener that asks preferredHeight gets the new
    // value, such as 50 + 216 = 266 on opening. The layout comes after, to use whatever size the
    // listener set.
    emit heightChanged();
    layoutBar();
}

int IMInputView::preferredHeight() const {
    return kBarHeight + (m_panelOpen ? s_morePanelHeight : 0);
}

void IMInputView::pushContentView(IMInputPlugin *, QWidget *view) {
    if (!view || view == m_pushed)
        return;
    if (m_pushed)
        m_pushed->hide();
    // The panel becomes the view's owner. Qt hides a widget when its parent changes, hence the
    // show, and raise puts it over the plug-in buttons.
    view->setParent(m_panel);
    view->setGeometry(m_panel->rect());
    view->show();
    view->raise();
    // Set before the panel opens, so that the layout done on opening sizes this view too. If the
    // panel is open already, setPanelOpen returns at once and the geometry above stands.
    m_pushed = view;
    setPanelOpen(true);
}

// Ignores a view that isn't the one showing. The panel stays open, with the plug-in buttons
// uncovered.
void IMInputView::popContentView(IMInputPlugin *, QWidget *view) {
    if (view && view == m_pushed) {
        view->hide();
        m_pushed = nullptr;
    }
}

void IMInputView::pluginDidPickImages(const QList<QImage> &images, const QList<QByteArray> &originals,
                                      bool fullQuality) {
    if (!m_page)
        return;
    for (int i = 0; i < images.size(); ++i) {
        // The original bytes go out only at full quality and when they were read; otherwise the
        // decoded picture is sent. The kit's own photo and camera plug-ins pass false, so theirs
        // go as decoded pictures.
        if (fullQuality && i < originals.size() && !originals[i].isEmpty())
            m_page->sendImageData(originals[i]);
        else
            m_page->sendImage(images[i]);
    }
    setPanelOpen(false);
}

void IMInputView::pluginDidLocate(double latitude, double longitude, const QString &name) {
    if (m_page)
        m_page->sendLocation(latitude, longitude, name);
    setPanelOpen(false);
}

void IMInputView::pluginDidChooseEmoticon(const QString &text) {
    // Added at the end of the text, wherever the cursor is. The panel stays open, so several can
    // be chosen in a row.
    m_field->setText(m_field->text() + text);
}

void IMInputView::recordKitDidEnd(const QByteArray &data, int seconds) {
    if (m_page)
        m_page->sendVoice(data, seconds);
}

void IMInputView::sendTyped() {
    const QString text = m_field->text();
    // With no page left the typed text stays in the field instead of being cleared unsent.
    if (text.isEmpty() || !m_page)
        return;
    m_page->sendText(text);
    m_field->setText(QString());
}

void IMInputView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutBar();
}

void IMInputView::layoutBar() {
    const int w = width();
    int left = 8;
    if (m_voice->isVisible()) {
        m_voice->setFrame(QRectF(6, 8, 34, 34));
        left = 44;
    }
    // For a width of 320 the field gets 320 - 44 - 48 = 228 beside the voice button, or 264 from x
    // = 8 without it.
    const QRectF field(left, 8, w - left - 48, 34);
    m_field->setFrame(field);
    m_record->recordView()->setFrame(field);
    m_more->setFrame(QRectF(w - 42, 8, 34, 34));
    m_panel->setFrame(QRectF(0, kBarHeight, w, s_morePanelHeight));
    layoutPlugins();
    if (m_pushed)
        m_pushed->setGeometry(m_panel->rect());
}

} // namespace kits
