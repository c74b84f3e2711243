#pragma once

#include "core/media/LZAudioTool.h"

#include <QStringList>
#include <QUrl>

namespace shake_test {

// Replaces the sound players with silent ones that write down every sound started.
class SoundLog {
public:
    SoundLog() {
        LZAudioTool::setPlayerFactoryForTesting([this](const QUrl &source) -> std::unique_ptr<LZAudioPlayer> {
            return std::make_unique<Player>(this, source.fileName());
        });
    }
    ~SoundLog() { LZAudioTool::setPlayerFactoryForTesting({}); }
    SoundLog(const SoundLog &) = delete;
    SoundLog &operator=(const SoundLog &) = delete;

    int count(const QString &file) const { return int(played.count(file)); }
    QStringList played;

private:
    // Never "still playing", so every start is heard.
    struct Player : LZAudioPlayer {
        Player(SoundLog *log, QString file) : log(log), file(std::move(file)) {}
        bool prepare() override { return true; }
        bool isPlaying() const override { return false; }
        bool play() override {
            log->played.append(file);
            return true;
        }
        SoundLog *log;
        QString file;
    };
};

} // namespace shake_test
