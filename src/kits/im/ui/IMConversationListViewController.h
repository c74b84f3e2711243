#pragma once

#include "kits/im/IMKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LifeToken.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <functional>
#include <memory>

namespace ui {
class TextField;
class View;
} // namespace ui

namespace kits {

class IMConversationListViewController;

// A preview shown by a long press on a row (the phone's force touch): the delegate
// gives the page to preview and opens it when the preview is pressed.
struct IMPreviewingContext {
    QRect sourceRect;
    QPointer<QWidget> sourceView;
};

class IMPreviewingDelegate {
public:
    virtual ~IMPreviewingDelegate() = default;
    virtual ui::ViewController *previewingContextViewControllerForLocation(IMPreviewingContext &context,
                                                                           const QPoint &location) = 0;
    virtual void previewingContextCommitViewController(IMPreviewingContext &context, ui::ViewController *page) = 0;
};

// An action under a preview.
struct IMPreviewAction {
    enum class Style { Default, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void()> handler;
};

// The kit's conversation list: avatar, name, latest content, time and unread count of
// each conversation, on top first and then the latest first.
class IMConversationListViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 66;
    // "Force touch" through a long press: available on every machine.
    static constexpr int kForceTouchAvailable = 2;

    explicit IMConversationListViewController(const std::shared_ptr<IMKit> &kit, QObject *parent = nullptr);
    ~IMConversationListViewController() override;

    void setSelectItemBlock(std::function<void(const IMConversationPtr &)> block) { m_select = std::move(block); }
    // Shown in the middle of the list while it is empty; the page owns it.
    void setViewForEmptyList(QWidget *view);
    QWidget *viewForEmptyList() const { return m_empty; }
    void setViewDidLoadBlock(std::function<void()> block) { m_didLoad = std::move(block); }
    void setPageTrackingTitle(const QString &title) { m_trackingTitle = title; }
    QString pageTrackingTitle() const { return m_trackingTitle; }
    int forceTouchCapability() const { return kForceTouchAvailable; }

    ui::TableView *tableView() const { return m_table; }
    ui::TextField *searchField() const;
    bool isSearchActive() const;
    // The rows shown now.
    QList<IMConversationPtr> shownConversations() const { return m_rows; }
    IMConversationPtr conversationAt(int row) const { return m_rows.value(row); }
    // The name a row shows for a conversation.
    QString titleFor(const IMConversationPtr &conversation);
    // The line under the name: the latest content, senders named as people know them.
    QString previewFor(const IMConversationPtr &conversation);
    void reload();

    void registerForPreviewing(IMPreviewingDelegate *delegate, QWidget *sourceView);
    bool isRegisteredForPreviewing() const { return m_previewing != nullptr; }
    // A long press at a point of the table: the preview, if the delegate gives a page.
    ui::ViewController *previewAt(const QPoint &location);
    ui::ViewController *previewedViewController() const { return m_previewed; }
    QStringList previewActionTitles() const;
    void runPreviewAction(const QString &title);
    // A press on the preview: the delegate opens the page.
    void commitPreview();
    void dismissPreview();
    // Actions under a preview come from here (the program installs it).
    static void setPreviewActionsProvider(std::function<QList<IMPreviewAction>(ui::ViewController *)> provider);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(ui::TableView *, int) override { return int(m_rows.size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;
    bool canEditRow(ui::TableView *, const ui::IndexPath &) override { return true; }
    void commitDelete(ui::TableView *, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutContent();
    QString description() const;

    std::weak_ptr<IMKit> m_kit;
    QPointer<ui::TableView> m_table;
    QPointer<QWidget> m_previewArea; // m_table, for the event filter
    QPointer<ui::TextField> m_search;
    QPointer<QWidget> m_empty;
    QList<IMConversationPtr> m_rows;
    std::function<void(const IMConversationPtr &)> m_select;
    std::function<void()> m_didLoad;
    QString m_trackingTitle;
    QHash<QString, QString> m_titles;
    QSet<QString> m_askedNames;
    IMPreviewingDelegate *m_previewing = nullptr;
    IMPreviewingContext m_context;
    QPointer<ui::ViewController> m_previewed;
    QPointer<ui::View> m_previewOverlay;
    QList<IMPreviewAction> m_previewActions;
    QPoint m_pressAt;
    platform::ScopedTimer m_pressTimer;
    platform::LifeToken m_life;
};

} // namespace kits
