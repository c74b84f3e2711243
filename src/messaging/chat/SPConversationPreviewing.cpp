/*
 * Turns a press on a list row into a preview page, and a committed preview into a pushed page. The
 * first step hides the input bar and the second brings it back, so the same page object serves
 * both. The actions under a preview are built separately, through the provider that install hands
 * to the list class, and work on the conversation rather than on the page.
 */
#include "messaging/chat/SPConversationPreviewing.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"

ui::ViewController *
SPConversationPreviewing::previewingContextViewControllerForLocation(kits::IMPreviewingContext &context,
                                                                     const QPoint &location) {
    if (!m_list || m_list->isSearchActive() || !m_list->tableView())
        return nullptr;
    const auto path = m_list->tableView()->indexPathForRowAtPoint(location);
    // The row needs a live cell, because its frame becomes the source rectangle below.
    if (!path || !m_list->tableView()->cellForRow(*path))
        return nullptr;
    const kits::IMConversationPtr conversation = m_list->conversationAt(path->row);
    // Other conversation types get no preview, and a null result tells the caller so.
    if (!conversation || (conversation->type() != kits::IMConversationType::P2P &&
                          conversation->type() != kits::IMConversationType::Tribe))
        return nullptr;
    context.sourceRect = m_list->tableView()->cellForRow(*path)->geometry();
    auto *page = qobject_cast<kits::IMConversationViewController *>(
        SPKitFacade::sharedInstance().exampleMakeConversationViewControllerWithConversation(conversation));
    if (page)
        page->setInputViewHidden(true, false);
    return page;
}

void SPConversationPreviewing::previewingContextCommitViewController(kits::IMPreviewingContext &,
                                                                     ui::ViewController *page) {
    if (auto *chat = qobject_cast<kits::IMConversationViewController *>(page))
        chat->setInputViewHidden(false, true);
    // The page is either handed to the navigation controller or deleted here; without the delete
    // it would leak when the list has gone.
    if (m_list && m_list->navigationController())
        m_list->navigationController()->pushViewController(page, true);
    else
        delete page;
}

QList<kits::IMPreviewAction> SPConversationPreviewing::previewActionItems(kits::IMConversationViewController *page) {
    QList<kits::IMPreviewAction> actions;
    if (!page || !page->conversation())
        return actions;
    // Held weakly, so a waiting action does not keep the conversation alive; if it has gone,
    // pinning does nothing.
    std::weak_ptr<kits::IMConversation> conversation = page->conversation();
    // A time of 0 means not pinned. The state is read once, so title and effect agree even if it
    // changes before the tap.
    const bool onTop = page->conversation()->onTopTime() >= 1;
    actions << kits::IMPreviewAction{onTop ? QStringLiteral("取消置顶") : QStringLiteral("置顶"),
                                     kits::IMPreviewAction::Style::Default, [conversation, onTop] {
                                         if (auto c = conversation.lock())
                                             c->markOnTop(!onTop);
                                     }};
    // Copied by value, so deleting works without the page or the conversation object.
    const QString id = page->conversationId();
    actions << kits::IMPreviewAction{QStringLiteral("删除"), kits::IMPreviewAction::Style::Destructive, [id] {
                                         if (kits::IMKit *kit = SPKitFacade::sharedInstance().imKit())
                                             kit->conversationService().removeConversation(id);
                                     }};
    return actions;
}

void SPConversationPreviewing::install() {
    // The cast gives null for other kinds of page, which then get an empty list.
    kits::IMConversationListViewController::setPreviewActionsProvider([](ui::ViewController *page) {
        return previewActionItems(qobject_cast<kits::IMConversationViewController *>(page));
    });
}
