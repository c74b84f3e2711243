// The facade's answers to the kit's events: new messages, the will-send filter,
// notices, taps on avatars, links and pictures, the tribe-system entry and feedback.
#include "messaging/SPKitFacade.h"

#include "core/media/LZAudioTool.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/JQXLoading.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMPictureBrowser.h"
#include "kits/im/ui/IMWebViewController.h"
#include "messaging/SPDesktopNotices.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactListController.h"
#include "platform/device/Phone.h"
#include "platform/device/Vibration.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The stored text must be exactly "on"; an absent key, "On" or "true" all count as off.
bool switchOn(const QString &key) {
    return platform::UserDefaults::standard().stringForKey(key) == QLatin1String("on");
}

// Callers may pass a navigation controller or a page inside one. The cast comes first so that a
// navigation controller is returned itself, not the one that might contain it. Null means there is
// nowhere to push.
ui::NavigationController *navOf(ui::ViewController *page) {
    if (!page)
        return nullptr;
    if (auto *nav = qobject_cast<ui::NavigationController *>(page))
        return nav;
    return page->navigationController();
}

// Turns the contact list's delegate call into a plain function call. Its parent is the picker, so
// it goes with the picker when the user closes that without choosing; after a choice it removes
// itself.
class ForwardPicker : public QObject, public SPContactListControllerDelegate {
public:
    ForwardPicker(std::function<void(const QString &)> chosen, QObject *parent)
        : QObject(parent), m_chosen(std::move(chosen)) {}
    void contactListController(SPContactListController *, const QStringList &ids) override {
        // Only the first id is used, so a forward goes to one person even if several are reported.
        // An empty choice calls nothing but still ends this object.
        if (!ids.isEmpty() && m_chosen)
            m_chosen(ids.first());
        // The picker is still inside its call to this delegate, so deletion waits for the event
        // loop.
        deleteLater();
    }

private:
    std::function<void(const QString &)> m_chosen;
};

} // namespace

// New messages

void SPKitFacade::exampleListenNewMessage() {
    if (!m_imKit)
        return;
    m_imKit->conversationService().newMessageHandlers().add(
        description(), kHandlerPriority,
        m_life.guard([](const kits::IMConversationPtr &, const QList<kits::IMMessagePtr> &) {
            // The two switches are independent: with both on, the message sound, the vibration and
            // the vibration sound all start. The handler receives a list, so a batch of messages
            // sounds once per call, not once per message.
            if (switchOn(QStringLiteral("Voice")))
                LZAudioTool::playMusic(kMessageSound);
            if (switchOn(QStringLiteral("Shock"))) {
                device::Vibration::vibrate();
                LZAudioTool::playMusic(kVibrationSound);
            }
        }));
    // Outside the window: a notice for what arrives while it is not the active one.
    kits::IMConversationService &conversations = m_imKit->conversationService();
    conversations.arrivalHandlers().add(
        description(), kHandlerPriority,
        m_life.guard([this](const kits::IMConversationPtr &c, const kits::IMMessagePtr &m) {
            // Tribe-system notices name their sender by account id, so their text goes through
            // tribeNoticeText; other messages use their summary as it is.
            const bool invitation = c && c->type() == kits::IMConversationType::TribeSystem;
            const QString text = invitation ? tribeNoticeText(m) : m->body.summary();
            SPDesktopNotices::arrived(rootWindow(), SPDesktopNotices::noticeFor(*m_imKit, c, *m, text));
        }));
    // Each change of the count updates the window and also withdraws notices for what has been
    // read, so the two stay in step.
    conversations.totalUnreadChangedHandlers().add(QStringLiteral("desktopTitle"), kHandlerPriority,
                                                   m_life.guard([this](int count) {
                                                       SPDesktopNotices::showUnreadCount(rootWindow(), count);
                                                       SPDesktopNotices::withdrawRead(*m_imKit);
                                                   }));
    // The handler above runs on changes only, so the count that already exists is shown once by
    // hand.
    SPDesktopNotices::showUnreadCount(rootWindow(), conversations.totalUnreadCount());
    SPDesktopNotices::listenForActivation();
}

