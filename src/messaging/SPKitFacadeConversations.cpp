// The facade's conversation pages: opening, making, the bubble hooks, the message menu
// and the conversation utilities.
#include "core/ui/kit/ResourceImage.h"
#include "messaging/SPKitFacade.h"

#include "core/nav/Pages.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMInputView.h"
#include "messaging/SPUtil.h"
#include "messaging/chat/SPCustomMessages.h"
#include "messaging/chat/SPInputViewPlugins.h"
#include "messaging/chat/SPTribeConversationViewController.h"
#include "messaging/standalone/SPContactProfileController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// Shared by the whole process. An empty value means no override, so setting an empty string again
// brings the standard location back.
QString s_picturesFolder;

} // namespace

void SPKitFacade::setPicturesFolderForTesting(const QString &folder) {
    s_picturesFolder = folder;
}

// Tries the override first, then the platform's pictures location, then the home folder, because
// Qt returns an empty path when it cannot determine a location. The path is only named here;
// saveImageOfMessage creates the folder before writing.
QString SPKitFacade::picturesFolder() {
    if (!s_picturesFolder.isEmpty())
        return s_picturesFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

// Opening

void SPKitFacade::exampleOpenConversationViewControllerWithConversation(const kits::IMConversationPtr &conversation,
                                                                        ui::NavigationController *nav) {
    if (!nav || !conversation)
        return;
    // The tribe-system conversation has its own page from the storyboard, pushed on top of the
    // present stack. It takes no part in the reuse, back button and stack rewriting further down.
    if (conversation->conversationId() == tribeSystemConversationId()) {
        if (ui::ViewController *page =
                SPTribeStoryboard::instantiate(QStringLiteral("SPTribeSystemConversationViewController")))
            nav->pushViewController(page, true);
        return;
    }
    ui::ViewController *page = nullptr;
    // An empty id identifies no conversation, and two conversations without ids would otherwise
    // match each other, so the search is skipped and a new page is made.
    if (!conversation->conversationId().isEmpty()) {
        for (ui::ViewController *vc : nav->viewControllers()) {
            auto *chat = qobject_cast<kits::IMConversationViewController *>(vc);
            if (chat && chat->conversationId() == conversation->conversationId()) {
                page = chat;
                break;
            }
        }
    }
    // Must be read before the next step, since afterwards page is set for found and new pages
    // alike.
    const bool reused = page != nullptr;
    if (!page)
        page = exampleMakeConversationViewControllerWithConversation(conversation);
    if (!page)
        return;
    if (reused)
        nav->navigationBar()->setBarTintColor(Qt::black);
    // The button belongs to the page, so its action holds the page weakly. The navigation
    // controller is looked up at the tap, as the page may have left the stack it was opened on.
    QPointer<ui::ViewController> weak(page);
    page->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        resourceIcon(QStringLiteral("jqx_return_black")),
        [weak] {
            if (weak && weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        QStringLiteral("conversationBackButton")));
    // Opening leaves at most the root and the chat. With [list, A, profile], opening B gives
    // [list, B], while opening A again gives [list, A] with the same page object. A chat that is
    // itself the root stays alone, so that it is not listed twice.
    const QList<ui::ViewController *> stack = nav->viewControllers();
    if (!stack.isEmpty() && stack.first() == page)
        nav->setViewControllers({page}, true);
    else if (stack.isEmpty())
        nav->setViewControllers({page}, true);
    else
        nav->setViewControllers({stack.first(), page}, true);
}

void SPKitFacade::exampleOpenConversationViewControllerWithPerson(const kits::IMPerson &person,
                                                                  ui::NavigationController *nav) {
    if (!m_imKit)
        return;
    // A null conversation from the lookup needs no check here, because the opening method turns it
    // away.
    exampleOpenConversationViewControllerWithConversation(m_imKit->conversationService().conversationForPerson(person),
                                                          nav);
}

void SPKitFacade::exampleOpenConversationViewControllerWithTribe(const kits::IMTribe &tribe,
                                                                 ui::NavigationController *nav) {
    if (!m_imKit)
        return;
    exampleOpenConversationViewControllerWithConversation(m_imKit->conversationService().conversationForTribe(tribe),
                                                          nav);
}

kits::IMPerson SPKitFacade::exampleFetchEServicePersonWithPersonId(const QString &personId, const QString &groupId) {
    return kits::IMPerson::eServicePerson(personId, groupId);
}

void SPKitFacade::exampleOpenEServiceConversationWithPersonId(const QString &personId, ui::NavigationController *nav) {
    // The person is built with an empty group id and then follows the same path as any other
    // person.
    exampleOpenConversationViewControllerWithPerson(exampleFetchEServicePersonWithPersonId(personId, QString()), nav);
}

// Making

ui::ViewController *
SPKitFacade::exampleMakeConversationViewControllerWithConversation(const kits::IMConversationPtr &conversation) {
    // Null tells the caller that no page could be made; the opening method tests for it before
    // touching the navigation stack.
    if (!m_imKit || !conversation)
        return nullptr;
    // Feedback returns early with a page of another class, so the plugins, bubble hooks and
    // message menu set below do not apply to it.
    if (conversation->type() == kits::IMConversationType::Feedback) {
        auto *feedback = new kits::IMFeedbackViewController(m_imKit, conversation);
        feedback->setHidesBottomBarWhenPushed(true);
        return feedback;
    }
    kits::IMConversationViewController *page = nullptr;
    if (conversation->type() == kits::IMConversationType::Tribe)
        page = new SPTribeConversationViewController(m_imKit, conversation);
    else
        page = new kits::IMConversationViewController(m_imKit, conversation);
    // The default plugins go in before the extra one, and the input view's height is read after
    // both, in exampleAddInputViewPluginToConversationController.
    page->addDefaultPlugins();
    if (conversation->type() == kits::IMConversationType::P2P) {
        // The button's action keeps neither page nor kit alive. A tap does nothing once either is
        // gone or the page is outside a navigation controller. The person is copied now, so the
        // action needs no conversation later.
        QPointer<kits::IMConversationViewController> weakPage(page);
        std::weak_ptr<kits::IMKit> weakKit = m_imKit;
        const kits::IMPerson person = conversation->person();
        page->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage(
            resourceIcon(QStringLiteral("iconfont-yonghu")),
            [weakPage, weakKit, person] {
                auto kit = weakKit.lock();
                if (!weakPage || !kit || !weakPage->navigationController())
                    return;
                nav::pushPage(weakPage->navigationController(), nav::makePage(pages::ChatInfo, person, kit));
            },
            QStringLiteral("chatSettingsButton")));
    }
    exampleAddInputViewPluginToConversationController(page);
    exampleShowCustomEmotionWithConversationController(page);
    exampleShowCustomMessageWithConversationController(page);
    exampleSetMessageMenuToConversationController(page);
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

kits::IMConversationListViewController *SPKitFacade::exampleMakeConversationListControllerWithSelectItemBlock(
    std::function<void(const kits::IMConversationPtr &)> block) {
    // Without a kit the result is null, so callers must test it before use. The block is moved
    // into the list, not kept by the facade.
    if (!m_imKit)
        return nullptr;
    auto *list = new kits::IMConversationListViewController(m_imKit);
    list->setSelectItemBlock(std::move(block));
    return list;
}

void SPKitFacade::exampleAddInputViewPluginToConversationController(kits::IMConversationViewController *page) {
    kits::IMInputView *input = page ? page->messageInputView() : nullptr;
    if (!input)
        return;
    const kits::IMConversationPtr conversation = page->conversation();
    // The calling card needs one person's id, which a one-to-one conversation supplies; the other
    // types go without the plugin.
    if (conversation && conversation->type() == kits::IMConversationType::P2P) {
        auto peach = std::make_unique<SPInputViewPluginCallingCard>();
        peach->setPersonID(conversation->person().personId);
        input->addPlugin(std::move(peach));
    }
    // This is set on the class, so it is not limited to this page's input view. It comes before
    // preferredHeight so that the page receives a height taken after the plugin and the panel are
    // settled.
    kits::IMInputView::setMorePanelHeight(kMorePanelHeight);
    page->setInputViewHeight(input->preferredHeight());
}

void SPKitFacade::exampleShowCustomEmotionWithConversationController(kits::IMConversationViewController *) {
    // The kit's emoticon picker stays as the kit makes it.
}

void SPKitFacade::exampleShowCustomMessageWithConversationController(kits::IMConversationViewController *page) {
    if (!page)
        return;
    // The hooks form a chain: a message gives a view model, the model gives a bubble view, and the
    // last hook hands the view back unchanged. None captures the facade or the page, so they need
    // no lifetime guard.
    page->setBubbleViewModelHook([](const kits::IMMessagePtr &m) { return SPBubbleChoice::modelForMessage(m); });
    page->setBubbleViewHook([](kits::IMBubbleViewModel *model) { return SPBubbleChoice::viewForModel(model); });
    page->setPrepareForUseHook([](kits::IMBubbleView *view) { return view; });
}

void SPKitFacade::exampleSetMessageMenuToConversationController(kits::IMConversationViewController *page) {
    if (!page)
        return;
    // The hook is stored on the page itself, so a weak pointer avoids tying the page to its own
    // hook. The facade travels as a raw pointer together with a weak life token.
    QPointer<kits::IMConversationViewController> weakPage(page);
    page->setMessageMenuHook([this, weakPage, life = m_life.weak()](const kits::IMMessagePtr &m) {
        QList<kits::IMConversationViewController::MenuItem> items;
        // Only an image whose fullSizeType is 0 gets the save entry. A null message or another
        // kind of body yields an empty list.
        if (m && m->body.type == kits::IMBodyType::Image && m->body.fullSizeType == 0)
            items << kits::IMConversationViewController::MenuItem{QStringLiteral("保存"),
                                                                  [this, weakPage, life](const QVariantMap &info) {
                                                                      // The tap comes later than the building of the menu,
                                                                      // so both lifetimes are tested again here. The raw
                                                                      // facade pointer may be used only while the token
                                                                      // has not expired.
                                                                      if (!life.expired() && weakPage)
                                                                          saveImageOfMessage(info, weakPage);
                                                                  }};
        return items;
    });
}

void SPKitFacade::saveImageOfMessage(const QVariantMap &info, ui::ViewController *from) {
    // The page arrives as a plain view controller and is cast back to reach its conversation; null
    // or another kind of page ends the save.
    auto *page = qobject_cast<kits::IMConversationViewController *>(from);
    if (!m_imKit || !page || !page->conversation())
        return;
    // The message is looked up again from the id in the menu's info. A missing key becomes an
    // empty id, and a message that is no longer found, or is no image, stops the save.
    const kits::IMMessagePtr message =
        page->conversation()->messageWithId(info.value(QStringLiteral("messageId")).toString());
    if (!message || message->body.type != kits::IMBodyType::Image)
        return;
    m_imKit->conversationService().fetchFullImage(message, m_life.guard([this](const QByteArray &data) {
        const QImage image = QImage::fromData(data);
        // Bytes that cannot be decoded, empty ones included, give a null image; then no file is
        // written and no result notice is shown.
        if (image.isNull())
            return;
        // Creates missing parent folders too and is harmless when the folder exists. If it cannot
        // be made, the save below fails and reports that.
        QDir().mkpath(picturesFolder());
        // Milliseconds keep two saves within one second from sharing a name: at 14:07:09.042 the
        // name ends in "-140709-042.jpg".
        const QString name =
            QStringLiteral("云朵狸-%1.jpg")
                .arg(platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
        // The decoded picture is encoded again as JPEG at quality 92, whatever format the bytes
        // came in.
        const bool saved = image.save(QDir(picturesFolder()).filePath(name), "JPEG", 92);
        // A default error stands for success, because imageDidFinishSaving tells the outcomes
        // apart by whether the code is 0.
        imageDidFinishSaving(saved ? rx::Error{}
                                   : rx::Error{QStringLiteral("album"), 1, QStringLiteral("照片保存失败")});
    }));
}

void SPKitFacade::imageDidFinishSaving(const rx::Error &error) {
    SPUtil::sharedInstance().showNotificationInViewController(
        nullptr, QStringLiteral("图片保存结果"),
        error.code != 0 ? error.message : QStringLiteral("保存成功，照片已经保存至相册。"), 0);
}

// Utilities

void SPKitFacade::exampleAddOrUpdateCustomConversation() {
    if (!m_imKit)
        return;
    // Filled on the first call and kept for later ones. The list must hold at least four texts,
    // since the index below is taken modulo 4.
    if (m_customConversationTexts.isEmpty())
        m_customConversationTexts = {QStringLiteral("欢迎来到云朵狸，老乡们都在这里"), QStringLiteral("新的开始"),
                                     QStringLiteral("完美的APP"), QStringLiteral("请点击我")};
    kits::IMConversationPtr c = m_imKit->conversationService().customConversation(customConversationId());
    // One draw from 0 to 99 sets both values: 42 gives 42 unread and, as 42 % 4 is 2, the third
    // text.
    const int number = int(QRandomGenerator::global()->bounded(100));
    c->setUnreadCount(number);
    c->setLatestContent(m_customConversationTexts.at(number % 4));
    c->setLatestTime(platform::Clock::current().currentDateTime().toMSecsSinceEpoch());
    exampleMarkConversationOnTop(c, true);
}

void SPKitFacade::exampleMarkConversationOnTop(const kits::IMConversationPtr &conversation, bool onTop) {
    if (!conversation)
        return;
    // Success stays silent; only an error code other than 0 brings up a notice.
    conversation->markOnTop(onTop, m_life.guard([](const rx::Error &error) {
        if (error.code != 0)
            SPUtil::sharedInstance().showNotificationInViewController(nullptr, QStringLiteral("自定义消息置顶失败"),
                                                                      QString(), 2);
    }));
}

void SPKitFacade::exampleSendTransparentCommand(const QString &content, const kits::IMConversationPtr &conversation,
                                                kits::IMCompletion completion) {
    if (!conversation) {
        // A caller without a conversation still gets its answer, as an error handed over through
        // dispatchMain instead of a direct call from here.
        if (completion)
            platform::dispatchMain([completion] { completion(kits::imError(kits::kIMErrorNotStarted)); });
        return;
    }
    conversation->sendMessage(kits::IMMessageBody::makeCustom(content, SPCustomMessage::kBurnSummary, true),
                              kits::IMControl::pushTitle(QStringLiteral("请务必阅后即焚")), nullptr,
                              [completion](const rx::Error &e, const kits::IMMessagePtr &) {
                                  // Calling an empty std::function throws, so the completion is
                                  // tested first. It takes the error alone; the sent message is
                                  // dropped.
                                  if (completion)
                                      completion(e);
                              });
}

void SPKitFacade::exampleInsertLocalMessageBody(const kits::IMMessageBody &body,
                                                const kits::IMConversationPtr &conversation) {
    // Uses the ordinary send call, with local-only control parameters as the mark that sets the
    // message apart. messageLifeWillSend puts the same mark on its replacement notes.
    if (conversation)
        conversation->sendMessage(body, kits::IMControl::localOnly());
}

void SPKitFacade::opeConversationVC(ui::ViewController *, const kits::IMConversationPtr &conversation) {
    if (!m_imKit || !conversation || conversation->type() != kits::IMConversationType::P2P)
        return;
    // Made and let go: the profile page stands ready for a page that shows it.
    delete new SPContactProfileController(conversation->person(), m_imKit);
}
