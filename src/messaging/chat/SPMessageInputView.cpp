/*
 * Runs a chat input bar whose state is one mode number: 0 at rest, 1 typing, 2 voice, 3 to 6 a
 * plug-in found by its name. Button taps, focus arriving in the text field and
 * resignFirstResponder lead to setInputMode, which swaps the control in the bar, moves the focus
 * and opens or closes the panel underneath. Height changes keep the view's bottom edge in place
 * and are reported to the delegate. Text, pictures, voice and locations go to the conversation
 * page, which is asked from the delegate at each use. setDelegate has to run before the bar is
 * usable, because it creates the buttons and plug-ins.
 */
#include "messaging/chat/SPMessageInputView.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPUtil.h"
#include "platform/device/Pasteboard.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cmath>

namespace {

constexpr qint64 kPanelAnimationMs = 250;
const QColor kSelectedTint(0x00, 0xb4, 0xff);

struct ButtonEntry {
    int tag;
    const char *picture;
};
// The tag is at once the input mode a tap asks for and the button's place in the row, so a new
// entry needs a matching case in setInputMode or pluginNameFor.
constexpr ButtonEntry kButtons[] = {{1, "input_ico_keyb_nor"}, {2, "ios7-mic-outline"}, {3, "input_ico_face_nor"},
                                    {4, "IM_zhaoxiang"},       {5, "IM_zhaopian"},      {6, "IM_weizhi"}};

// These names must equal what the plug-ins return from pluginName(), because the lookup compares
// the two. Modes 0 to 2 are handled by the bar itself and get an empty name.
QString pluginNameFor(int mode) {
    switch (mode) {
    case 3:
        return QStringLiteral("表情");
    case 4:
        return QStringLiteral("拍照");
    case 5:
        return QStringLiteral("选择照片");
    case 6:
        return QStringLiteral("位置");
    default:
        return QString();
    }
}

} // namespace

void SPMessageInputViewDelegate::inputViewWantsToSendPastedImage(SPMessageInputView *, const QImage &image) {
    if (kits::IMConversationViewController *page = inputConversationPage())
        page->sendImageAfterConfirming(image);
}

// Starts at the minimum bar height, 36 + 8 + 35 + 4 = 83, with no buttons or plug-ins yet. The
// view's own frame is not set here; only the parts inside it are placed.
SPMessageInputView::SPMessageInputView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("spMessageInputView"));
    setBackgroundColor(QColor(0xf4, 0xf4, 0xf6));
    m_barContent = new ui::View(this);
    m_barContent->setObjectName(QStringLiteral("barContentView"));
    m_text = new ui::TextView(m_barContent);
    m_text->setObjectName(QStringLiteral("inputTextView"));
    m_text->setBackgroundColor(Qt::white);
    m_text->setBorder(0.5, Qt::gray);
    m_text->setCornerRadius(4);
    m_text->setTextChangedAction([this](const QString &) { textChanged(); });
    m_buttonsContainer = new ui::View(m_barContent);
    m_buttonsContainer->setObjectName(QStringLiteral("buttonsContainerView"));
    m_panel = new ui::View(this);
    m_panel->setObjectName(QStringLiteral("panelContentView"));
    m_panel->hide();
    m_record = new kits::IMRecordKit(m_barContent, this);
    m_record->recordView()->setBackgroundImage(
        QIcon(QPixmap::fromImage(colorizeImage(SPUtil::picture(QStringLiteral("pub_btn_blue_nor")), kSelectedTint))));
    m_inputControl = m_text;
    // layoutBar computes every position from m_barHeight, so the height needs its value first.
    m_barHeight = m_barMinimumHeight;
    layoutBar();
    // A typed line break sends instead of breaking the line.
    m_text->textEdit()->installEventFilter(this);
}

SPMessageInputView::~SPMessageInputView() = default;

// The delegate should already know its page when it is passed in: the recorder takes its kit from
// that page here and nowhere else in this class. Each call also rebuilds the buttons and plug-ins.
void SPMessageInputView::setDelegate(SPMessageInputViewDelegate *delegate) {
    m_delegate = delegate;
    configurePlugins();
    if (kits::IMConversationViewController *page = conversationViewController())
        m_record->setKit(page->kit());
}

kits::IMConversationViewController *SPMessageInputView::conversationViewController() const {
    return m_delegate ? m_delegate->inputConversationPage() : nullptr;
}

QString SPMessageInputView::text() const {
    return m_text->text();
}

void SPMessageInputView::setText(const QString &text) {
    m_text->setText(text);
}

