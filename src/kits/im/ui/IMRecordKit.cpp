#include "kits/im/ui/IMRecordKit.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#ifdef YD_HAVE_QT_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaRecorder>
#endif

namespace kits {

namespace {
std::optional<bool> s_available;
int s_played = 0;

QString tempFolder() {
    static QTemporaryDir dir;
    return dir.isValid() ? dir.path() : QDir::tempPath();
}
} // namespace

struct IMRecordKit::Capture {
#ifdef YD_HAVE_QT_MULTIMEDIA
    QMediaCaptureSession session;
    QAudioInput input;
    QMediaRecorder recorder;
#endif
    QString file;
};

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
#ifdef YD_HAVE_QT_MULTIMEDIA
    return !QMediaDevices::audioInputs().isEmpty();
#else
    return false;
#endif
}

void IMRecordKit::setAvailableForTesting(std::optional<bool> available) {
    s_available = available;
}

void IMRecordKit::setRecordingForTesting(const QByteArray &data, int seconds) {
    m_simulated = std::make_pair(data, seconds);
}

void IMRecordKit::start() {
    if (m_recording)
        return;
    m_recording = true;
    m_elapsed.start();
#ifdef YD_HAVE_QT_MULTIMEDIA
    if (!m_simulated && isAvailable()) {
        m_capture = std::make_unique<Capture>();
        m_capture->file = QDir(tempFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".m4a"));
        m_capture->session.setAudioInput(&m_capture->input);
        m_capture->session.setRecorder(&m_capture->recorder);
        m_capture->recorder.setOutputLocation(QUrl::fromLocalFile(m_capture->file));
        m_capture->recorder.record();
    }
#endif
    if (m_delegate)
        m_delegate->recordKitDidStart();
}

void IMRecordKit::finish() {
    if (!m_recording)
        return;
    m_recording = false;
    QByteArray data;
    int seconds = int(std::max<qint64>(1, (m_elapsed.elapsed() + 500) / 1000));
    if (m_simulated) {
        data = m_simulated->first;
        seconds = m_simulated->second;
        m_simulated.reset();
    } else if (m_capture) {
#ifdef YD_HAVE_QT_MULTIMEDIA
        m_capture->recorder.stop();
#endif
        QFile file(m_capture->file);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        file.remove();
        m_capture.reset();
    }
    if (data.isEmpty()) {
        qCDebug(lcKits) << "im: the recording holds nothing";
        if (m_delegate)
            m_delegate->recordKitDidCancel();
        return;
    }
    if (m_delegate)
        m_delegate->recordKitDidEnd(data, seconds);
}

void IMRecordKit::cancel() {
    if (!m_recording)
        return;
    m_recording = false;
    m_simulated.reset();
    if (m_capture) {
#ifdef YD_HAVE_QT_MULTIMEDIA
        m_capture->recorder.stop();
#endif
        QFile::remove(m_capture->file);
        m_capture.reset();
    }
    if (m_delegate)
        m_delegate->recordKitDidCancel();
}

void IMVoicePlayer::play(const QByteArray &data) {
    ++s_played;
    if (data.isEmpty())
        return;
#ifdef YD_HAVE_QT_MULTIMEDIA
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    const QString path = QDir(tempFolder()).filePath(QStringLiteral("voice-%1.m4a").arg(s_played));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(data);
    file.close();
    static QMediaPlayer *player = nullptr;
    static QAudioOutput *output = nullptr;
    if (!player) {
        player = new QMediaPlayer(qApp);
        output = new QAudioOutput(player);
        player->setAudioOutput(output);
    }
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
#endif
}

int IMVoicePlayer::playedCount() {
    return s_played;
}

} // namespace kits
