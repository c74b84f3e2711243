#pragma once

#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "kits/map/LocationKit.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Swing.h"
#include "platform/ui/ViewController.h"
#include "shake/JQXShakeAdvViewController.h"
#include "shake/JQXShakeModels.h"
#include "shake/JQXShakePopupViews.h"
#include "shake/JQXShakeViewModel.h"

#include <QJsonValue>
#include <QPointer>

#include <functional>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// The shake page, page 0 of the shake tab. It locates the phone and tells the service
// where it is, shows the merchants' boxes of the area, and turns each
// "NOTIFICATION_SHAKE" that passes its gate into a signed "packet/getbox" for the
// chosen kind ("同城" type 1, "联盟" type 2). The answer opens the box-found, red-box
// or nothing-found pop-up; the top right holds the nearby offers and a pull menu.
class JQXShakeViewController : public ui::ViewController, public ShareBottomViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kLocateDelayMs = 1000;
    static constexpr qint64 kResultDelayMs = 2000;
    static constexpr qint64 kRedBoxDelayMs = 700;
    // A shake whose nonce and box have not both answered this long after it began ends
    // with the network tip; what arrives later is dropped.
    static constexpr qint64 kAttemptLimitMs = 12'000;

    explicit JQXShakeViewController(QObject *parent = nullptr);
    ~JQXShakeViewController() override;

    JQXShakeViewModel *viewModel() const { return m_viewModel; }
    // The page takes the view model; set before the view loads.
    void setViewModel(JQXShakeViewModel *viewModel);

    // Its own views.
    ui::Label *areaLabel() const { return m_areaLabel; }
    ui::ImageView *pinImageView() const { return m_pinImageView; }
    ui::ImageView *shakeImage() const { return m_shakeImage; }
    ui::Button *merchantButton() const { return m_merchantButton; }
    ui::Button *adButton() const { return m_adButton; }
    ui::Label *merchantLabel() const { return m_merchantLabel; }
    ui::Label *adLabel() const { return m_adLabel; }
    ui::Label *merchantNumLb() const { return m_merchantNumLb; }
    ui::View *blackBackView() const { return m_blackBackView; }
    PopupView *popView() const { return m_popView; }
    PopViewNo *popViewNo() const { return m_popViewNo; }
    JQXRedpaperView *redpaperView() const { return m_redpaperView; }
    JQXShakeAdvViewController *shakeVC() const { return m_shakeVC; }
    HMPopMenu *pullView() const { return m_pullView; }
    JQXShareBottomView *shareView() const { return m_shareView; }

    // Its state.
    qint64 areaID() const { return m_areaID; }
    bool isMerchant() const { return m_isMerchant; }
    bool isLocation() const { return m_isLocation; }
    bool isLocationTag() const { return m_isLocationTag; }
    bool isLocationResult() const { return m_isLocationResult; }
    bool isShare() const { return m_isShare; }
    QString packetId() const { return m_packetId; }
    qint64 boxNum() const { return m_boxNum; }

    // The badge text for a count: hidden (empty) at 0 or less, "99" from 99 on.
    static QString badgeText(qint64 count);
    // The city as the page stores and sends it: cut before a "市" or "地区" that is
    // not the first character.
    static QString cutCity(const QString &city);

    // Location and counts.
    void startLoaction();
    void getLoaction();
    void requestMerchantNum();
    void merchantShakeClick();
    void adShakeClick();
    // The number for a scrolling counter the page does not show: its padded text.
    QString changeAreaHongBaoNum(qint64 number);

    // Shaking.
    void startShake();
    void todoSomething();
    void addAnimations();
    void showBoxResult();
    void leaveBtnClick();
    void sureBtnClick();
    void showBlackBox(const QString &kind);
    void showNoYaozhong(const JQXShakeBoxInfoModel &answer);
    void shakebtnClick();
    void showLoginView();

    // The top right.
    void heartBtnClick();
    void showPullView();
    void friendButtonClick();
    void circleButtonClick();
    void setButtonClick();
    void startShare();
    void dismissBG();
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createBackView();
    void createInfoView();
    void registerNotification();
    void setAreaText(const QString &text);
    void locationArrived(const std::optional<kits::Location> &location,
                         const std::optional<kits::LocationReGeocode> &reGeocode,
                         const std::optional<kits::LocationError> &error);
    void locationAnswered();
    void boxInfoAnswered();
    void boxUnReadNumAnswered();
    void nonceArrived(const QJsonValue &nonce);
    // An attempt that ends without a pop-up: the tip, and the gate opens again.
    void endAttempt(const QString &tip = QString());
    // Runs a pop-up now, or once the page is back on screen.
    void whenOnScreen(std::function<void()> show);
    void showTip(const QString &text);
    QWidget *tabHostView();
    void showDim(bool shown);
    void presentReward(ui::Button *continueButton, const JQXShakeBoxInfoModel &answer);
    void dropShakeVC();
    QWidget *creatPullView();
    void pushPage(ui::ViewController *page, bool hidesBottomBar);

    QPointer<JQXShakeViewModel> m_viewModel;
    ui::Label *m_areaLabel = nullptr;
    ui::ImageView *m_pinImageView = nullptr;
    ui::ImageView *m_shakeImage = nullptr;
    ui::Button *m_merchantButton = nullptr;
    ui::Button *m_adButton = nullptr;
    ui::Label *m_merchantLabel = nullptr;
    ui::Label *m_adLabel = nullptr;
    ui::Label *m_merchantNumLb = nullptr;
    QPointer<ui::View> m_blackBackView;
    QPointer<PopupView> m_popView;
    QPointer<PopViewNo> m_popViewNo;
    QPointer<JQXRedpaperView> m_redpaperView;
    QPointer<JQXShakeAdvViewController> m_shakeVC;
    QPointer<HMPopMenu> m_pullView;
    QPointer<JQXShareBottomView> m_shareView;

    qint64 m_areaID = 0;
    bool m_isMerchant = true;
    bool m_isLocation = false;
    bool m_isLocationTag = true;
    bool m_isLocationResult = true;
    bool m_isShare = true;
    platform::ScopedTimer m_attemptLimit;
    QString m_packetId;
    qint64 m_boxNum = 0;
    QString m_areaNumberText;
    std::function<void()> m_pendingPopup;

    kits::LocationManager m_locationManager;
    ui::Swing m_swing;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