void SPMessageInputView::becomeFirstResponder() {
    m_text->becomeFirstResponder();
}

bool SPMessageInputView::isFirstResponder() const {
    return m_text->textEdit()->hasFocus();
}

// setInputMode returns at once when the mode is already 0, so the focus is given up here as well
// and not left to the mode change. The result tells whether the field really lost it.
bool SPMessageInputView::resignFirstResponder() {
    m_text->resignFirstResponder();
    setInputMode(0);
    m_text->resignFirstResponder();
    return !isFirstResponder();
}

// Deletes the old buttons and plug-ins before making new ones, so pointers taken earlier from
// buttons(), plugins() or pluginForInputStatus() are invalid after this call.
void SPMessageInputView::configurePlugins() {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const ButtonEntry &entry : kButtons) {
        auto *button = new ui::Button(m_buttonsContainer);
        button->setObjectName(QStringLiteral("inputButton%1").arg(entry.tag));
        button->setTag(entry.tag);
        const QImage picture = SPUtil::picture(QString::fromLatin1(entry.picture));
        button->setImage(QIcon(QPixmap::fromImage(colorizeImage(picture, Qt::gray))));
        const QIcon tinted(QPixmap::fromImage(colorizeImage(picture, kSelectedTint)));
        button->setImage(tinted, ui::Control::State::Highlighted);
        button->setImage(tinted, ui::Control::State::Selected);
        // Buttons 35 wide stand 40 apart: tag 1 starts at 9, tag 6 at 9 + 40 * 5 = 209 and ends at
        // 244.
        button->setFrame(QRectF(9 + 40 * (entry.tag - 1), 0, kButtonSide, kButtonSide));
        const int tag = entry.tag;
        button->addAction([this, tag] { actionButtonTapped(tag); });
        // A child widget added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons << button;
    }
    m_plugins.clear();
    addPluginsObject(std::make_unique<kits::IMPhotoPlugin>());
    addPluginsObject(std::make_unique<kits::IMCameraPlugin>());
    addPluginsObject(std::make_unique<kits::IMLocationPlugin>());
    addPluginsObject(std::make_unique<kits::IMEmoticonPlugin>());
}

// Takes ownership. The plug-in gets this bar as its delegate first, so its later callbacks arrive
// here.
void SPMessageInputView::addPluginsObject(std::unique_ptr<kits::IMInputPlugin> plugin) {
    plugin->setDelegate(this);
    m_plugins.push_back(std::move(plugin));
}

QList<kits::IMInputPlugin *> SPMessageInputView::plugins() const {
    QList<kits::IMInputPlugin *> out;
    for (const auto &p : m_plugins)
        out << p.get();
    return out;
}

// The first plug-in with the mode's name wins, so adding a second one under the same name does not
// replace the earlier. Returns null for modes without a name and for names nobody has added.
kits::IMInputPlugin *SPMessageInputView::pluginForInputStatus(int mode) const {
    const QString name = pluginNameFor(mode);
    if (name.isEmpty())
        return nullptr;
    for (const auto &p : m_plugins)
        if (p->pluginName() == name)
            return p.get();
    return nullptr;
}

void SPMessageInputView::actionButtonTapped(int tag) {
    setInputMode(tag);
}

// Works out the control, the focus and the panel for the new mode, then applies them together.
// Asking for the current mode does nothing, so a second tap on a selected button does not close
// its panel. The camera, photo and location modes keep whichever control was in the bar before.
void SPMessageInputView::setInputMode(int mode) {
    if (mode == m_mode)
        return;
    QWidget *control = m_inputControl;
    bool responder = false;
    bool panel = false;
    switch (mode) {
    case 0:
        control = m_text;
        break;
    case 1:
        control = m_text;
        responder = true;
        break;
    case 2:
        control = m_record->recordView();
        break;
    default: {
        kits::IMInputPlugin *plugin = pluginForInputStatus(mode);
        if (plugin) {
            // Emoticons bring the text field back, for instance when the recorder was in its
            // place.
            if (plugin->pluginName() == QStringLiteral("表情"))
                control = m_text;
            plugin->pluginDidClicked();
            // A plug-in that opens no panel leaves everything as it was.
            if (plugin->pluginType() == 0 || !plugin->pluginContentView())
                return;
            panel = true;
        }
        break;
    }
    }
    // Set before the focus moves: becomeFirstResponder can send a FocusIn through eventFilter,
    // which would call back into this method if the mode were not yet 1.
    m_mode = mode;
    setInputControl(control);
    if (responder && (!m_delegate || m_delegate->inputViewShouldBeginEditing(this)))
        m_text->becomeFirstResponder();
    else
        m_text->resignFirstResponder();
    setPanelHidden(!panel, true);
    for (ui::Button *b : std::as_const(m_buttons))
        b->setSelected(b->tag() == m_mode);
}

