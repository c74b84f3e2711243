#pragma once

#include "core/ui/pages/NavigatonBarView.h"
#include "platform/media/MusicPlayer.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class JQXBoxNavigator;
class JQXTreasureBoxInfoViewModel;

namespace ui {
class ViewController;
}

// What the two box pages do alike.
namespace treasure {

// The page's own bar: `title`, "关闭" at the left without a picture, the sound toggle
// at the right ("boxInfo_sound", selected "boxInfo_nosound").
void configBoxBar(NavigatonBarView *bar, NavigatonBarViewDelegate *delegate, const QString &title, qreal leftFontSize);

// The navigation of a page whose music `player` is: paused while guidance shows.
JQXBoxNavigator *makeNavigator(ui::ViewController *page, const std::unique_ptr<media::MusicPlayer> &player);

// The box's music, made once and looping, silent while the toggle shows it muted.
media::MusicPlayer &prepareMusic(std::unique_ptr<media::MusicPlayer> &player, const QString &url, bool muted);
// The toggle: flips the button and sets the volume; nothing is stored.
void toggleSound(NavigatonBarView *bar, media::MusicPlayer *player);

// "服务电话": the number, then "呼叫" dials it.
void askToCall(ui::ViewController *page, const QString &tel);

QVariantMap collectParams(const QString &packetId, const QString &aid);
QVariantMap applyParams(const QString &name, const QString &phone, const QString &mid, const QString &aid);

// The signed claim through the page's view model; `failed` gets the message to show.
void sendClaim(ui::ViewController *page, JQXTreasureBoxInfoViewModel *viewModel, const QString &packetId,
               const QString &aid, std::function<void(const QString &message)> failed);

} // namespace treasure
