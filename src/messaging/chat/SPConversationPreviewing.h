#pragma once

#include "kits/im/ui/IMConversationListViewController.h"

#include <QPointer>

namespace kits {
class IMConversationViewController;
}

// Previews of conversations on a firm press (a long press here) in a conversation list
// registered for them: the page without its input bar, and pinning or deleting it.
class SPConversationPreviewing : public kits::IMPreviewingDelegate {
public:
    explicit SPConversationPreviewing(kits::IMConversationListViewController *list) : m_list(list) {}

    ui::ViewController *previewingContextViewControllerForLocation(kits::IMPreviewingContext &context,
                                                                   const QPoint &location) override;
    void previewingContextCommitViewController(kits::IMPreviewingContext &context, ui::ViewController *page) override;

    // The actions under a preview of a conversation page: "置顶"/"取消置顶", "删除".
    static QList<kits::IMPreviewAction> previewActionItems(kits::IMConversationViewController *page);
    // Makes the list's previews offer those actions.
    static void install();

private:
    QPointer<kits::IMConversationListViewController> m_list;
};