// Swaps the visible control and fits the bar to it; null and the present control are ignored. The
// text field is measured by its content, another control by its current height, and both count as
// at least 36.
void SPMessageInputView::setInputControl(QWidget *control) {
    if (!control || control == m_inputControl)
        return;
    if (m_inputControl)
        m_inputControl->hide();
    control->show();
    m_inputControl = control;
    const int content = control == m_text ? textContentHeight() : control->height();
    updateLayoutWithHeightOfBar(heightOfBarThatFitsActiveInputControlHeight(std::max(content, m_textMinimumHeight)));
}

// With a line spacing of 20 and a document margin of 4, one line gives 20 + 8 + 8 = 36 and two
// lines give 56.
int SPMessageInputView::textContentHeight() const {
    // A plain text document measures its height in lines.
    const QPlainTextEdit *edit = m_text->textEdit();
    const qreal lines = edit->document()->size().height();
    return int(std::ceil(lines * edit->fontMetrics().lineSpacing() + 2 * edit->document()->documentMargin())) + 8;
}

// Adds to the control's height what the bar needs around it, 83 - 36 = 47. A control of 56 gives a
// bar of 103; a height of 0 leaves 47, just the button row and its margins.
int SPMessageInputView::heightOfBarThatFitsActiveInputControlHeight(int contentHeight) const {
    return contentHeight - m_textMinimumHeight + m_barMinimumHeight;
}

// Heights above 120 are cut to 120, which leaves the text field 73. The view grows upwards: from
// 83 to 103 its top moves up by 20 and its bottom stays. The delegate hears only of real changes.
void SPMessageInputView::updateLayoutWithHeightOfBar(int height) {
    height = std::min(height, kBarMaximumHeight);
    if (height == m_barHeight)
        return;
    const int growth = height - m_barHeight;
    setGeometry(x(), y() - growth, width(), this->height() + growth);
    m_barHeight = height;
    // The resize above may already have laid the parts out, but with the old m_barHeight, so they
    // are placed again.
    layoutBar();
    if (m_delegate)
        m_delegate->inputViewBarHeightChanged(this, height);
}

// Opens or closes the space under the bar in the same upward way: going from 0 to 216 raises the
// top by 216 and makes the view that much taller. The bar's parts keep their places inside it.
void SPMessageInputView::updateLayoutWithHeightOfKeyboard(int height) {
    if (height == m_keyboardHeight)
        return;
    const int growth = height - m_keyboardHeight;
    setGeometry(x(), y() - growth, width(), this->height() + growth);
    m_keyboardHeight = height;
    if (m_delegate)
        m_delegate->inputViewKeyboardHeightChanged(this, height);
}

// The space closes at once, while the panel widget itself is hidden later, after 250 ms if
// animated. A repeated call is ignored unless it asks to hide while such a hiding is still
// pending.
void SPMessageInputView::setPanelHidden(bool hidden, bool animated) {
    if (hidden == m_panelHidden && !(hidden && m_needHidePanel))
        return;
    if (!hidden) {
        // Cancels a pending hiding: its timer still fires, finds the flag cleared and leaves the
        // reopened panel alone.
        m_needHidePanel = false;
        m_panelHidden = false;
        updateLayoutWithHeightOfKeyboard(kPanelHeight);
        m_panel->show();
        return;
    }
    // No on-screen keyboard comes to take the panel's place in the text mode here, so
    // the space under the bar closes in every mode.
    updateLayoutWithHeightOfKeyboard(0);
    m_panelHidden = true;
    m_needHidePanel = true;
    platform::Clock::current().after(animated ? kPanelAnimationMs : 0, m_life.guard([this] {
        if (m_needHidePanel) {
            m_panel->hide();
            m_needHidePanel = false;
        }
    }));
}

// Reads the widget and not m_panelHidden, so during the delay after a close it still answers
// false.
bool SPMessageInputView::isPanelHidden() const {
    return m_panel->isHidden();
}

void SPMessageInputView::setInputTextViewHidden(bool hidden) {
    m_text->setHidden(hidden);
    // Shown again, the bar fits the text the field still holds.
    updateLayoutWithHeightOfBar(
        heightOfBarThatFitsActiveInputControlHeight(hidden ? 0 : std::max(textContentHeight(), m_textMinimumHeight)));
}

