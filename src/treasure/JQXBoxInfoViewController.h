/*
 * Declares a page that is its own table's data source and delegate, and that keeps the claim's
 * progress in two flags and a timer. A caller sets the packet id, the status and the view model,
 * then shows the page; loading and appearing start the requests and the wait. The views belong to
 * the widget tree and are only watched from here, while the player, timers and bindings belong to
 * the page.
 */
#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/media/MusicPlayer.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "treasure/JQXBoxInfoViews.h"
#include "treasure/JQXBoxNavigator.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QStringList>

#include <memory>

// The older page of one box ("我的宝盒"): the header view over a table of the sign-up
// form and a "更多详情" row, a red tool bar (contact, collect, go there), the box's
// music and, for a box still to be claimed (`status` 0), the signed claim ten seconds
// after it comes on screen, once, shown as a gold "+N.NN". Nothing opens it yet.
class JQXBoxInfoViewController : public JQXBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT
public:
    // Counted from the page's appearance, not from the detail's arrival.
    static constexpr qint64 kClaimWaitMs = 10'000;

    explicit JQXBoxInfoViewController(QObject *parent = nullptr);
    ~JQXBoxInfoViewController() override;

    QString packetId() const { return m_packetId; }
    void setPacketId(const QString &packetId) { m_packetId = packetId; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    JQXTreasureBoxInfoViewModel *viewModel() const { return m_viewModel.get(); }
    // Needed before the view loads, because loading sends the first request through it.
    void setViewModel(JQXTreasureBoxInfoViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    void rightButtonClick() override;
    // 300 contact, 301 collect, 302 go there; nothing before the detail.
    void btnClick(int tag);
    // Does nothing after a claim has been sent; otherwise getMoney runs when the wait ends.
    void startWaitHongBao();
    // Also forgets a claim that was due but still waiting for the detail.
    void cancelWaitHongBao();
    // Sends at once when the detail is there, otherwise leaves the claim due.
    void getMoney();

    ui::TableView *tableView() const { return m_tableView; }
    JQXBoxInfoHeaderView *headerView() const { return m_headerView; }
    const QStringList &secondArr() const { return m_secondArr; }
    ui::View *toolbarView() const { return m_toolbarView; }
    ui::View *recieveView() const { return m_recieveView; }
    ui::Label *moneyLabel() const { return m_moneyLabel; }
    media::MusicPlayer *player() const { return m_player.get(); }
    JQXBoxNavigator *navigator() const { return m_navigator; }

    // Section 0 is the sign-up form, section 1 the link row, which may be absent.
    int numberOfSections(ui::TableView *) override { return 2; }
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *, int) override { return 10; }
    qreal heightForFooter(ui::TableView *, int) override { return 0.1; }
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void http();
    void configNavigationBar();
    void createToolBarView();
    void createTableView();
    void createGetMoneyView();
    void playMusic();
    void signUp(const QString &name, const QString &phone);
    void showReceive();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    // True only for a mapped, successful detail; the guard for whatever reads its fields.
    bool hasDetail() const;
    void showTip(const QString &text);

    QString m_packetId;
    QString m_status;
    // Titles of section 1: empty, or one entry when the detail has a usable link.
    QStringList m_secondArr;
    // The wait ended before the detail came; contentUpdated then sends the claim.
    bool m_claimDue = false;
    // Set once and not cleared, which limits the page to one claim.
    bool m_claimSent = false;
    // These pointers turn null when Qt deletes the views with their parents, so late callbacks can
    // test them.
    QPointer<ui::TableView> m_tableView;
    QPointer<JQXBoxInfoHeaderView> m_headerView;
    QPointer<ui::View> m_toolbarView;
    QPointer<ui::View> m_recieveView;
    QPointer<ui::Label> m_moneyLabel;
    QPointer<QGraphicsOpacityEffect> m_recieveAlpha;
    QPointer<JQXBoxNavigator> m_navigator;
    // Empty until there is music to play, and again after the page disappears.
    std::unique_ptr<media::MusicPlayer> m_player;

    ViewModelBinding<JQXTreasureBoxInfoViewModel> m_viewModel;
    // Members are destroyed from the last up, so the timers and the fade end before the player and
    // the pointers their callbacks use.
    platform::ScopedTimer m_claimTimer;
    platform::ScopedTimer m_fadeTimer;
    // One animation for both directions; the fade-in is over before the fade-out starts it again.
    ui::Animation m_fade;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