void SPKitFacade::exampleListenMyMessageLife() {
    if (m_imKit)
        m_imKit->conversationService().setMessageLifeDelegate(this, kHandlerPriority);
}

// Returns nothing when the message needs no replacement, or a changed copy to use in its place.
// exampleListenMyMessageLife makes the facade the delegate that receives this call.
std::optional<kits::IMMessage> SPKitFacade::messageLifeWillSend(const kits::IMMessage &message) {
    // Only text bodies are searched. The match is case-sensitive and finds the word inside longer
    // words too.
    if (message.body.type != kits::IMBodyType::Text || !message.body.text.contains(kBannedWord))
        return std::nullopt;
    // Working on a copy leaves the caller's message untouched and keeps its other fields. The body
    // becomes a system note and the control parameters become local-only, so the original text is
    // not in the result.
    kits::IMMessage changed = message;
    changed.body = kits::IMMessageBody::makeSystemNote(kBannedNote);
    changed.controlParameters = kits::IMControl::localOnly();
    return changed;
}

void SPKitFacade::exampleSetNotificationBlock() {
    if (!m_imKit)
        return;
    // The hook captures nothing and reaches SPUtil through its shared instance, so it needs no
    // guard. It is a single slot: assigning it again replaces the earlier function.
    m_imKit->uiHooks().notification = [](ui::ViewController *page, const QString &title, const QString &subtitle,
                                         int type) {
        SPUtil::sharedInstance().showNotificationInViewController(page, title, subtitle, type);
    };
}

// Taps

void SPKitFacade::exampleListenOnClickAvatar() {
    if (!m_imKit)
        return;
    m_imKit->uiHooks().onClickAvatar = m_life.guard([this](const kits::IMPerson &person, ui::ViewController *page) {
        // The page is resolved at the tap. One that is null or outside a navigation controller has
        // nowhere to push, and the tap is ignored.
        ui::NavigationController *nav = navOf(page);
        if (!nav || !m_imKit)
            return;
        // Friendship is asked for at the tap, not when the hook is installed, so the page opens
        // with the state of that moment.
        nav::pushPage(nav, nav::makePage(pages::PersonMaterial, person.personId,
                                         m_imKit->contactService().isFriend(person.personId), QStringLiteral("4")));
    });
}

void SPKitFacade::exampleListenOnClickUrl() {
    if (!m_imKit)
        return;
    m_imKit->uiHooks().onClickUrl =
        m_life.guard([this](const QString &link, ui::ViewController *page) { openLink(link, page); });
}

void SPKitFacade::openLink(const QString &link, ui::ViewController *page) {
    // The prefix is matched case-sensitively. "TEL:555" passes this branch by, is read as a link
    // with a scheme of its own, and is refused by the web check below.
    if (link.startsWith(QLatin1String("tel:"))) {
        // "tel:555" leaves "555" for the alert, and the prefix is put back for the call. A link of
        // nothing but the prefix shows no alert.
        const QString number = QString(link).remove(QStringLiteral("tel:"));
        if (number.isEmpty())
            return;
        auto *alert = new ui::AlertController(QStringLiteral("拨打电话"), number);
        alert->setObjectName(QStringLiteral("callAlert"));
        alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
        // The call starts only from this button, so a tap on a link cannot dial without the user's
        // consent.
        alert->addAction(QStringLiteral("呼叫"), ui::AlertController::ActionStyle::Default,
                         [number] { device::Phone::call(QStringLiteral("tel:%1").arg(number)); });
        alert->present(page ? page->window() : rootWindow());
        return;
    }
    // Only web pages open: a bare host is taken as one, any other scheme is not followed.
    static const QRegularExpression scheme(QStringLiteral("^\\w+:"));
    QString address = link;
    if (!scheme.match(link.left(std::max<qsizetype>(0, link.size() - 1))).hasMatch())
        address = QStringLiteral("http://%1").arg(link);
    const QUrl url(address);
    // QUrl lowers the case of the scheme, so "HTTP:" passes as well. The host test stops addresses
    // that have a web scheme but name no server. The log line leaves the link itself out.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        qCDebug(lcUi) << "messaging: a link that is no web page was not opened";
        return;
    }
    ui::NavigationController *nav = navOf(page);
    if (!nav || !m_imKit)
        return;
    nav->pushViewController(new kits::IMWebViewController(url, m_imKit), true);
}