// Places the parts from the bar's top. At the minimum of 83 the text runs from 4 to 40 and the
// buttons from 44 to 79. The panel begins right under the bar, and the screen's width stands in
// until the view has one.
void SPMessageInputView::layoutBar() {
    const int w = width() > 0 ? width() : ui::Screen::width();
    m_barContent->setGeometry(0, 0, w, m_barHeight);
    const int textHeight = m_barHeight - m_barMinimumHeight + m_textMinimumHeight;
    m_text->setGeometry(8, 4, w - 16, textHeight);
    // The recorder shares the text field's frame, so switching to voice keeps the bar as tall as
    // the text had made it.
    m_record->recordView()->setGeometry(m_text->geometry());
    m_buttonsContainer->setGeometry(0, m_barHeight - kButtonSide - 4, w, kButtonSide);
    m_panel->setGeometry(0, m_barHeight, w, kPanelHeight);
}

// The bar is refitted only while the text field is the active control. Text set during voice mode
// is measured later, when setInputControl brings the field back.
void SPMessageInputView::textChanged() {
    if (m_delegate)
        m_delegate->inputViewDidChange(this);
    if (m_inputControl == m_text) {
        const int content = textContentHeight();
        updateLayoutWithHeightOfBar(
            heightOfBarThatFitsActiveInputControlHeight(std::max(content, m_textMinimumHeight)));
    }
}

QString SPMessageInputView::firstPiece(const QString &text) {
    if (text.size() <= kTextMaximumLength)
        return text;
    QString piece;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // The line break stays with its line, so the piece remains an exact beginning of the text
        // and the caller can cut the rest off by length.
        const QString line = lines[i] + (i + 1 < lines.size() ? QStringLiteral("\n") : QString());
        if (piece.size() + line.size() <= kTextMaximumLength) {
            piece += line;
            continue;
        }
        // The line that does not fit goes by its sentences until the piece is full.
        const QStringList sentences = line.split(QStringLiteral("。"));
        for (int s = 0; s < sentences.size(); ++s) {
            piece += sentences[s] + (s + 1 < sentences.size() ? QStringLiteral("。") : QString());
            if (piece.size() > kTextMaximumLength)
                break;
        }
        break;
    }
    return piece;
}

// Empty text sends nothing. What is left after the piece goes back into the field, ready for the
// next press of return.
bool SPMessageInputView::textViewShouldReturn() {
    const QString all = text();
    if (all.isEmpty())
        return true;
    const QString piece = firstPiece(all);
    if (kits::IMConversationViewController *page = conversationViewController())
        page->sendText(piece);
    setText(all.mid(piece.size()));
    return true;
}

bool SPMessageInputView::eventFilter(QObject *watched, QEvent *event) {
    // A tap into the field starts typing: the page may refuse, else the bar goes to the text mode.
    if (watched == m_text->textEdit() && event->type() == QEvent::FocusIn && m_mode != 1) {
        // Focus that returns because the window was activated or a popup closed is not a wish to
        // type, so it leaves the mode alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (m_delegate && !m_delegate->inputViewShouldBeginEditing(this)) {
                m_text->resignFirstResponder();
                return true;
            }
            setInputMode(1);
        }
    }
    if (watched == m_text->textEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            textViewShouldReturn();
            return true;
        }
        // Only a picture is taken over here. With plain text on the pasteboard canPaste() is false
        // and the key goes on to the field, which pastes by itself.
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && canPaste()) {
            paste();
            return true;
        }
        if (!mayChangeText(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (watched == m_text->textEdit() && event->type() == QEvent::InputMethod && m_delegate) {
        // Input methods deliver text without ordinary key presses, so the delegate is asked here
        // too. Events that merely update the composition have an empty commit string and pass
        // through.
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        const QTextCursor cursor = m_text->textEdit()->textCursor();
        if (!committed.isEmpty() &&
            !m_delegate->inputViewShouldChangeText(this, cursor.selectionStart(),
                                                   cursor.selectionEnd() - cursor.selectionStart(), committed))
            return true;
    }
    return ui::View::eventFilter(watched, event);
}

// Translates a key into the range and replacement the delegate judges. With the cursor at 4 and no
// selection, backspace gives from 3, length 1 and delete gives from 4, length 1, both with an
// empty replacement; a letter typed over a selection gives that selection and the letter.
bool SPMessageInputView::mayChangeText(const QKeyEvent *key) const {
    if (!m_delegate)
        return true;
    const QTextCursor cursor = m_text->textEdit()->textCursor();
    int from = cursor.selectionStart();
    int length = cursor.selectionEnd() - from;
    QString replacement;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        const bool back = key->key() == Qt::Key_Backspace;
        if (length == 0) {
            // One character before or after the cursor, when there is one.
            if (back ? from == 0 : from >= m_text->text().size())
                return true;
            from -= back ? 1 : 0;
            length = 1;
        }
    } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
        replacement = key->text();
    } else {
        return true; // no change of the text
    }
    return m_delegate->inputViewShouldChangeText(const_cast<SPMessageInputView *>(this), from, length, replacement);
}

