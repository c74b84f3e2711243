// The shared libraries the program has loaded when its tab bar first shows. Start-up pays
// for each of them (loading, relocating, the pages they touch, what they set up), so a
// library that only a later page, sound or call needs must come later. One line once made
// a GL context before the application object and brought the whole GL driver in.
//
// The program runs in a display of its own (Xvfb), as on a desktop: without one Qt never
// loads a GL driver, and the check would see nothing.
#include "app/FirstFrameRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

// What may come only after the first frame, and why.
struct LateLibrary {
    const char *name;
    const char *pattern; // against the library's file path
    const char *why;
};

const LateLibrary kLateLibraries[] = {
    {"GlDriver", R"(libGLX_mesa|libEGL_mesa|_dri\.so|libgallium|libglapi|libLLVM|libdrm|libgbm|libvulkan)",
     "the GL driver: only the web engine draws with GL; its shared context is made by the first web view"},
    {"QtGlIntegration", R"(xcbglintegrations|egldeviceintegrations)",
     "Qt's GL glue for the display, loaded with the first GL context"},
    {"WebEngine", R"(yd_web_engine|Qt6WebEngine|Qt6WebChannel|Qt6Quick|Qt6Qml|Qt6Positioning)",
     "the web engine module and what it links: loaded by the first web view"},
    {"Multimedia", R"(yd_media|Qt6Multimedia|libpulse|libsndfile|libFLAC|libvorbis|libopus|libmpg123|libmp3lame)",
     "the media module, Qt Multimedia and the audio server's client with its codecs: the first sound, tune, "
     "spoken prompt or recording loads them"},
    {"MediaBackEnd", R"(/multimedia/|libavcodec|libavformat|libavutil|libswscale|libswresample|libgst|libasound)",
     "Qt Multimedia's back end and codecs: the first sound or tune loads them"},
    {"QRCode", R"(yd_qrcode|libqrencode|libZXing)", "the QR code module: loaded by the first code shown or read"},
    {"Speech", R"(libespeak|libpcaudio|libsonic)", "the speech engine: loaded by the first spoken prompt"},
    {"SqlDriver", R"(/sqldrivers/|libsqlite3)",
     "the messaging kit's local store: opened with the first conversation or login, not at start"},
    {"Printing", R"(Qt6PrintSupport|libcups)", "nothing prints"},
    {"Cipher", R"(yd_cipher|libcrypto|libssl)",
     "OpenSSL's AES, in the cipher module: the first value stored, read or signed loads it"},
    {"ImageFormats", R"(imageformats/|iconengines/|libjpeg\.so|libtiff|libwebp)",
     "image format and icon engine plugins: the first frame's pictures and icons are SVG, drawn by Qt Svg "
     "itself; the pull-down frames (JPEG) load their plugin at the first pull"},
};

void PrintTo(const LateLibrary &late, std::ostream *os) {
    *os << late.name;
}

struct FirstFrame {
    bool reported = false;
    int exitCode = -1;
    QStringList libraries;
    QString output;
};

// A display of its own for the program; none when Xvfb is missing.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_installed = true;
        // -displayfd: the server picks a free display and says which on its output.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        while (!m_server.canReadLine() && m_server.waitForReadyRead(20000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool installed() const { return m_installed; }
    QString name() const { return m_display; }

private:
    QProcess m_server;
    bool m_installed = false;
    QString m_display;
};

FirstFrame runToFirstFrame(const QString &display) {
    QTemporaryDir data;
    QProcessEnvironment env = firstFrameEnvironment(data.path(), QStringLiteral("libraries"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(YD_PROGRAM), {});
    FirstFrame result;
    if (!program.waitForFinished(60000))
        program.kill();
    program.waitForFinished(5000);
    result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.output = QString::fromLocal8Bit(program.readAllStandardOutput());
    for (const QString &line : result.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("library ")))
            result.libraries << line.mid(8);
        else if (line.startsWith(QLatin1String("first-frame ")))
            result.reported = true;
    }
    return result;
}

// One run of the program serves every case.
class FirstFrameRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (s_tried)
            return;
        s_tried = true;
        VirtualDisplay display;
        s_xvfb = display.installed();
        if (!display.name().isEmpty())
            s_run = runToFirstFrame(display.name());
    }
    void SetUp() override {
        if (!s_xvfb)
            GTEST_SKIP() << "no Xvfb to give the program a display of its own";
        ASSERT_TRUE(s_run) << "Xvfb did not start";
    }
    static inline bool s_tried = false;
    static inline bool s_xvfb = false;
    static inline std::optional<FirstFrame> s_run;
};

class FirstFrameLibraries : public FirstFrameRun, public ::testing::WithParamInterface<LateLibrary> {};

TEST_F(FirstFrameRun, TheProgramReportsWhatItLoadedAtItsFirstFrame) {
    EXPECT_TRUE(s_run->reported) << s_run->output.toStdString();
    EXPECT_EQ(s_run->exitCode, 0);
    // The list is the real one: the program's own toolkit is on it.
    EXPECT_TRUE(s_run->libraries.filter(QStringLiteral("libQt6Widgets")).size() == 1)
        << s_run->libraries.join(QLatin1Char('\n')).toStdString();
}

TEST_P(FirstFrameLibraries, ComesAfterTheFirstFrame) {
    const LateLibrary &late = GetParam();
    const QStringList early = s_run->libraries.filter(QRegularExpression(QString::fromLatin1(late.pattern)));
    EXPECT_TRUE(early.isEmpty()) << "loaded before the first frame, but " << late.why << ":\n"
                                 << early.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Late, FirstFrameLibraries, ::testing::ValuesIn(kLateLibraries),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