void SPKitFacade::exampleListenOnPreviewImage() {
    if (!m_imKit)
        return;
    m_imKit->uiHooks().onPreviewImage = m_life.guard([this](const kits::IMMessagePtr &message,
                                                            const kits::IMConversationPtr &conversation,
                                                            ui::ViewController *page, QWidget *from) {
        // The browser's forward action runs later than this hook, when the page may be gone, so
        // the page is held weakly. The action needs a guard of its own because the outer one
        // covers only the call that opens the browser.
        QPointer<ui::ViewController> weakPage(page);
        kits::IMPictureBrowser::show(navOf(page), message, conversation, from,
                                     {{QStringLiteral("转发"), m_life.guard([this, weakPage](const QVariantMap &info) {
                                           forwardMessage(info, weakPage);
                                       })}});
    });
}

void SPKitFacade::forwardMessage(const QVariantMap &info, ui::ViewController *from) {
    if (!m_imKit || !from)
        return;
    // Both ids come from the browser's info. A missing conversation also leaves the message null,
    // so the single test below covers either failure.
    const kits::IMConversationPtr source =
        m_imKit->conversationService().fetchConversation(info.value(QStringLiteral("conversationId")).toString());
    const kits::IMMessagePtr message =
        source ? source->messageWithId(info.value(QStringLiteral("messageId")).toString()) : nullptr;
    if (!message)
        return;
    // The user picks the friend it goes to.
    auto *picker = new SPContactListController;
    picker->setMode(1);
    QPointer<ui::ViewController> page(from);
    // The closure shares ownership of the message, which keeps it available while the user picks.
    // The page is held weakly, and the kit is tested again because the choice may come much later.
    auto *delegate = new ForwardPicker(m_life.guard([this, message, page](const QString &personId) {
        if (!m_imKit)
            return;
        const kits::IMConversationPtr to =
            m_imKit->conversationService().conversationForPerson(kits::IMPerson(personId));
        // The result callback captures only the weak page, so it needs no guard; if the page has
        // closed, the tip is shown with a null view.
        m_imKit->conversationService().forwardMessage(message, to, [page](const rx::Error &e) {
            qCDebug(lcUi) << "转发结果：" << (e.code != 0 ? "失败" : "成功");
            JQXLoading::JQXToolTipInWindow(e.code != 0 ? QStringLiteral("转发失败") : QStringLiteral("转发成功"),
                                           page ? page->view() : nullptr);
        });
        // Requested without callbacks and without waiting for the forward's result, so it runs
        // whether or not the forward succeeds.
        SPUtil::sharedInstance().asyncGetProfileWithPerson(kits::IMPerson(personId), nullptr, nullptr);
    }),
                                       picker);
    picker->setDelegate(delegate);
    // A page that is already presenting cannot present another, so the picker goes on the topmost
    // one: if from presents A and A presents B, B presents the picker.
    ui::ViewController *presenter = from;
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    presenter->presentViewController(new ui::NavigationController(picker), true);
}

// The tribe-system entry