void SPMessageInputView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutBar();
}

bool SPMessageInputView::canPaste() const {
    return !device::Pasteboard::generalPasteboard().image().isNull();
}

// The pasteboard is read again, since it may have changed since canPaste() or paste() may be
// called without it.
void SPMessageInputView::paste() {
    const QImage image = device::Pasteboard::generalPasteboard().image();
    if (image.isNull())
        return;
    m_text->resignFirstResponder();
    if (m_delegate)
        m_delegate->inputViewWantsToSendPastedImage(this, image);
}

// Gives every visible pixel one colour and keeps its opacity, so a single picture serves for the
// grey and the tinted icon. An invalid colour returns the picture unchanged, a null picture a null
// one.
QImage SPMessageInputView::colorizeImage(const QImage &image, const QColor &color) {
    if (image.isNull())
        return QImage();
    if (!color.isValid())
        return image;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    // drawImage scales by the picture's own pixel ratio, so the output needs the same ratio for
    // the drawing to fill it.
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    // SourceIn paints the colour through the alpha already drawn, so transparent parts stay
    // transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

void SPMessageInputView::setStatus(int status) {
    if (kits::IMConversationViewController *page = conversationViewController())
        page->setInputStatus(status);
}

// Maps the plug-in type to the page's status through the table: types 3 and 4 share status 4. Type
// 0, a missing plug-in and types past the table report nothing.
void SPMessageInputView::pluginDidBeginEditing(kits::IMInputPlugin *plugin) {
    static const int kStatus[] = {0, 1, 2, 4, 4};
    const int type = plugin ? plugin->pluginType() : 0;
    if (type >= 1 && type <= 4)
        setStatus(kStatus[type]);
}

void SPMessageInputView::pluginDidEndEditing(kits::IMInputPlugin *) {
    setStatus(0);
}

// The panel holds one view at a time. Earlier ones are detached and not deleted, so a plug-in can
// push its view again.
void SPMessageInputView::pushContentView(kits::IMInputPlugin *, QWidget *view) {
    if (!view || view->parentWidget() == m_panel)
        return;
    for (QWidget *child : m_panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setParent(nullptr);
    view->setParent(m_panel);
    view->setGeometry(m_panel->rect());
    // setParent hides a widget, so it has to be shown after the move.
    view->show();
}

// A view that another plug-in's view has already displaced is no longer in the panel and is left
// alone.
void SPMessageInputView::popContentView(kits::IMInputPlugin *, QWidget *view) {
    if (view && view->parentWidget() == m_panel)
        view->setParent(nullptr);
}

// Both lists go by the same index. With full quality, three images and two originals, the first
// two are sent as original data and the third as an image.
void SPMessageInputView::pluginDidPickImages(const QList<QImage> &images, const QList<QByteArray> &originals,
                                             bool fullQuality) {
    kits::IMConversationViewController *page = conversationViewController();
    if (!page)
        return;
    for (int i = 0; i < images.size(); ++i) {
        if (fullQuality && i < originals.size())
            page->sendImageData(originals[i]);
        else
            page->sendImage(images[i]);
    }
}

void SPMessageInputView::pluginDidLocate(double latitude, double longitude, const QString &name) {
    if (kits::IMConversationViewController *page = conversationViewController())
        page->sendLocation(latitude, longitude, name);
}

void SPMessageInputView::pluginDidChooseEmoticon(const QString &text) {
    if (text.isEmpty())
        return;
    if (kits::IMConversationViewController *page = conversationViewController())
        page->sendText(text);
}

void SPMessageInputView::recordKitDidStart() {
    setStatus(2);
}

void SPMessageInputView::recordKitDidEnd(const QByteArray &data, int seconds) {
    if (kits::IMConversationViewController *page = conversationViewController())
        page->sendVoice(data, seconds);
    setStatus(0);
}

void SPMessageInputView::recordKitDidCancel() {
    setStatus(0);
}
