/*
 * Helpers that work on bars, players and view models passed in by the page, which keeps the state
 * itself. The sound button's selected state is the mute setting: toggleSound() flips it, and
 * prepareMusic() takes it as `muted` when the player is made later. Callbacks that may run after
 * the page has gone hold weak pointers and then do nothing.
 */
#include "treasure/JQXBoxPageParts.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/device/Phone.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "treasure/JQXBoxNavigator.h"
#include "treasure/JQXBoxRules.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include <QPointer>

namespace treasure {

namespace {
QIcon icon(const char *name) {
    return QIcon(platform::Resources::imagePath(QLatin1String(name)));
}
} // namespace

void configBoxBar(NavigatonBarView *bar, NavigatonBarViewDelegate *delegate, const QString &title, qreal leftFontSize) {
    bar->setDelegate(delegate);
    bar->setLeftButtonPicNormal(QIcon());
    bar->setLeftButtonPicHighlight(QIcon());
    bar->setRightButtonPicNormal(icon("boxInfo_sound"));
    bar->setNavagationBarStyle(3);
    bar->titleLabel()->setText(title);
    bar->leftLabel()->setText(QStringLiteral("关闭"));
    bar->leftLabel()->setFont(ui::Font::systemFont(leftFontSize));
    bar->leftLabel()->show();
    bar->rightButton()->setObjectName(QStringLiteral("soundButton"));
    // The selected picture means muted, matching the volume 0 that toggleSound() sets for a
    // selected button.
    bar->rightButton()->setImage(icon("boxInfo_nosound"), ui::Control::State::Selected);
}

JQXBoxNavigator *makeNavigator(ui::ViewController *page, const std::unique_ptr<media::MusicPlayer> &player) {
    auto *navigator = new JQXBoxNavigator(page);
    QPointer<ui::ViewController> alive(page);
    // The address of the pointer is kept, not the player, because the player may be made after the
    // navigator. `alive` must be tested first, since this address is valid only as long as the
    // page.
    const auto *music = &player; // a member of the page, which owns the navigator
    navigator->setMusicHooks(
        [alive, music] {
            if (!alive || !*music || !(*music)->isPlaying())
                return false;
            (*music)->pause();
            // Tells the navigator that there is something to resume; false above leaves the music
            // alone on closing.
            return true;
        },
        [alive, music] {
            if (alive && *music)
                (*music)->play();
        });
    return navigator;
}

media::MusicPlayer &prepareMusic(std::unique_ptr<media::MusicPlayer> &player, const QString &url, bool muted) {
    // Later calls return the same player and ignore `url` and `muted`.
    if (!player) {
        player = std::make_unique<media::MusicPlayer>(QUrl(url));
        player->setLooping(true);
        // The toggle may have been pressed before the player was made.
        player->setVolume(muted ? 0 : 1);
    }
    return *player;
}

void toggleSound(NavigatonBarView *bar, media::MusicPlayer *player) {
    ui::Button *toggle = bar->rightButton();
    toggle->setSelected(!toggle->isSelected());
    // Muting only sets the volume, so the music plays on silently. Without a player the button
    // still flips.
    if (player)
        player->setVolume(toggle->isSelected() ? 0 : 1);
}

void askToCall(ui::ViewController *page, const QString &tel) {
    auto *alert = new ui::AlertController(QStringLiteral("服务电话"), tel);
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    // The alert shows `tel` as given, while the call uses the converted address, copied into the
    // action so that it needs nothing from the page.
    const QString address = callAddress(tel);
    alert->addAction(QStringLiteral("呼叫"), ui::AlertController::ActionStyle::Default,
                     [address] { device::Phone::call(address); });
    alert->present(page);
}

QVariantMap collectParams(const QString &packetId, const QString &aid) {
    return {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
            {QStringLiteral("packetId"), packetId},
            {QStringLiteral("advertisingId"), aid}};
}

QVariantMap applyParams(const QString &name, const QString &phone, const QString &mid, const QString &aid) {
    return {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
            {QStringLiteral("name"), name},
            {QStringLiteral("mobile"), phone},
            {QStringLiteral("mid"), mid},
            {QStringLiteral("aid"), aid}};
}

// Two requests in a row: the signer fetches a nonce and signs it, then the view model sends only
// the signature to claim the money.
void sendClaim(ui::ViewController *page, JQXTreasureBoxInfoViewModel *viewModel, const QString &packetId,
               const QString &aid, std::function<void(const QString &message)> failed) {
    QPointer<JQXTreasureBoxInfoViewModel> model(viewModel);
    QPointer<ui::ViewController> alive(page);
    ClaimSigner claim;
    claim.signedClaim = [model](const QString &sign) {
        if (model)
            model->requestGetMoney({{QStringLiteral("sign"), sign}});
    };
    claim.failed = [alive, failed = std::move(failed)](const QString &message) {
        // The signer passes an empty message when there is no text to show, for example when the
        // nonce is missing or signing fails; the network tip stands in for it.
        if (alive)
            failed(message.isEmpty() ? Failure::kNetworkTip : message);
    };
    // `claim` ends with this function; request() copies the handlers for the answer that comes
    // later.
    claim.request(page, packetId, aid);
}

} // namespace treasure
