/*
 * Runs the local speech synthesizer with an output that records samples instead of playing them.
 * Starting a prompt reports Began and returns at once; the finished samples reach the output
 * later, through the event loop, and the prompt counts as spoken until the test ends the playback
 * by hand. The fixture holds the recorded sound, the events and a plain pointer to the output,
 * which the synthesizer owns. The last tests need none of this and check the parameter mapping and
 * the resampling as plain functions.
 */
#include "KitsFixture.h"

#include "Recorder.h"

#include "kits/speech/LocalSpeechKit.h"

#include <QFile>
#include <QtEndian>

using namespace kits;

namespace {

// Keeps what would have been played.
class CapturingOutput : public SpeechAudioOutput {
public:
    struct Played {
        QVector<qint16> samples;
        int sampleRate;
    };
    // The list belongs to the test and not to the output, so it can still be read after the
    // synthesizer has destroyed its output.
    explicit CapturingOutput(QList<Played> *played) : m_played(played) {}
    void play(const QVector<qint16> &samples, int rate, std::function<void()> finished) override {
        m_played->append(Played{samples, rate});
        // Only kept, not called: a prompt stays in playback until finish() is called, which lets a
        // test look at the state in between.
        m_finished = std::move(finished);
    }
    // Drops the callback without calling it, so a stopped playback cannot report its end later.
    void stop() override { m_finished = nullptr; }
    // Ends the playback of the last prompt.
    void finish() {
        // The member is emptied before the call, so a callback that starts the next playback can
        // store a new one without losing it, and a second finish() does nothing.
        if (auto fn = std::exchange(m_finished, nullptr))
            fn();
    }

private:
    QList<Played> *m_played;
    std::function<void()> m_finished;
};

class SpeechSynthesizerTest : public test::KitsTest {
protected:
    void SetUp() override {
        KitsTest::SetUp();
        auto out = std::make_unique<CapturingOutput>(&played);
        // Taken before the move hands the output to the synthesizer; the pointer is good only
        // until synth is reset.
        output = out.get();
        synth = std::make_unique<LocalSpeechSynthesizer>();
        synth->setAudioOutput(std::move(out));
        synth->setParameter(QStringLiteral("50"), kSpeechSpeed);
        synth->setParameter(QStringLiteral("50"), kSpeechVolume);
        synth->setParameter(QStringLiteral("xiaoyan"), kSpeechVoiceName);
        // Attached before any prompt starts, since Began is reported during startSpeaking itself.
        events.attach(synth->events());
    }
    void TearDown() override {
        events.dispose();
        synth.reset();
        KitsTest::TearDown();
    }
    std::vector<SpeechEvent::Kind> kinds() const {
        std::vector<SpeechEvent::Kind> out;
        for (const auto &e : events.values)
            out.push_back(e.kind);
        return out;
    }

    // Declared before synth and so destroyed after it: the output inside synth points at this
    // list.
    QList<CapturingOutput::Played> played;
    CapturingOutput *output = nullptr;
    std::unique_ptr<LocalSpeechSynthesizer> synth;
    test::Recorder<SpeechEvent> events;
};

using Kind = SpeechEvent::Kind;

TEST_F(SpeechSynthesizerTest, AChinesePromptIsMadeOnTheWorkerAndPlayedAtTheAskedRate) {
    // The rate is set before the start, so that this prompt is made with it.
    synth->setParameter(QStringLiteral("8000"), kSpeechSampleRate);
    synth->startSpeaking(QStringLiteral("前方两百米右转，进入人民路"));

    // The call came back before any sound was made: the answer needs the main queue.
    EXPECT_TRUE(synth->isSpeaking());
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Began});

    ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); }, 20000));
    EXPECT_EQ(played.first().sampleRate, 8000);
    // A short sentence is most of a second of sound, not silence.
    EXPECT_GT(played.first().samples.size(), 4000);
    // Compares by magnitude, so a deep negative peak counts as loud too.
    const auto loudest = std::max_element(played.first().samples.begin(), played.first().samples.end(),
                                          [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 1000);

    EXPECT_TRUE(synth->isSpeaking()); // until the playback ends
    output->finish();
    EXPECT_FALSE(synth->isSpeaking());
    ASSERT_EQ(events.values.size(), 2u);
    EXPECT_EQ(events.values.back().kind, Kind::Completed);
    EXPECT_EQ(events.values.back().errorCode, 0);
}

