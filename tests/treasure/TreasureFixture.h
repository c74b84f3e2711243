#pragma once

#include "Recorder.h"
#include "ServerTest.h"
#include "UiTest.h"

#include "../shake/ShakeFixture.h"

#include "core/net/Httphelper.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/map/FakeLocationKit.h"
#include "kits/map/FakeNaviKit.h"
#include "kits/map/SearchKit.h"
#include "kits/share/FakeShareKit.h"
#include "kits/speech/FakeSpeechKit.h"
#include "platform/device/Phone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicPlayer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "server/Request.h"
#include "server/StandInServer.h"
#include "treasure/JQXNewBoxInfoViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace treasure_test {

// Every music player made while it lives, as silent recorders.
class MusicLog {
public:
    struct Player {
        QUrl url;
        bool playing = false;
        bool alive = true;
        float volume = 1;
        int plays = 0;
        std::function<void()> end;
    };

    MusicLog() {
        media::MusicPlayer::setBackendFactoryForTesting([this] {
            players.push_back(std::make_shared<Player>());
            return std::make_unique<Backend>(players.back());
        });
    }
    ~MusicLog() { media::MusicPlayer::setBackendFactoryForTesting({}); }
    MusicLog(const MusicLog &) = delete;
    MusicLog &operator=(const MusicLog &) = delete;

    std::vector<std::shared_ptr<Player>> players;

private:
    class Backend : public media::MusicBackend {
    public:
        explicit Backend(std::shared_ptr<Player> p) : m_p(std::move(p)) {
            m_p->end = [this] {
                if (endOfMedia)
                    endOfMedia();
            };
        }
        ~Backend() override {
            m_p->alive = false;
            m_p->playing = false;
            m_p->end = nullptr;
        }
        void setSource(const QUrl &url) override { m_p->url = url; }
        void play() override {
            m_p->playing = true;
            ++m_p->plays;
        }
        void pause() override { m_p->playing = false; }
        void setVolume(float volume) override { m_p->volume = volume; }
        void seekToStart() override {}

    private:
        std::shared_ptr<Player> m_p;
    };
};

// The treasure pages in a window of their own (a tab bar of one tab around a
// navigation controller) against the stand-in service and fake kits: the shake
// game's fixture, with the music recorded and the phone's calls kept.
class TreasureTest : public shake_test::ShakeTest {
protected:
    void SetUp() override {
        ShakeTest::SetUp();
        device::Phone::setOpenerForTesting([this](const QUrl &url) { dialled << url.toString(); });
    }
    void TearDown() override {
        window.reset();
        test::processEvents();
        flushDeletes();
        device::Phone::setOpenerForTesting({});
        ShakeTest::TearDown();
    }

    // A window whose one tab holds `root` in a navigation controller.
    void show(ui::ViewController *root) {
        window = std::make_unique<ui::Window>();
        tabs = new ui::TabBarController;
        nav = new ui::NavigationController(root);
        tabs->setViewControllers({nav});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        test::processEvents();
    }
    // The box page pushed over a plain page, its detail arrived.
    JQXNewBoxInfoViewController *openBox(const QString &packetId, const QString &status) {
        JQXNewBoxInfoViewController *box = pushBox(packetId, status);
        settleNetwork();
        // The loading overlay fades out.
        advance(kOpenedMs);
        return box;
    }
    // The box page pushed, its detail not asked for yet or still on its way.
    JQXNewBoxInfoViewController *pushBox(const QString &packetId, const QString &status) {
        if (!window)
            show(new ui::ViewController);
        auto *box = new JQXNewBoxInfoViewController;
        box->setPacketId(packetId);
        box->setStatus(status);
        box->setViewModel(new JQXTreasureBoxInfoViewModel);
        box->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(box, true);
        settle();
        boxPage = box;
        return box;
    }
    static constexpr qint64 kOpenedMs = 200;
    // Scrolls the page's content until `view` shows at its top. A picture that arrives
    // meanwhile moves the blocks below it, so it scrolls again until nothing moves.
    static void reveal(ui::ScrollView *scroll, QWidget *view) {
        for (int round = 0; round < 10; ++round) {
            const int y = view->mapTo(scroll->contentView(), QPoint(0, 0)).y();
            scroll->setContentOffset(QPointF(0, y));
            test::processEvents();
            if (view->mapTo(scroll->contentView(), QPoint(0, 0)).y() == y)
                break;
        }
    }
    // Past any tip, so the next tap lands.
    void pastTip() { advance(3000); }

    // Shakes in 长安区 (同城) outside the pages: finds box 101.
    QString shakeForABox() {
        // The shake counts only where the phone reported itself.
        call(Httphelper::AFPOST(mainHost() + QStringLiteral("user/location"),
                                {{QStringLiteral("token"), token},
                                 {QStringLiteral("latitude"), QStringLiteral("38.0423")},
                                 {QStringLiteral("longitude"), QStringLiteral("114.5149")},
                                 {QStringLiteral("cityname"), QStringLiteral("石家庄")},
                                 {QStringLiteral("county"), QStringLiteral("长安区")}}));
        const auto sign = JQXSign::signedValue({{QStringLiteral("token"), token},
                                                {QStringLiteral("regionId"), 130102},
                                                {QStringLiteral("type"), 1},
                                                {QStringLiteral("nonce"), freshNonce()}});
        const QJsonObject answer =
            call(Httphelper::AFPOST(mainHost() + QStringLiteral("packet/getbox"), {{QStringLiteral("sign"), *sign}}));
        return json::text(answer, u"resultCode.result.packetId");
    }
    qint64 peaches() {
        const QJsonObject answer =
            call(Httphelper::AFGET(mainHost() + QStringLiteral("user/mypeach"), {{QStringLiteral("token"), token}}));
        return json::int64(answer, u"resultCode.peachNum");
    }

    MusicLog music;
    QStringList dialled;
    QPointer<ui::NavigationController> nav;
    QPointer<JQXNewBoxInfoViewController> boxPage;
};

} // namespace treasure_test
