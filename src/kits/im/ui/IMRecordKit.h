#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QWidget;

namespace ui {
class Button;
}

namespace kits {

class IMKit;

class IMRecordKitDelegate {
public:
    virtual ~IMRecordKitDelegate() = default;
    virtual void recordKitDidStart() {}
    virtual void recordKitDidEnd(const QByteArray &data, int seconds) = 0;
    virtual void recordKitDidCancel() {}
};

// The kit's voice recorder: its record view is a "按住 说话" button; holding it records
// from the microphone, letting go inside ends the recording, outside cancels it. Where
// no microphone exists it is not available.
class IMRecordKit : public QObject {
    Q_OBJECT
public:
    IMRecordKit(QWidget *parent, IMRecordKitDelegate *delegate);
    ~IMRecordKit() override;

    // Whether this machine has a microphone.
    static bool isAvailable();
    static void setAvailableForTesting(std::optional<bool> available);

    ui::Button *recordView() const;
    void setKit(IMKit *kit) { m_kit = kit; }
    IMKit *kit() const { return m_kit; }
    bool isRecording() const { return m_recording; }

    void start();
    void finish();
    void cancel();
    // Tests: the next recording ends with these bytes instead of the microphone's.
    void setRecordingForTesting(const QByteArray &data);

private:
    struct Capture;
    IMRecordKitDelegate *m_delegate;
    QPointer<ui::Button> m_button;
    IMKit *m_kit = nullptr;
    bool m_recording = false;
    // Hands the finished file of a stopped capture to the delegate.
    void deliverStopped(int seconds);

    std::optional<QByteArray> m_simulated;
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<Capture> m_stopping; // stopped, its file still being written
    qint64 m_startedMs = 0;
};

// Plays a voice message's bytes; silent where the machine has no sound.
namespace IMVoicePlayer {
void play(const QByteArray &data);
int playedCount(); // tests
} // namespace IMVoicePlayer

} // namespace kits
