#pragma once

#include "Recorder.h"
#include "ServerTest.h"
#include "SoundLog.h"
#include "UiTest.h"

#include "core/net/Httphelper.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/ads/AdsKit.h"
#include "kits/map/FakeLocationKit.h"
#include "kits/share/FakeShareKit.h"
#include "platform/device/Shake.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "server/Request.h"
#include "server/StandInServer.h"
#include "shake/JQXCityGroupViewController.h"
#include "shake/JQXShakeViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>

namespace shake_test {

// These three belong to one account: the phone number gets the token, the account name asks for
// nonces and the id ends the share link.
inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kDemoAccount = QStringLiteral("yunduo10001");
inline const QString kDemoUid = QStringLiteral("10001");

// The shake tab in a window of its own (a tab bar of one tab, as the shell holds it)
// against the stand-in service and fake kits, with the demo account logged in.
class ShakeTest : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The fakes must be in place before openTab, since the page asks for its location as soon
        // as it appears.
        fakes = kits::Kits::instance().useFakes();
        location = fakes.location;
        // Sounds are on by default here; a test that wants silence sets "off" before it opens the
        // tab.
        platform::UserDefaults::standard().setString(QStringLiteral("on"), QStringLiteral("Sound"));
    }
    void TearDown() override {
        // The pages go before the kits and the server they use, and events still queued run in
        // between. After the kits' reset the location pointer may no longer be used.
        window.reset();
        test::processEvents();
        kits::Kits::instance().reset();
        ServerTest::TearDown();
    }

    // As in the other helpers here, a failed ASSERT leaves only the helper; the calling test goes
    // on.
    void logIn() {
        token = server().issueTokenForTesting(kDemoPhone);
        ASSERT_FALSE(token.isEmpty());
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, token);
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kDemoAccount);
        JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, kDemoUid);
    }

    // Shows the tab; the shake page starts locating as it comes on screen.
    void openTab() {
        window = std::make_unique<ui::Window>();
        tabs = new ui::TabBarController;
        tab = new JQXCityGroupViewController;
        // The navigation controller is needed by the tests that push a page over the shake page.
        tabs->setViewControllers({new ui::NavigationController(tab)});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        test::processEvents();
        page = tab->shakeViewController();
    }

    // Answers the newest location request with a place of the seeded city.
    void locateIn(const QString &district, const QString &city = QStringLiteral("石家庄市")) {
        // Needs a page that has already asked, so openTab comes first.
        ASSERT_FALSE(location->requests.isEmpty());
        // The coordinates are the same for every place: the names alone tell one district from
        // another.
        location->answerLast(
            kits::FakeLocationKit::success(38.0423, 114.5149, QStringLiteral("河北省"), city, district));
        test::processEvents();
    }
    // Located, told the service and counted, as after opening the tab.
    void openTabIn(const QString &district) {
        logIn();
        openTab();
        locateIn(district);
        // The count request carries the region id, so once it is answered the page knows the
        // region a shake has to send.
        ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/packetcount"), 1));
        settleNetwork();
    }

    void shake() {
        device::Shake::instance().shake(window.get());
        test::processEvents();
    }
    void settle() { advance(ui::ViewController::kTransitionMs); }
    // Views taken away with deleteLater go now.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Lets answers on their way arrive before the clock moves on.
    void settleNetwork() {
        test::waitUntil([] { return net::requestsInFlight() == 0; });
        // A call no longer in flight may still have queued work for the page, which runs here.
        test::processEvents();
    }

    QList<server::RecordedRequest> requestsTo(const QString &route) {
        QList<server::RecordedRequest> out;
        const auto all = server().requests();
        for (const auto &r : all) {
            if (r.route() == route)
                out.append(r);
        }
        return out;
    }
    // Satisfied by more than count requests and by earlier ones; a test that needs an exact number
    // compares the size afterwards.
    bool waitForRequests(const QString &route, int count) {
        return test::waitUntil([&] { return requestsTo(route).size() >= count; });
    }
    static QString field(const server::RecordedRequest &request, const QString &name) {
        // The form is searched before the query, so its value wins if a name is in both. A missing
        // field and an empty one both give an empty string.
        for (const auto &pair : request.form + request.query) {
            if (pair.first == name)
                return pair.second;
        }
        return QString();
    }
    QJsonObject signedFields(const server::RecordedRequest &request) {
        // A sign that cannot be decoded gives an empty object, which then fails the comparison of
        // its keys.
        return server().decodeSign(field(request, QStringLiteral("sign"))).value_or(QJsonObject());
    }
    // Shakes and waits for the shake's answer to arrive.
    void shakeAndAwaitAnswer() {
        // Counted beforehand so that an earlier shake cannot satisfy the wait: after one shake,
        // the next waits for two requests.
        const int before = int(requestsTo(QStringLiteral("main/packet/getbox")).size());
        shake();
        ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getbox"), before + 1));
        settleNetwork();
    }

    // One call outside the pages.
    QJsonObject call(const rx::Observable<QJsonValue> &stream) {
        test::Recorder<QJsonValue> answer(stream);
        EXPECT_TRUE(test::waitUntil([&] { return answer.finished(); }));
        // Takes the last value; a stream that ends without one, or with something other than an
        // object, gives an empty object.
        return answer.values.empty() ? QJsonObject() : answer.values.back().toObject();
    }
    QJsonValue freshNonce() {
        const QJsonObject answer = call(Httphelper::AFPOST(mainHost() + QStringLiteral("public/getnonce"),
                                                           {{QStringLiteral("uname"), kDemoAccount}}));
        return json::at(answer, u"resultCode.nonce");
    }
    QJsonObject signedPost(const QString &path, const QJsonObject &fields) {
        const auto sign = JQXSign::signedValue(fields);
        EXPECT_TRUE(sign.has_value());
        // Without a sign the call still goes out, with an empty one, but the test is already
        // marked as failed.
        return call(Httphelper::AFPOST(mainHost() + path, {{QStringLiteral("sign"), sign.value_or(QString())}}));
    }
    QJsonObject claimReward() {
        // Sends the same three fields as the reward page, with a new nonce each time. logIn must
        // have run, or the token is empty.
        return signedPost(QStringLiteral("packet/getpeach"), {{QStringLiteral("nonce"), freshNonce()},
                                                              {QStringLiteral("token"), token},
                                                              {QStringLiteral("codeStr"), QString()}});
    }

    SoundLog sounds;
    kits::FakeKits fakes;
    // Borrowed from the fakes, not owned.
    kits::FakeLocationKit *location = nullptr;
    QString token;
    std::unique_ptr<ui::Window> window;
    // The window owns the controllers; these pointers turn null when they are destroyed.
    QPointer<ui::TabBarController> tabs;
    QPointer<JQXCityGroupViewController> tab;
    QPointer<JQXShakeViewController> page;
};

} // namespace shake_test
