/*
 * Puts the shared facade on the fake kit, signs one user in and gives page tests a navigation
 * stack with seeded data behind it. The order in SetUp matters: the fakes are installed before the
 * facade starts, and the facade starts before anyone signs in. The seeding helpers then write
 * through the kit that this leaves behind. The service's side is played either as the answer to a
 * request already made or as an event injected into the channel.
 */
#include "MessagingUi.h"

#include "friends/JQXPersonMaterialViewController.h"
#include "platform/foundation/Settings.h"

namespace messaging_test {

void MessagingUiTest::SetUp() {
    AppTest::SetUp();
    fakes = kits::Kits::instance().useFakes();
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    m_window = std::make_unique<ui::Window>();
    m_nav = new ui::NavigationController(new ui::ViewController);
    m_window->setRootViewController(m_nav);
    m_window->makeKeyAndVisible();
    // The hook captures this fixture while the facade is a shared instance that outlives it, so
    // TearDown has to clear it.
    facade.hooks().window = [this] { return m_window.get(); };
    facade.callThisInDidFinishLaunching();
    ASSERT_TRUE(facade.imKit());
    facade.callThisAfterISVAccountLoginSuccessWithIMLoginId(kMe, QStringLiteral("messaging-secret"));
    fakes.im->login().completeLogin();
    ASSERT_EQ(kit().me(), kMe);
    test::processEvents();
}

void MessagingUiTest::TearDown() {
    // The window goes first, and the events this leaves behind run while the kit is still in
    // place.
    m_window.reset();
    test::processEvents();
    SPKitFacade::sharedInstance().hooks().window = nullptr;
    kits::Kits::instance().reset();
    AppTest::TearDown();
}

void MessagingUiTest::show(ui::ViewController *page) {
    m_nav->pushViewController(page, false);
    test::processEvents();
}

ui::ViewController *MessagingUiTest::presented() const {
    ui::ViewController *p = m_nav ? m_nav->presentedViewController() : nullptr;
    // A page presented inside its own navigation controller is reported as that controller's root;
    // value(0) gives null if it has no pages.
    if (auto *n = qobject_cast<ui::NavigationController *>(p))
        return n->viewControllers().value(0);
    return p;
}

void MessagingUiTest::expectPersonPage(const QString &account, const QString &type, bool isFriend) {
    auto *person = top<JQXPersonMaterialViewController>();
    ASSERT_TRUE(person) << "no person page on top";
    EXPECT_EQ(person->accountId(), account);
    EXPECT_EQ(person->type(), type);
    EXPECT_EQ(person->isfriend(), isFriend);
}

void MessagingUiTest::seedFriends(const QList<std::pair<QString, QString>> &idAndNick) {
    QStringList ids;
    for (const auto &[id, nick] : idAndNick) {
        kits::IMProfileItem item;
        item.personId = id;
        item.displayName = nick;
        kit().contactService().setCachedProfile(item);
        ids << id;
    }
    // The list is set last, when each friend's profile is already in the cache.
    kit().contactService().setFriends(ids);
}

void MessagingUiTest::seedTribes(const QJsonArray &tribes) {
    kit().tribeService().readTribes(tribes);
}

void MessagingUiTest::seedMembers(const QString &tribeId, const QJsonArray &members) {
    // The request has to be outstanding before the next line can answer it.
    kit().tribeService().requestMembers(tribeId, nullptr);
    channel().answer(QStringLiteral("tribe.members"), {{QStringLiteral("members"), members}});
}

QJsonObject MessagingUiTest::tribe(const QString &id, const QString &name, int type, const QString &notice) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("notice"), notice}};
}

QJsonObject MessagingUiTest::member(const QString &id, int role, const QString &nickname, const QString &nick) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("role"), role},
            {QStringLiteral("nickname"), nickname},
            {QStringLiteral("nick"), nick}};
}

void MessagingUiTest::tribeEvent(const QString &name, const QString &tribeId, const QString &person) {
    QJsonObject event{{QStringLiteral("event"), name}, {QStringLiteral("tribeId"), tribeId}};
    // An event without a person leaves the key out instead of carrying an empty string.
    if (!person.isEmpty())
        event.insert(QStringLiteral("person"), person);
    channel().inject(event);
    test::processEvents();
}

} // namespace messaging_test
