/*
 * Turns a press, a release inside and a release outside of one button into start, finish and
 * cancel of a recording, and plays voice bytes through one shared player. m_recording gates the
 * three calls, so a finish or cancel without a start does nothing. A finished capture moves from
 * m_capture to m_stopping and waits there until the recorder reports that it has stopped; then its
 * file is read, deleted and handed to the delegate as bytes. Bytes set for a test skip the
 * recorder altogether.
 */
#include "kits/im/ui/IMRecordKit.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/media/MediaKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace kits {

namespace {
// Empty means that the media kit is asked; a value overrides its answer.
std::optional<bool> s_available;
int s_played = 0;

// The folder is made on first use and removed with its contents at normal exit. If it could not be
// made, files go straight into the system's temporary folder.
QString tempFolder() {
    static QTemporaryDir dir;
    return dir.isValid() ? dir.path() : QDir::tempPath();
}
} // namespace

// Recorder and path travel together, so moving one pointer hands over both.
struct IMRecordKit::Capture {
    std::unique_ptr<media::VoiceRecorder> recorder;
    QString file;
};

// The button is a child of the parent widget and starts hidden, so the owner has to show
// recordView() before anyone can record.
IMRecordKit::IMRecordKit(QWidget *parent, IMRecordKitDelegate *delegate) : QObject(parent), m_delegate(delegate) {
    m_button = new ui::Button(QStringLiteral("按住 说话"), parent);
    m_button->setObjectName(QStringLiteral("recordButton"));
    m_button->setTitle(QStringLiteral("松开 结束"), ui::Control::State::Highlighted);
    m_button->setTitleColor(Qt::white);
    m_button->setBackgroundColor(QColor(0x00, 0xb4, 0xff));
    m_button->setCornerRadius(6);
    m_button->setFont(ui::Font::boldSystemFont(15));
    m_button->hide();
    m_button->addAction([this] { start(); }, ui::Control::Event::TouchDown);
    m_button->addAction([this] { finish(); }, ui::Control::Event::TouchUpInside);
    m_button->addAction([this] { cancel(); }, ui::Control::Event::TouchUpOutside);
}

IMRecordKit::~IMRecordKit() = default;

ui::Button *IMRecordKit::recordView() const {
    return m_button;
}

bool IMRecordKit::isAvailable() {
    if (s_available)
        return *s_available;
    media::MediaKit *kit = media::mediaKit();
    return kit && kit->hasAudioInput();
}

void IMRecordKit::setAvailableForTesting(std::optional<bool> available) {
    s_available = available;
}

void IMRecordKit::setRecordingForTesting(const QByteArray &data) {
    m_simulated = data;
}

void IMRecordKit::start() {
    if (m_recording)
        return;
    m_recording = true;
    m_startedMs = platform::Clock::current().nowMs();
    // Without a kit no capture is made, yet the recording still counts as started: finish() then
    // reports a cancel unless test bytes are set.
    media::MediaKit *kit = !m_simulated && isAvailable() ? media::mediaKit() : nullptr;
    if (kit) {
        m_capture = std::make_unique<Capture>();
        // A fresh name for each recording keeps it apart from an earlier file that is still being
        // written.
        m_capture->file =
            QDir(tempFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".m4a"));
        m_capture->recorder = kit->createRecorder();
        m_capture->recorder->record(m_capture->file);
    }
    if (m_delegate)
        m_delegate->recordKitDidStart();
}

void IMRecordKit::finish() {
    if (!m_recording)
        return;
    m_recording = false;
    // Rounds to the nearest second, with one as the least: 2499 ms gives 2, 2500 ms gives 3, and
    // 300 ms would give 0 but is reported as 1.
    const int seconds = int(std::max<qint64>(1, (platform::Clock::current().nowMs() - m_startedMs + 500) / 1000));
    if (m_simulated && !m_simulated->isEmpty()) {
        // Taken out before the delegate is called, so the bytes serve one recording and the
        // delegate may set new ones.
        const QByteArray data = *std::exchange(m_simulated, std::nullopt);
        if (m_delegate)
            m_delegate->recordKitDidEnd(data, seconds);
        return;
    }
    m_simulated.reset();
    if (!m_capture) {
        qCDebug(lcKits) << "im: nothing was recorded";
        if (m_delegate)
            m_delegate->recordKitDidCancel();
        return;
    }
    m_stopping = std::move(m_capture);
    // The recorder finishes its file after stop() returns: read it once it says so.
    const Capture *stopping = m_stopping.get();
    QPointer<IMRecordKit> self(this);
    // The callback may come after this object has gone or after a newer finish() has replaced
    // m_stopping. The pointer comparison lets through just the capture that is still waiting.
    m_stopping->recorder->stop([self, stopping, seconds] {
        if (self && self->m_stopping.get() == stopping)
            self->deliverStopped(seconds);
    });
}

void IMRecordKit::deliverStopped(int seconds) {
    // Ends after the recorder's own signal has returned.
    std::shared_ptr<Capture> capture(std::move(m_stopping));
    // The empty closure exists for the reference it holds. Without it the recorder would be
    // destroyed at the end of this method, inside its own callback.
    platform::dispatchMain([capture] {});
    QByteArray data;
    QFile file(capture->file);
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // The bytes are in memory by now. A file that could not be opened leaves them empty and is
    // reported as a cancel, like an empty one.
    file.remove();
    if (data.isEmpty()) {
        qCDebug(lcKits) << "im: the recording holds nothing";
        if (m_delegate)
            m_delegate->recordKitDidCancel();
        return;
    }
    if (m_delegate)
        m_delegate->recordKitDidEnd(data, seconds);
}

// Affects a recording in progress only: after finish() m_recording is already false, so a capture
// waiting in m_stopping is still delivered.
void IMRecordKit::cancel() {
    if (!m_recording)
        return;
    m_recording = false;
    m_simulated.reset();
    if (m_capture) {
        m_capture->recorder->stop(nullptr);
        QFile::remove(m_capture->file);
        m_capture.reset();
    }
    if (m_delegate)
        m_delegate->recordKitDidCancel();
}

void IMVoicePlayer::play(const QByteArray &data) {
    // Counted before the checks, so calls that play nothing count too. The number also names the
    // file: a third call writes voice-3.m4a even if the first two were empty.
    ++s_played;
    if (data.isEmpty())
        return;
    media::MediaKit *kit = media::mediaKit();
    if (!kit || !kit->hasAudioOutput())
        return;
    const QString path = QDir(tempFolder()).filePath(QStringLiteral("voice-%1.m4a").arg(s_played));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(data);
    file.close();
    static media::MusicBackend *player = nullptr;
    if (!player) {
        // One player serves all calls and is made at the first one that gets this far. Clearing
        // the pointer in the exit routine lets a later call make a new one.
        player = kit->createMusic().release();
        // A Qt object: it goes before the application object.
        qAddPostRoutine([] {
            delete player;
            player = nullptr;
        });
    }
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}

int IMVoicePlayer::playedCount() {
    return s_played;
}

} // namespace kits