TEST_F(SpeechSynthesizerTest, AStoppedPromptIsDroppedAndTheNextOneIsPlayed) {
    synth->setParameter(QStringLiteral("8000"), kSpeechSampleRate);
    synth->startSpeaking(QStringLiteral("导航开始"));
    // No event loop has run since the start, so the prompt is stopped before its sound could reach
    // the output.
    synth->stopSpeaking();
    EXPECT_FALSE(synth->isSpeaking());

    // The rate tells the two prompts apart; the worker answers them in order.
    synth->setParameter(QStringLiteral("16000"), kSpeechSampleRate);
    synth->startSpeaking(QStringLiteral("导航结束"));
    ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); }, 20000));
    // One more turn of the event loop gives a late answer for the stopped prompt its chance to
    // show up as 8000.
    test::processEvents();
    for (const auto &p : played)
        EXPECT_EQ(p.sampleRate, 16000);
    output->finish();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Began, Kind::Cancelled, Kind::Began, Kind::Completed}));
}

TEST_F(SpeechSynthesizerTest, AnAudioFilePathKeepsTheSpokenPromptAsAWaveFile) {
    const QString path = dataRoot() + QStringLiteral("/prompt.wav");
    synth->setParameter(QStringLiteral("8000"), kSpeechSampleRate);
    synth->setParameter(path, kSpeechAudioPath);
    synth->startSpeaking(QStringLiteral("您已到达目的地"));
    ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); }, 20000));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // The plain WAVE header is 44 bytes long and holds the sample rate at byte 24; each mono
    // sample after it takes two bytes. The reads below need more than the header to be there.
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 8000u);
    EXPECT_EQ(wav.size() - 44, played.first().samples.size() * 2);
}

TEST_F(SpeechSynthesizerTest, AnEmptyPromptEndsAtOnceWithAnError) {
    // Blanks alone count as no text. The error has to arrive without the clock moving on, and with
    // no Began before it.
    synth->startSpeaking(QStringLiteral("   "));
    advance(0);
    EXPECT_FALSE(synth->isSpeaking());
    ASSERT_EQ(events.values.size(), 1u);
    EXPECT_EQ(events.values.front().kind, Kind::Completed);
    EXPECT_EQ(events.values.front().errorCode, kSpeechErrorEmptyText);
}

TEST_F(SpeechSynthesizerTest, ASynthesizerThatEndsWhileItsPromptIsMadeHearsNothingMore) {
    synth->startSpeaking(QStringLiteral("请注意前方路况"));
    // This destroys the output as well and leaves the fixture's pointer to it dangling, so from
    // here on the test looks only at the lists.
    synth.reset();
    // A later prompt of another synthesizer comes back after the dropped one.
    LocalSpeechSynthesizer other;
    QList<CapturingOutput::Played> otherPlayed;
    other.setAudioOutput(std::make_unique<CapturingOutput>(&otherPlayed));
    other.startSpeaking(QStringLiteral("好的"));
    ASSERT_TRUE(test::waitUntil([&] { return !otherPlayed.isEmpty(); }, 20000));
    EXPECT_TRUE(played.isEmpty());
}

// How the kit's parameters map onto the engine.

struct MappingCase {
    const char *name;
    const char *value;
    int wordsPerMinute;
    int amplitude;
};

class SpeechParameterTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SpeechParameterTest, MapsOntoTheEngine) {
    EXPECT_EQ(LocalSpeechSynthesizer::wordsPerMinute(QLatin1String(GetParam().value)), GetParam().wordsPerMinute);
    EXPECT_EQ(LocalSpeechSynthesizer::amplitude(QLatin1String(GetParam().value)), GetParam().amplitude);
}

// Speed runs in a straight line from 80 at "0" over 175 at "50" to 270 at "100", and amplitude is
// twice the value. Values outside the range are held to its ends, so "150" gives 270 and 200; text
// that is no number, or empty, counts as "50".
INSTANTIATE_TEST_SUITE_P(Values, SpeechParameterTest,
                         ::testing::Values(MappingCase{"Middle", "50", 175, 100}, MappingCase{"Lowest", "0", 80, 0},
                                           MappingCase{"Highest", "100", 270, 200},
                                           MappingCase{"AboveTheRange", "150", 270, 200},
                                           MappingCase{"BelowTheRange", "-3", 80, 0},
                                           MappingCase{"NotANumber", "fast", 175, 100},
                                           MappingCase{"Absent", "", 175, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechResampleTest, KeepsTheDurationAtTheNewRate) {
    // As many samples as the rate has in a second, so one second of sound: at 8000 it must come
    // out as exactly 8000 samples.
    QVector<qint16> second(22050);
    for (int i = 0; i < second.size(); ++i)
        second[i] = qint16(i % 200 - 100);
    EXPECT_EQ(LocalSpeechSynthesizer::resample(second, 22050, 8000).size(), 8000);
    // At an unchanged rate the samples come back as they were; the sawtooth from -100 to 99 makes
    // this a comparison of real values.
    EXPECT_EQ(LocalSpeechSynthesizer::resample(second, 22050, 22050), second);
    EXPECT_TRUE(LocalSpeechSynthesizer::resample({}, 22050, 8000).isEmpty());
}

} // namespace
