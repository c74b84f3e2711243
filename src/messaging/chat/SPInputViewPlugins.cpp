/*
 * Runs three buttons of a chat's input bar: sending peaches, sending a greeting, and sending text
 * to be burnt after reading. The first two open the same wallet page and send their message only
 * once that page reports an accepted count; the third asks for text in an alert and sends it as a
 * transparent command. Each outcome arrives later, when page, conversation or plugin may be gone,
 * so callbacks hold guarded or weak references, or keep the conversation alive themselves. Peach
 * and greeting results are reported as local notes in the conversation, the burn result as a
 * tooltip.
 */
#include "messaging/chat/SPInputViewPlugins.h"

#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/chat/SPCustomMessages.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace {

QIcon pluginIcon(const QString &name) {
    return QIcon(QPixmap::fromImage(SPUtil::picture(name)));
}

// Pushes the peach wallet's page for the partner; `accepted` hears the count.
void pushSendPeach(kits::IMConversationViewController *page, const QString &personID,
                   std::function<void(const QString &count)> accepted) {
    // Without a page or a navigation controller nothing opens, and accepted is never called.
    ui::NavigationController *nav = page ? page->navigationController() : nullptr;
    if (!nav)
        return;
    nav::pushPage(nav, nav::makePage(pages::SendPeach, personID, accepted));
}

// The note is inserted through the facade's local insert rather than sent with sendMessage.
void localNote(const kits::IMConversationPtr &conversation, const QString &text) {
    SPKitFacade::sharedInstance().exampleInsertLocalMessageBody(kits::IMMessageBody::makeSystemNote(text),
                                                                conversation);
}

} // namespace

// Send peaches

QIcon SPInputViewPluginCallingCard::pluginIconImage() const {
    return pluginIcon(QStringLiteral("IM_songtao"));
}

void SPInputViewPluginCallingCard::pluginDidClicked() {
    pushSendPeach(conversationViewController(), m_personID,
                  m_life.guard([this](const QString &count) { sendContactCardWithPersonId(count); }));
}

// The argument is the peach count, despite the method's name. An empty count sends nothing.
void SPInputViewPluginCallingCard::sendContactCardWithPersonId(const QString &count) {
    kits::IMConversationViewController *page = conversationViewController();
    if (count.isEmpty() || !page || !page->conversation())
        return;
    const kits::IMConversationPtr conversation = page->conversation();
    // The completion holds the conversation itself, not the page, so a failure can still be noted
    // after the user has left the chat.
    conversation->sendMessage(SPCustomMessage::peach(count), {}, nullptr,
                              [conversation](const rx::Error &error, const kits::IMMessagePtr &) {
                                  // The gift went through; the conversation must not pretend the message did.
                                  if (error.code != 0)
                                      localNote(conversation, kFailedNote);
                              });
}

void SPInputViewPluginCallingCard::contactListController(SPContactListController *, const QStringList &personIDs) {
    // Only the first entry is used, and it takes the same path as a count from the wallet page.
    if (!personIDs.isEmpty())
        sendContactCardWithPersonId(personIDs.first());
}

// Greeting

QIcon SPInputViewPluginGreeting::pluginIconImage() const {
    return pluginIcon(QStringLiteral("IM_songtao"));
}

void SPInputViewPluginGreeting::pluginDidClicked() {
    kits::IMConversationViewController *page = conversationViewController();
    if (!page)
        return;
    // The giver is the signed-in person, whose messaging id is the account id.
    const kits::IMPerson me(JQXUserInfoManagerShared::sharedInstance().readAccountId());
    // The name is fetched while the wallet page is opening. The greeting reads m_nickName when the
    // count is accepted, so it uses whatever name is stored at that moment.
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        me, nullptr, m_life.guard([this](bool, const kits::IMPerson &, const QString &name, const SPAvatar &) {
            m_nickName = name;
        }));
    const kits::IMConversationPtr conversation = page->conversation();
    pushSendPeach(page, m_personID, m_life.guard([this, conversation](const QString &count) {
        // Weak, because the send and the delay after it may outlast the conversation; the note is
        // then dropped.
        std::weak_ptr<kits::IMConversation> weak = conversation;
        conversation->sendMessage(
            SPCustomMessage::greeting(m_nickName, count), {}, nullptr,
            [weak, count](const rx::Error &error, const kits::IMMessagePtr &) {
                // The error is a reference valid only during the callback, so the timer captures
                // its result as a plain bool.
                platform::Clock::current().after(kNoteDelayMs, [weak, count, failed = error.code != 0] {
                    if (auto c = weak.lock())
                        localNote(c, failed ? QStringLiteral("送蟠桃失败") : QStringLiteral("送了%1个桃子").arg(count));
                });
            });
    }));
}

// Burn after reading

QIcon SPInputViewPluginTransparent::pluginIconImage() const {
    return pluginIcon(QStringLiteral("input_plug_ico_transparent_nor"));
}

void SPInputViewPluginTransparent::pluginDidClicked() {
    // The alert stays open for as long as the user likes, so page and field are tracked and
    // checked again when a button is pressed.
    QPointer<kits::IMConversationViewController> page = conversationViewController();
    if (!page)
        return;
    auto *alert = new ui::AlertController(QStringLiteral("输入阅后即焚内容"), QString());
    alert->setObjectName(QStringLiteral("burnAfterReadingAlert"));
    QPointer<ui::TextField> field =
        alert->addTextField([](ui::TextField *f) { f->setObjectName(QStringLiteral("burnTextField")); });
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [page, field] {
        if (!page)
            return;
        const QString text = field ? field->text() : QString();
        // Only truly empty text is refused; spaces alone are sent as typed.
        if (text.isEmpty()) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("内容为空"), page->view());
            return;
        }
        // The command goes out even if the page closes meanwhile; just the tooltip with the result
        // is skipped then.
        SPKitFacade::sharedInstance().exampleSendTransparentCommand(
            SPCustomMessage::burnAfterReadingContent(text), page->conversation(), [page](const rx::Error &error) {
                if (page)
                    JQXLoading::JQXToolTipInWindow(
                        error.code != 0 ? QStringLiteral("发送失败") : QStringLiteral("发送成功"), page->view());
            });
    });
    alert->present(page);
}
