/*
 * Stands in for the speech kit with no audio and no thread: a prompt begins inside startSpeaking
 * and stays in progress until finish or stopSpeaking ends it, so a caller decides exactly when
 * each event goes out. The kit half records the order of its configuration calls and keeps the
 * last values passed in.
 */
#pragma once

#include "kits/speech/SpeechKit.h"

#include <QStringList>

namespace kits {

class FakeSpeechSynthesizer : public SpeechSynthesizer {
public:
    void startSpeaking(const QString &text) override {
        spoken << text;
        speaking = true;
        emitEvent(SpeechEvent::Kind::Began);
    }
    void stopSpeaking() override {
        // Counted even when idle; the Cancelled event goes out only for a prompt in progress.
        ++stopCalls;
        if (speaking) {
            speaking = false;
            emitEvent(SpeechEvent::Kind::Cancelled);
        }
    }
    bool isSpeaking() const override { return speaking; }

    // Ends the prompt being spoken.
    void finish(int errorCode = 0) {
        // Cleared before the event, so a subscriber that starts the next prompt from its handler
        // finds the synthesizer idle.
        speaking = false;
        emitEvent(SpeechEvent::Kind::Completed, errorCode);
    }

    QStringList spoken;
    int stopCalls = 0;
    bool speaking = false;
};

class FakeSpeechKit : public SpeechKit {
public:
    bool createUtility(const QString &parameters) override {
        calls << QStringLiteral("createUtility");
        utilityParameters = parameters;
        return true;
    }
    void setLogFileEnabled(bool enabled) override {
        calls << QStringLiteral("setLogFileEnabled");
        logFile = enabled;
    }
    void setConsoleLogEnabled(bool enabled) override {
        calls << QStringLiteral("setConsoleLogEnabled");
        consoleLog = enabled;
    }
    SpeechSynthesizer &sharedSynthesizer() override { return synthesizer; }

    QStringList calls;
    QString utilityParameters;
    bool logFile = true;
    bool consoleLog = true;
    FakeSpeechSynthesizer synthesizer;
};

} // namespace kits
