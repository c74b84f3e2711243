#pragma once

#include "kits/im/ui/IMInputView.h"
#include "kits/im/ui/IMRecordKit.h"
#include "platform/foundation/LifeToken.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace ui {
class Button;
class TextView;
} // namespace ui

class QKeyEvent;
class SPMessageInputView;

// What the bar asks and tells the page that holds it.
class SPMessageInputViewDelegate {
public:
    virtual ~SPMessageInputViewDelegate() = default;
    virtual kits::IMConversationViewController *inputConversationPage() = 0;
    virtual bool inputViewShouldBeginEditing(SPMessageInputView *) { return true; }
    virtual bool inputViewShouldEndEditing(SPMessageInputView *) { return true; }
    virtual void inputViewDidChange(SPMessageInputView *) {}
    virtual bool inputViewShouldChangeText(SPMessageInputView *, int /*from*/, int /*length*/, const QString &) {
        return true;
    }
    virtual void inputViewBarHeightChanged(SPMessageInputView *, int) {}
    virtual void inputViewKeyboardHeightChanged(SPMessageInputView *, int) {}
    // The picture on the pasteboard: by default the conversation page sends it once the
    // user confirms.
    virtual void inputViewWantsToSendPastedImage(SPMessageInputView *, const QImage &image);
};

// An input bar of the program's own for a conversation page: a growing text field over
// six buttons (keyboard, voice, emoticons, camera, photos, location), a 216-point panel
// for a plug-in, voice through the kit's recorder. No page installs it; it stands
// ready in place of the kit's input view.
class SPMessageInputView : public ui::View, public kits::IMInputPluginDelegate, public kits::IMRecordKitDelegate {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 216;
    static constexpr int kBarMaximumHeight = 120;
    static constexpr int kTextMaximumLength = 140;
    static constexpr int kButtonSide = 35;

    explicit SPMessageInputView(QWidget *parent = nullptr);
    ~SPMessageInputView() override;

    void setDelegate(SPMessageInputViewDelegate *delegate);
    SPMessageInputViewDelegate *delegate() const { return m_delegate; }
    kits::IMConversationViewController *conversationViewController() const;

    QString text() const;
    void setText(const QString &text);

    // The text field answers for the bar; giving the keyboard up also closes the panel
    // and the recorder (mode 0).
    void becomeFirstResponder();
    bool isFirstResponder() const;
    bool resignFirstResponder();

    int inputMode() const { return m_mode; }
    void setInputMode(int mode);
    QWidget *inputControl() const { return m_inputControl; }
    void setInputControl(QWidget *control);
    void setPanelHidden(bool hidden, bool animated);
    bool isPanelHidden() const;
    void setInputTextViewHidden(bool hidden);
    void updateLayoutWithHeightOfBar(int height);
    void updateLayoutWithHeightOfKeyboard(int height);
    int heightOfBarThatFitsActiveInputControlHeight(int contentHeight) const;
    int barHeight() const { return m_barHeight; }
    int keyboardHeight() const { return m_keyboardHeight; }
    // A desktop has no on-screen keyboard whose showing and hiding the bar would follow.
    void registerForNotifications() {}
    void unregisterForNotifications() {}

    kits::IMInputPlugin *pluginForInputStatus(int mode) const;
    QList<kits::IMInputPlugin *> plugins() const;
    void addPluginsObject(std::unique_ptr<kits::IMInputPlugin> plugin);
    QList<ui::Button *> buttons() const { return m_buttons; }
    kits::IMRecordKit *recordKit() const { return m_record; }
    ui::TextView *inputTextView() const { return m_text; }

    // Return: sends the first piece of the text (at most 140 characters, whole lines and
    // sentences) and keeps the rest; always true.
    bool textViewShouldReturn();
    // The piece of a text that one press of return sends.
    static QString firstPiece(const QString &text);
    // Pasting: offered when the pasteboard holds a picture.
    bool canPaste() const;
    void paste();

    static QImage colorizeImage(const QImage &image, const QColor &color);

    // IMInputPluginDelegate
    void pluginDidBeginEditing(kits::IMInputPlugin *plugin) override;
    void pluginDidEndEditing(kits::IMInputPlugin *plugin) override;
    void pushContentView(kits::IMInputPlugin *plugin, QWidget *view) override;
    void popContentView(kits::IMInputPlugin *plugin, QWidget *view) override;
    void pluginDidPickImages(const QList<QImage> &images, const QList<QByteArray> &originals,
                             bool fullQuality) override;
    void pluginDidLocate(double latitude, double longitude, const QString &name) override;
    void pluginDidChooseEmoticon(const QString &text) override;
    kits::IMConversationViewController *conversationPage() const override { return conversationViewController(); }

    // IMRecordKitDelegate
    void recordKitDidStart() override;
    void recordKitDidEnd(const QByteArray &data, int seconds) override;
    void recordKitDidCancel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The bar's parts follow its width.
    void resizeEvent(QResizeEvent *event) override;

private:
    void configurePlugins();
    void actionButtonTapped(int tag);
    void textChanged();
    // Asks the delegate whether a key's edit of the text may happen.
    bool mayChangeText(const QKeyEvent *key) const;
    // The text's height in points, with the field's margins.
    int textContentHeight() const;
    void layoutBar();
    void setStatus(int status);

    SPMessageInputViewDelegate *m_delegate = nullptr;
    ui::View *m_barContent = nullptr;
    ui::TextView *m_text = nullptr;
    ui::View *m_buttonsContainer = nullptr;
    ui::View *m_panel = nullptr;
    kits::IMRecordKit *m_record = nullptr;
    QPointer<QWidget> m_inputControl;
    QList<ui::Button *> m_buttons;
    std::vector<std::unique_ptr<kits::IMInputPlugin>> m_plugins;
    int m_mode = 0;
    int m_barHeight = 0;
    int m_keyboardHeight = 0;
    int m_textMinimumHeight = 36;
    int m_barMinimumHeight = 36 + 8 + kButtonSide + 4;
    bool m_panelHidden = true;
    bool m_needHidePanel = false;
    platform::LifeToken m_life;
};
