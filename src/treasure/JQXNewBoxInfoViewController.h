#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/media/MusicPlayer.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/web/WebView.h"
#include "shake/JQXPeachOverlay.h"
#include "treasure/JQXBoxNavigator.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include <QList>
#include <QPointer>

#include <memory>

// One treasure box ("优惠活动"): the store row, the advert text folded to three lines,
// the advert pictures, the sign-up form with the merchant's phone and address, a tool
// bar (contact, collect, go there), the box's music with the sound toggle, and for a
// box just found by shaking (`status` "0") the claim of its peaches ten seconds after
// the detail arrived, while the page stays on screen.
class JQXNewBoxInfoViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kClaimWaitMs = 10'000;
    static constexpr int kToolbarHeight = 50;

    explicit JQXNewBoxInfoViewController(QObject *parent = nullptr);
    ~JQXNewBoxInfoViewController() override;

    // What the offer lists do with a chosen row: the box's page with `status` "1",
    // the tab bar hidden while it shows.
    static void openFromList(ui::ViewController *opener, const QString &packetId);

    QString packetId() const { return m_packetId; }
    void setPacketId(const QString &packetId) { m_packetId = packetId; }
    // "0" from a shake result, "1" from the offer lists.
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    JQXTreasureBoxInfoViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXTreasureBoxInfoViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    // Actions.
    void rightButtonClick() override;
    void showAllBtnClick();
    void submitBox();
    void goToUrl_h5();
    void phoneBtnClick();
    void collectViewClick();
    void locationClick();
    // 300 contact, 301 collect, 302 go there; nothing before the detail.
    void btnClick(int tag);
    // The spare confirmation of a call to the merchant.
    void callPhone();
    // The hidden web layer; nothing opens it.
    void openAge();
    void closeView();

    // The claim.
    void startWaitHongBao();
    void cancelWaitHongBao();
    void showLotteryView();
    void closeLotteryView();
    void getMoney();

    // What the page shows, for its tests.
    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::View *companyView() const { return m_companyView; }
    ui::ImageView *storeImageView() const { return m_storeImageView; }
    ui::Label *companyLabel() const { return m_companyLabel; }
    ui::View *contentView() const { return m_contentView; }
    ui::Label *detailLabel() const { return m_detailLabel; }
    ui::Button *showAllButton() const { return m_showAllButton; }
    ui::Label *showAllLabel() const { return m_showAllLabel; }
    const QList<QPointer<ui::ImageView>> &pictureViews() const { return m_pictureViews; }
    const QList<QPointer<ui::Label>> &captionLabels() const { return m_captionLabels; }
    ui::View *detailsRow() const { return m_detailsRow; }
    ui::View *formView() const { return m_formView; }
    ui::TextField *messgaeField() const { return m_messgaeField; }
    ui::TextField *phoneField() const { return m_phoneField; }
    ui::Button *submitBtn() const { return m_submitBtn; }
    ui::Label *mobileLabel() const { return m_mobileLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    ui::View *toolbarView() const { return m_toolbarView; }
    ui::Button *phoneButton() const { return m_phoneButton; }
    ui::View *collectView() const { return m_collectView; }
    ui::View *locationView() const { return m_locationView; }
    ui::WebView *webView() const { return m_webView; }
    media::MusicPlayer *player() const { return m_player.get(); }
    bool isTime() const { return m_isTime; }
    JQXPeachOverlay *peachOverlay() const { return m_peachView; }
    JQXBoxNavigator *navigator() const { return m_navigator; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configNavigationBar();
    void requestHttp();
    void createScrollView();
    void createCompanyInfoView();
    void createAdvInfo();
    void createAdvImages();
    void createActivityApply();
    void createToolBarView();
    void playMusic();
    // Places every block under the one before it; the fold toggle and the pictures'
    // loads change heights.
    void layoutContent();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    // A claim needs the box id and the detail's advert id; without them it says so.
    bool canClaim();
    bool hasDetail() const;
    const JQXBoxInfoModel &detail() const { return m_viewModel->dataModel(); }
    void showTip(const QString &text);
    void showNotice(const QString &message, const QStringList &buttons);
    void showHud();
    void hideHud();

    QString m_packetId;
    QString m_status;
    bool m_isTime = false;
    bool m_claimSent = false;

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_companyView;
    QPointer<ui::View> m_lineView;
    QPointer<ui::ImageView> m_storeImageView;
    QPointer<ui::Label> m_companyLabel;
    QPointer<ui::View> m_contentView;
    QPointer<ui::Label> m_detailLabel;
    QPointer<ui::Button> m_showAllButton;
    QPointer<ui::Label> m_showAllLabel;
    qreal m_detailHeight = 0;  // the label
    qreal m_contentHeight = 0; // the white box around it
    QList<QPointer<ui::ImageView>> m_pictureViews;
    QList<QPointer<ui::Label>> m_captionLabels;
    QList<qreal> m_pictureHeights;
    QList<qreal> m_captionHeights;
    QPointer<ui::View> m_applyTopLine;
    QPointer<ui::View> m_detailsRow;
    QPointer<ui::Label> m_introLabel;
    QPointer<ui::View> m_detailsLine;
    QPointer<ui::View> m_contactBand;
    QPointer<ui::View> m_formView;
    QPointer<ui::TextField> m_messgaeField;
    QPointer<ui::TextField> m_phoneField;
    QPointer<ui::Button> m_submitBtn;
    QPointer<ui::View> m_phoneRow;
    QPointer<ui::Label> m_mobileLabel;
    QPointer<ui::View> m_addressLine;
    QPointer<ui::View> m_addressRow;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::View> m_toolbarView;
    QPointer<ui::Button> m_phoneButton;
    QPointer<ui::View> m_collectView;
    QPointer<ui::View> m_locationView;
    QPointer<ui::WebView> m_webView;
    QPointer<JQXPeachOverlay> m_peachView;
    QPointer<JQXBoxNavigator> m_navigator;
    std::unique_ptr<media::MusicPlayer> m_player;

    ViewModelBinding<JQXTreasureBoxInfoViewModel> m_viewModel;
    platform::ScopedTimer m_claimTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