void SPKitFacade::exampleListenTribeSystemMessagesUpdate() {
    if (!m_imKit)
        return;
    // On a repeated call the callbacks leave the earlier conversation first, under the same key
    // they were added with, so an old conversation object does not go on reporting.
    if (m_tribeSystemConversation)
        m_tribeSystemConversation->removeCallbacks(description());
    m_tribeSystemConversation = m_imKit->tribeService().tribeSystemConversation();
    // Resets, changes and new summaries all lead to the same full refresh, which reads the current
    // state and so does not care which of them happened.
    auto handler = m_life.guard([this] { tribeSystemChanged(); });
    kits::IMConversation::Callbacks &callbacks = m_tribeSystemConversation->callbacks(description());
    callbacks.didResetContent = handler;
    callbacks.didChangeContent = handler;
    callbacks.summaryDidChange = handler;
    // The callbacks are in place before loading starts, so messages that arrive are noticed. The
    // direct call that follows covers content already there, for which no change would be
    // reported.
    m_tribeSystemConversation->loadMoreMessages(10, nullptr);
    tribeSystemChanged();
}

void SPKitFacade::tribeSystemChanged() {
    if (!m_imKit || !m_tribeSystemConversation)
        return;
    kits::IMConversationService &conversations = m_imKit->conversationService();
    // An empty source means no entry in the conversation list. The entry is fetched first so that
    // removal is asked for only when there is something to remove.
    if (m_tribeSystemConversation->count() == 0) {
        if (conversations.fetchConversation(tribeSystemConversationId()))
            conversations.removeConversation(tribeSystemConversationId());
        return;
    }
    // The entry carries the id that exampleOpenConversationViewControllerWithConversation
    // recognises, which is how selecting it can lead to the tribe-system page.
    kits::IMConversationPtr entry = conversations.customConversation(tribeSystemConversationId());
    // The last index holds the newest message, so a count of 3 reads index 2. The early return
    // above keeps the index from falling to -1.
    const kits::IMMessagePtr latest = m_tribeSystemConversation->objectAt(m_tribeSystemConversation->count() - 1);
    entry->setUnreadCount(m_tribeSystemConversation->unreadCount());
    entry->setLatestContent(tribeNoticeText(latest));
    entry->setLatestTime(latest->time);
}

// A notice names its sender by account id ("yunduo10007邀请你加入群…"); the entry reads
// with their name, asked for once when the kit does not know it yet.
QString SPKitFacade::tribeNoticeText(const kits::IMMessagePtr &notice) {
    QString text = notice->body.summary();
    const QString person = notice->author.personId;
    if (person.isEmpty() || !text.contains(person))
        return text;
    const QString name = m_imKit->contactService().displayNameFor(person);
    // A name equal to the id means that no name is known yet. Otherwise each occurrence of the id
    // in the text is replaced.
    if (name != person)
        return text.replace(person, name);
    // The set stops a loop: a profile answer calls tribeSystemChanged, which comes back here, and
    // a name still unknown would be asked for again. The id goes in before the request so that it
    // counts even if the answer is immediate.
    if (!m_askedNoticeSenders.contains(person)) {
        m_askedNoticeSenders.insert(person);
        m_imKit->contactService().getProfile(notice->author, 86400, nullptr,
                                             m_life.guard([this, person](bool ok, const kits::IMProfileItem &item) {
                                                 // A failed request frees the id, so a later refresh
                                                 // may ask again. A success without a name keeps it
                                                 // in the set and triggers no refresh, since the text
                                                 // would be the same.
                                                 if (!ok)
                                                     m_askedNoticeSenders.remove(person);
                                                 else if (!item.displayName.isEmpty())
                                                     tribeSystemChanged();
                                             }));
    }
    // Until the profile arrives the text keeps the account id; the refresh from the answer then
    // rewrites the entry.
    return text;
}

// Feedback

