#pragma once

#include "kits/im/ui/IMRecordKit.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

namespace ui {
class Button;
class TextField;
} // namespace ui

namespace kits {

class IMConversationViewController;
class IMInputPlugin;

// What plug-ins tell the input that holds them.
class IMInputPluginDelegate {
public:
    virtual ~IMInputPluginDelegate() = default;
    virtual void pluginDidBeginEditing(IMInputPlugin *plugin) = 0;
    virtual void pluginDidEndEditing(IMInputPlugin *plugin) = 0;
    virtual void pushContentView(IMInputPlugin *plugin, QWidget *view) = 0;
    virtual void popContentView(IMInputPlugin *plugin, QWidget *view) = 0;
    // What the kit's plug-ins hand over.
    virtual void pluginDidPickImages(const QList<QImage> &images, const QList<QByteArray> &originals,
                                     bool fullQuality) = 0;
    virtual void pluginDidLocate(double latitude, double longitude, const QString &name) = 0;
    virtual void pluginDidChooseEmoticon(const QString &text) = 0;
    // The conversation page the input belongs to, if any.
    virtual IMConversationViewController *conversationPage() const = 0;
};

// A button of the input's plug-in panel.
class IMInputPlugin {
public:
    virtual ~IMInputPlugin() = default;
    virtual QIcon pluginIconImage() const = 0;
    virtual QString pluginName() const = 0;
    // A view for the panel; none: the plug-in only acts when tapped.
    virtual QWidget *pluginContentView() { return nullptr; }
    // The kit's kinds: 0 acts when tapped, 1 to 4 edit in the panel.
    virtual int pluginType() const { return 0; }
    virtual void pluginDidClicked() = 0;

    void setDelegate(IMInputPluginDelegate *delegate) { m_delegate = delegate; }
    IMInputPluginDelegate *delegate() const { return m_delegate; }
    // The conversation page of the input that holds the plug-in, when it is one.
    IMConversationViewController *conversationViewController() const;

private:
    IMInputPluginDelegate *m_delegate = nullptr;
};

// The kit's plug-ins.
class IMPhotoPlugin : public IMInputPlugin {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("选择照片"); }
    void pluginDidClicked() override;
};

class IMCameraPlugin : public IMInputPlugin {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("拍照"); }
    void pluginDidClicked() override;
};

class IMLocationPlugin : public IMInputPlugin {
public:
    IMLocationPlugin();
    ~IMLocationPlugin() override;
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("位置"); }
    void pluginDidClicked() override;

private:
    struct Locator;
    std::unique_ptr<Locator> m_locator;
};

class IMEmoticonPlugin : public IMInputPlugin {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("表情"); }
    QWidget *pluginContentView() override;
    int pluginType() const override { return 1; }
    void pluginDidClicked() override;
    static QStringList emoticons();

private:
    QPointer<QWidget> m_view;
};

// The kit's input view under a conversation page: a text field whose return key sends,
// a voice button where a microphone exists, and "+" for the panel of plug-ins.
class IMInputView : public ui::View, public IMInputPluginDelegate, public IMRecordKitDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 50;

    explicit IMInputView(IMConversationViewController *page, QWidget *parent = nullptr);
    ~IMInputView() override;

    // The panel's height, for every input made afterwards.
    static void setMorePanelHeight(int height);
    static int morePanelHeight();

    void addPlugin(std::unique_ptr<IMInputPlugin> plugin);
    QList<IMInputPlugin *> plugins() const;
    IMInputPlugin *pluginNamed(const QString &name) const;

    ui::TextField *textField() const { return m_field; }
    IMRecordKit *recordKit() const { return m_record; }
    bool isPanelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open);
    // The height it needs: the bar, and the panel when open.
    int preferredHeight() const;

    // IMInputPluginDelegate
    void pluginDidBeginEditing(IMInputPlugin *) override {}
    void pluginDidEndEditing(IMInputPlugin *) override {}
    void pushContentView(IMInputPlugin *plugin, QWidget *view) override;
    void popContentView(IMInputPlugin *plugin, QWidget *view) override;
    void pluginDidPickImages(const QList<QImage> &images, const QList<QByteArray> &originals,
                             bool fullQuality) override;
    void pluginDidLocate(double latitude, double longitude, const QString &name) override;
    void pluginDidChooseEmoticon(const QString &text) override;
    IMConversationViewController *conversationPage() const override { return m_page; }

    // IMRecordKitDelegate
    void recordKitDidEnd(const QByteArray &data, int seconds) override;

signals:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sendTyped();
    void layoutBar();
    void rebuildPanel();
    void layoutPlugins();

    QPointer<IMConversationViewController> m_page;
    ui::TextField *m_field = nullptr;
    ui::Button *m_voice = nullptr;
    ui::Button *m_more = nullptr;
    ui::View *m_panel = nullptr;
    IMRecordKit *m_record = nullptr;
    bool m_panelOpen = false;
    bool m_recordMode = false;
    std::vector<std::unique_ptr<IMInputPlugin>> m_plugins;
    QPointer<QWidget> m_pushed;
};

} // namespace kits