void SPKitFacade::exampleListenFeedbackNewMessage() {
    if (!m_imKit)
        return;
    m_imKit->feedbackService().setNewMessageHandler(m_life.guard([this](bool launching, int state) {
        // State 0 is ignored during normal running, but at launch the handler goes on whatever the
        // state is.
        if (!launching && state == 0)
            return;
        m_imKit->feedbackService().makeFeedbackConversation(
            m_life.guard([this](const kits::IMConversationPtr &c, const rx::Error &) {
                // This conversation only shows that one can be made; the opening method requests
                // its own for the page.
                if (c)
                    exampleOpenFeedbackViewController(true, conversationNavigationController());
            }));
    }));
}

void SPKitFacade::exampleOpenFeedbackViewController(bool anonymous, ui::ViewController *from) {
    Q_UNUSED(anonymous);
    if (!m_imKit)
        return;
    // When a feedback page is already on top of the conversation stack, another is not added,
    // wherever the request came from.
    if (ui::NavigationController *first = conversationNavigationController())
        if (qobject_cast<kits::IMFeedbackViewController *>(first->topViewController()))
            return;
    kits::IMFeedbackService &feedback = m_imKit->feedbackService();
    // Set before the conversation is requested, so the information is in place when the service
    // makes it.
    feedback.setExtraInfo(
        {{QStringLiteral("loginTime"), platform::Clock::current().currentDateTime().toString(Qt::ISODate)},
         {QStringLiteral("visitPath"), QStringLiteral("登陆->关于->反馈")},
         {QStringLiteral("应用自定义扩展信息"),
          QStringLiteral("开发者可以根据需要设置不同的自定义信息，方便在反馈系统中查看")}});
    QPointer<ui::ViewController> weakFrom(from);
    feedback.makeFeedbackConversation(m_life.guard([this, weakFrom](const kits::IMConversationPtr &c,
                                                                    const rx::Error &error) {
        // Failure is judged by the missing conversation, not by the error code. The notice carries
        // the error's message, and the tip goes over the calling page if that still exists.
        if (!c) {
            SPUtil::sharedInstance().showNotificationInViewController(nullptr, QStringLiteral("反馈页面打开出错"),
                                                                      QStringLiteral("%1").arg(error.message), 2);
            JQXLoading::JQXToolTipInWindow(QStringLiteral("反馈页面打开出错"), weakFrom ? weakFrom->view() : nullptr);
            return;
        }
        auto *page = new kits::IMFeedbackViewController(m_imKit, c);
        // The page goes onto from if that is a navigation controller, or else onto the one that
        // contains from. In both cases the bar is shown again, because it may be hidden there and
        // the page needs its back button.
        if (auto *nav = qobject_cast<ui::NavigationController *>(weakFrom.data())) {
            nav->setNavigationBarHidden(false, true);
            nav->pushViewController(page, true);
        } else if (weakFrom && weakFrom->navigationController()) {
            weakFrom->navigationController()->setNavigationBarHidden(false);
            weakFrom->navigationController()->pushViewController(page, true);
        } else if (weakFrom) {
            // With no navigation controller there is no way back, so the page is presented in a
            // new one with a close button. The button sits inside that controller and therefore
            // refers to it weakly.
            auto *nav = new ui::NavigationController(page);
            QPointer<ui::NavigationController> weakNav(nav);
            page->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
                QStringLiteral("关闭"),
                [weakNav] {
                    if (weakNav)
                        weakNav->dismissViewController(true);
                },
                QStringLiteral("feedbackCloseButton")));
            weakFrom->presentViewController(nav, true);
        } else {
            // The starting page closed while the request ran, so nothing will take ownership of
            // the new page and it has to be deleted here.
            delete page;
        }
    }));
}

void SPKitFacade::exampleGetFeedbackUnreadCount(bool, ui::ViewController *) {
    // The count goes to the debug log alone; both parameters are unnamed and have no effect.
    if (m_imKit)
        m_imKit->feedbackService().getUnreadCount([](int count) { qCDebug(lcUi) << "feedback unread:" << count; });
}
