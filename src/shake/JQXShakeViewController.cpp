#include "shake/JQXShakeViewController.h"

#include "core/Notifications.h"
#include "core/media/LZAudioTool.h"
#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/net/TextNumber.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Ownership.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXInviteShare.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shake/JQXPlayVoiceShakeModel.h"
#include "shake/JQXRequestCall.h"
#include "shake/JQXShakeClient.h"

#include <QJsonObject>

#include <cmath>

namespace {

// Shown when the nonce fails, when an attempt runs out of time and when the badge count is
// refused.
const QString kNonceTip = QStringLiteral("请检查您的网络");
// Stands for every box answer without a case of its own, and for a refused place that comes
// without a message.
const QString kNotStartedTip = QStringLiteral("活动未开始");
// The shake named a district other than the one last reported through "user/location".
constexpr int kPlaceNotHeldCode = 20001;
const QString kServicesOffTip = QStringLiteral("定位服务当前可能尚未打开，请在(设置>隐私>定位)中打开！");
// For an answer that reports success but carries no packet id, so there is no box to open.
const QString kNoBoxTip = QStringLiteral("宝箱信息有误，请再摇一次");
const QString kLocatingText = QStringLiteral("正在定位中");
const QString kLocateFailedText = QStringLiteral("定位失败");
const QString kGreen = QStringLiteral("#09ba07");
const QString kGrey = QStringLiteral("#b2b2b2");

// Only the exact text "on" turns sound on; any other stored value keeps the page silent.
bool soundOn() {
    return platform::UserDefaults::standard().stringForKey(QStringLiteral("Sound")) == QLatin1String("on");
}

// The image is drawn at 44 by 44 but the button gets no frame here, so the caller has to set one.
ui::Button *imageButton(QWidget *parent, const QString &name, const QString &image) {
    auto *button = new ui::Button(parent);
    button->setObjectName(name);
    button->setImage(QIcon(resourceImage(image)));
    button->setImageSize(QSize(44, 44));
    return button;
}

ui::Label *centredLabel(QWidget *parent, const QString &text, const QString &colour, qreal size) {
    auto *label = new ui::Label(text, parent);
    label->setTextColor(Design::hex(colour));
    label->setFont(ui::Font::systemFont(size));
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

JQXShakeViewController::JQXShakeViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("抢优惠"));
}

// Both views are children of the tab host view, not of this page, so Qt's parent ownership would
// leave them standing over the tabs.
JQXShakeViewController::~JQXShakeViewController() {
    // What the page put over the tabs goes with it.
    delete m_blackBackView.data();
    delete m_popViewNo.data();
}

// Call this before viewDidLoad. The signals are subscribed there, once, on the model held at that
// moment; a model set later would receive requests while its answers went unheard.
void JQXShakeViewController::setViewModel(JQXShakeViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

// Set-up and layout

void JQXShakeViewController::viewDidLoad() {
    m_isShare = true;
    m_isMerchant = true;
    m_isLocationResult = true;
    m_locationManager.setDesiredAccuracy(100);
    m_locationManager.setPausesLocationUpdatesAutomatically(false);
    view()->setObjectName(QStringLiteral("shakeView"));
    view()->setBackgroundColor(Design::hex("#37363b"));
    m_areaID = 0;
    // Makes the first appearance with a logged-in user locate the phone.
    m_isLocationTag = true;
    createBackView();
    createInfoView();
    registerNotification();
    changeAreaHongBaoNum(0);

    if (!m_viewModel)
        return;
    // Callbacks on this page hold it through a QPointer and test it first, because an answer,
    // timer or tap may come after the page is destroyed.
    QPointer<JQXShakeViewController> self(this);
    // The signal carries only a tag naming what changed; each handler then reads the matching
    // model from the view model. Tags other than these three just hide the loading view.
    m_bag << m_viewModel->updatedContentSignal().subscribe([self](const QVariant &tag) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        const QString name = tag.toString();
        qCDebug(lcUi) << "shake page:" << name;
        if (name == JQXShakeViewModel::kLocationTag)
            self->locationAnswered();
        else if (name == JQXShakeViewModel::kBoxInfoTag)
            self->boxInfoAnswered();
        else if (name == JQXShakeViewModel::kBoxUnReadNumTag)
            self->boxUnReadNumAnswered();
    });
    // The handler does not look at which request failed, so a failed location or count request
    // also ends a running shake and opens the gate.
    m_bag << m_viewModel->errorSignal().subscribe([self](const rx::Error &) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        self->endAttempt(Failure::kNetworkTip);
    });
}

// Builds the upper part of the page. The back view starts 20 above the page, so a y inside it is
// 20 greater than the same spot measured on the page; code that mixes the two has to convert.
void JQXShakeViewController::createBackView() {
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const qreal u = Design::unit();
    auto *back = new ui::View(view());
    back->setObjectName(QStringLiteral("shakeBackView"));
    back->setBackgroundColor(Design::hex("#37363b"));
    back->setFrame(QRectF(0, -20, w, h - 49 - 64));

    auto *menu = imageButton(back, QStringLiteral("menuButton"), QStringLiteral("shakeAdd"));
    menu->setFrame(QRectF(w - 15 - 44, 30, 44, 44));
    QPointer<JQXShakeViewController> self(this);
    menu->addAction([self] {
        if (self)
            self->showPullView();
    });
    auto *heart = imageButton(back, QStringLiteral("heartButton"), QStringLiteral("AD_heart"));
    heart->setFrame(QRectF(menu->frame().left() - 44, 30, 44, 44));
    heart->addAction([self] {
        if (self)
            self->heartBtnClick();
    });

    m_areaLabel = centredLabel(view(), QString(), QStringLiteral("#ffffff"), 18);
    m_areaLabel->setObjectName(QStringLiteral("areaLabel"));
    m_areaLabel->setFrame(QRectF(0, 60 * u, w, 35 * u));
    m_areaLabel->raise();

    m_pinImageView = new ui::ImageView(resourceImage(QStringLiteral("AD_dingwei")), view());
    m_pinImageView->setObjectName(QStringLiteral("pinImageView"));
    m_pinImageView->setProperty("tag", 1025);
    // Gives the pin its first frame. It comes after both the label and the pin exist, because
    // setAreaText moves one by the other.
    setAreaText(QString());

    const QPixmap picture = resourceImage(QStringLiteral("ADshake"));
    const QSizeF size = QSizeF(picture.deviceIndependentSize()) * u;
    m_shakeImage = new ui::ImageView(picture, back);
    m_shakeImage->setObjectName(QStringLiteral("shakeImageView"));
    // Centred on the page, its centre 50u above the page's centre (the back view
    // starts 20 above the page).
    const QPointF centre(w / 2, h / 2 - 50 * u + 20);
    m_shakeImage->setFrame(
        QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));

    auto *notice = new ui::Button(view());
    notice->setObjectName(QStringLiteral("noticeButton"));
    // The button belongs to the page and the picture to the back view, so 20 comes off the
    // picture's top to put both at the same height. It spans the full width, beside the picture
    // too.
    notice->setFrame(QRectF(0, m_shakeImage->frame().top() - 20, w, size.height()));
    notice->addAction([self] {
        if (self)
            self->shakebtnClick();
    });
}

// Builds the two mode buttons with their labels, and the count badge. The first mode is drawn as
// chosen, matching the m_isMerchant value set in viewDidLoad; change one and the other has to
// follow.
void JQXShakeViewController::createInfoView() {
    const qreal w = ui::Screen::width();
    const qreal u = Design::unit();
    // Taking 20 off turns the picture's bottom from back view into page coordinates; the buttons
    // then start 60 units below it.
    const qreal top = m_shakeImage->frame().bottom() - 20 + 60 * u;
    const qreal side = 35 * u;
    QPointer<JQXShakeViewController> self(this);

    m_merchantButton = new ui::Button(view());
    m_merchantButton->setObjectName(QStringLiteral("merchantButton"));
    m_merchantButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("tch-xz"))));
    m_merchantButton->setFrame(QRectF(w / 2 - 45 * u - side / 2, top, side, side));
    m_merchantButton->addAction([self] {
        if (self)
            self->merchantShakeClick();
    });
    m_merchantLabel = centredLabel(view(), QStringLiteral("同城"), kGreen, 16);
    m_merchantLabel->setObjectName(QStringLiteral("merchantLabel"));
    m_merchantLabel->setFrame(QRectF(m_merchantButton->frame().center().x() - 22.5 * u,
                                     m_merchantButton->frame().bottom() + 8 * u, 45 * u, 30 * u));

    m_adButton = new ui::Button(view());
    m_adButton->setObjectName(QStringLiteral("adButton"));
    m_adButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("sxtwxz"))));
    m_adButton->setFrame(QRectF(w / 2 + 45 * u - side / 2, top, side, side));
    m_adButton->addAction([self] {
        if (self)
            self->adShakeClick();
    });
    m_adLabel = centredLabel(view(), QStringLiteral("联盟"), kGrey, 16);
    m_adLabel->setObjectName(QStringLiteral("adLabel"));
    m_adLabel->setFrame(
        QRectF(m_adButton->frame().center().x() - 22.5 * u, m_adButton->frame().bottom() + 8 * u, 45 * u, 30 * u));

    m_merchantNumLb = centredLabel(view(), QString(), QStringLiteral("#ffffff"), 10);
    m_merchantNumLb->setObjectName(QStringLiteral("merchantNumLabel"));
    m_merchantNumLb->setBackgroundColor(Design::hex("#ed604f"));
    m_merchantNumLb->setCornerRadius(9 * u);
    const QRectF button = m_merchantButton->frame();
    // Centres the badge on the button's top right corner: it starts 9 units left of the right edge
    // and 9 above the top, and is 18 units wide and high. With the corner radius of 9 it is a
    // circle.
    m_merchantNumLb->setFrame(QRectF(button.right() + 9 * u - 18 * u, button.top() - 9 * u, 18 * u, 18 * u));
    // Stays hidden until requestMerchantNum gets a count above zero.
    m_merchantNumLb->hide();
}

// Shakes reach the page only as the kShake notification. kLocation asks for a new location, which
// getLoaction delays a little.
void JQXShakeViewController::registerNotification() {
    QPointer<JQXShakeViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    m_bag << center.addObserver(notifications::kShake, [self](const platform::Notification &) {
        if (self)
            self->startShake();
    });
    m_bag << center.addObserver(notifications::kLocation, [self](const platform::Notification &) {
        if (self)
            self->getLoaction();
    });
}

// Appearance

void JQXShakeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The flag is cleared only when the location is really started. A page that appears while
    // logged out keeps it, and so locates on the first appearance after login.
    if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin() && m_isLocationTag) {
        startLoaction();
        m_isLocationTag = false;
    }
    // Opens the gate at each appearance, so a shake whose result was left behind by changing pages
    // cannot block the next one.
    m_isShare = true;
}

void JQXShakeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // One dim view at a time, over the whole tab bar page.
    delete m_blackBackView.data();
    QWidget *host = tabHostView();
    m_blackBackView = new ui::View(host);
    m_blackBackView->setObjectName(QStringLiteral("blackBackView"));
    m_blackBackView->setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.3)));
    m_blackBackView->setGeometry(host->rect());
    m_blackBackView->hide();
    // Runs the pop-up that whenOnScreen put aside. This has to follow the making of the dim view,
    // which showNoYaozhong shows through showDim.
    if (m_pendingPopup) {
        auto show = std::move(m_pendingPopup);
        // A moved-from std::function has no specified content, so it is cleared explicitly;
        // otherwise the next appearance might show the same pop-up again.
        m_pendingPopup = nullptr;
        // viewWillAppear has just opened the gate; it is closed again because a result is about to
        // cover the page.
        m_isShare = false;
        show();
    }
}

void JQXShakeViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Leaving the page opens the gate. sureBtnClick and the rules link of the red box rely on
    // this, as they push a page without opening it themselves.
    m_isShare = true;
}

// The view that pop-ups and the dim view are laid over: the tab bar page's own view, so the tabs
// are covered too, or the top view when the page is not in a tab bar.
QWidget *JQXShakeViewController::tabHostView() {
    if (ui::TabBarController *tabs = tabBarController())
        return tabs->view();
    return JQXInviteShare::topView(this);
}

// Does nothing before the first viewDidAppear, when there is no dim view yet. Raising it puts it
// over its siblings, so a pop-up meant to lie on top must be raised afterwards.
void JQXShakeViewController::showDim(bool shown) {
    if (!m_blackBackView)
        return;
    m_blackBackView->setVisible(shown);
    if (shown)
        m_blackBackView->raise();
}

// Location and counts

// The label centres the place; the pin stays 10 points before its first character.
void JQXShakeViewController::setAreaText(const QString &text) {
    m_areaLabel->setText(text);
    // The width is rounded up, then halved around the label's centre. In a label 320 wide at x 0,
    // a text 100 wide starts at 110, so the pin, 18 wide, runs from 82 to 100.
    const qreal textWidth = std::ceil(m_areaLabel->sizeThatFits(QSizeF()).width());
    const qreal textLeft = (m_areaLabel->width() - textWidth) / 2 + m_areaLabel->frame().left();
    m_pinImageView->setFrame(QRectF(textLeft - 10 - 18, m_areaLabel->frame().center().y() - 10, 18, 20));
}

void JQXShakeViewController::startLoaction() {
    // Stays set until locationAnswered sees the place accepted. A shake in the meantime does not
    // ask for a box but locates again.
    m_isLocation = true;
    setAreaText(kLocatingText);
    QPointer<JQXShakeViewController> self(this);
    m_locationManager.requestLocationWithReGeocode(true, [self](const std::optional<kits::Location> &location,
                                                                const std::optional<kits::LocationReGeocode> &reGeocode,
                                                                const std::optional<kits::LocationError> &error) {
        if (self)
            self->locationArrived(location, reGeocode, error);
    });
}

void JQXShakeViewController::getLoaction() {
    QPointer<JQXShakeViewController> self(this);
    platform::Clock::current().after(kLocateDelayMs, [self] {
        if (self)
            self->startLoaction();
    });
}

void JQXShakeViewController::locationArrived(const std::optional<kits::Location> &location,
                                             const std::optional<kits::LocationReGeocode> &reGeocode,
                                             const std::optional<kits::LocationError> &error) {
    // Without a location there is no place to send: (0, 0) would put the phone at sea.
    if (!location || (error && error->code == kits::kLocationErrorLocateFailed)) {
        m_isLocationResult = false;
        setAreaText(kLocateFailedText);
        return;
    }
    m_isLocationResult = true;
    // %f writes six decimals, so 116.4 is sent as 116.400000.
    const QString longitude = QString::asprintf("%f", location->coordinate.longitude);
    const QString latitude = QString::asprintf("%f", location->coordinate.latitude);
    // Without a province nothing is sent or shown, and m_isLocation stays set, so the next shake
    // locates again.
    if (reGeocode && !reGeocode->province.isEmpty()) {
        const QString district = reGeocode->district;
        // When the city is empty the province takes its place: province 北京市 with no city gives 北京,
        // and with district 朝阳区 the label reads 北京朝阳区.
        const QString city = cutCity(reGeocode->city.isEmpty() ? reGeocode->province : reGeocode->city);
        // Stores and announces the city only when it differs from the stored one. It is stored
        // before the post, so an observer that reads the setting finds the new value.
        if (platform::UserDefaults::standard().stringForKey(QStringLiteral("city")) != city) {
            platform::UserDefaults::standard().setString(city, QStringLiteral("city"));
            platform::NotificationCenter::defaultCenter().post(notifications::kCityStored, city);
        }
        setAreaText(city + district);
        // A logged-out user sees the place, but it is not reported. m_isLocation then stays set,
        // and the first shake after login locates again.
        if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin() && m_viewModel) {
            m_viewModel->requestLocation(
                {{QStringLiteral("cityname"), city},
                 {QStringLiteral("county"), district},
                 {QStringLiteral("longitude"), longitude},
                 {QStringLiteral("latitude"), latitude},
                 {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
        }
    }
    m_locationManager.stopUpdatingLocation();
}

// Cuts a city name at its first 市 or, if it has none, at its first 地区: 北京市 becomes 北京 and 阿克苏地区
// becomes 阿克苏. A name with neither comes back unchanged.
QString JQXShakeViewController::cutCity(const QString &city) {
    for (const QString &mark : {QStringLiteral("市"), QStringLiteral("地区")}) {
        const qsizetype at = city.indexOf(mark);
        // A mark at the very start is not cut, since that would leave an empty name.
        if (at > 0)
            return city.left(at);
    }
    return city;
}

// Code 10000 is what lets shakes through to the box request. On any other code m_isLocation stays
// set, so the next shake reports the place afresh.
void JQXShakeViewController::locationAnswered() {
    const JQXProvinceModel &answer = m_viewModel->provinceModel();
    if (answer.code == 10000) {
        m_isLocation = false;
        requestMerchantNum();
    } else {
        showTip(answer.message);
    }
}

// Takes the region from the last location answer into m_areaID, then fetches the count for the
// badge. The signed box request and the box total reuse m_areaID, so this has to run after a place
// is accepted. It runs again after a found box to refresh the badge.
void JQXShakeViewController::requestMerchantNum() {
    m_areaID = json::leadingInteger(m_viewModel ? m_viewModel->provinceModel().region_id : QString());
    QPointer<JQXShakeViewController> self(this);
    JQXRequestCall::get(
        this, JQXShakeClient::url("packet/packetcount"),
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("regionId"), m_areaID}},
        [self](const QJsonValue &answer) {
            if (!self)
                return;
            if (!json::isSuccess(answer)) {
                self->showTip(kNonceTip);
                return;
            }
            const QString text = badgeText(json::leadingInteger(json::text(answer, u"resultCode.packetnum")));
            self->m_merchantNumLb->setText(text);
            // badgeText gives an empty text for no packets, and that hides the badge.
            self->m_merchantNumLb->setVisible(!text.isEmpty());
        },
        [] {});
}

// Keeps the badge to two digits: 0 or less gives an empty text, 7 gives 7, and both 100 and 250
// give 99.
QString JQXShakeViewController::badgeText(qint64 count) {
    if (count <= 0)
        return QString();
    return count >= 100 ? QStringLiteral("99") : QString::number(count);
}

// Chooses type 1 for the request, while adShakeClick chooses type 2. The choice is read in
// nonceArrived, not at the shake, so a tap while the nonce is awaited still changes the type sent.
void JQXShakeViewController::merchantShakeClick() {
    m_isMerchant = true;
    m_merchantButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("tch-xz"))));
    m_merchantLabel->setTextColor(Design::hex(kGreen));
    m_adButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("sxtwxz"))));
    m_adLabel->setTextColor(Design::hex(kGrey));
}

void JQXShakeViewController::adShakeClick() {
    m_isMerchant = false;
    m_merchantButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("tchwxz"))));
    m_merchantLabel->setTextColor(Design::hex(kGrey));
    m_adButton->setBackgroundImage(QIcon(resourceImage(QStringLiteral("sxtxz"))));
    m_adLabel->setTextColor(Design::hex(kGreen));
}

// Pads with zeros to five digits: 0 becomes 00000 and 42 becomes 00042, while 123456 is kept
// whole. The text is both stored and returned.
QString JQXShakeViewController::changeAreaHongBaoNum(qint64 number) {
    QString text = QString::number(number);
    if (text.size() <= 4)
        text = text.rightJustified(5, QLatin1Char('0'));
    m_areaNumberText = text;
    return text;
}

// Shaking

void JQXShakeViewController::startShake() {
    qCDebug(lcUi) << "shake page: shake";
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    // Reads the gate and closes it in one go. Shakes that arrive while it is closed are dropped,
    // not queued.
    const bool open = m_isShare;
    m_isShare = false;
    if (open)
        todoSomething();
}

// The common way out of an attempt that has no pop-up to show. Cancelling the limit also marks the
// attempt as over, so nonceArrived ignores a nonce still on its way. An empty tip ends it
// silently.
void JQXShakeViewController::endAttempt(const QString &tip) {
    m_attemptLimit.cancel();
    if (!tip.isEmpty())
        showTip(tip);
    m_isShare = true;
}

void JQXShakeViewController::todoSomething() {
    // The next appearance locates again, unless the outcome of this shake clears the flag first.
    m_isLocationTag = true;
    if (!kits::LocationManager::locationServicesEnabled()) {
        endAttempt(kServicesOffTip);
        return;
    }
    // No place has been accepted yet, so this shake is spent on locating, and the player has to
    // shake again once that is done.
    if (m_isLocation) {
        startLoaction();
        endAttempt();
        return;
    }
    // An earlier place may have been accepted while the newest location failed; the shake then
    // ends here without a tip.
    if (!m_isLocationResult) {
        endAttempt();
        return;
    }
    if (soundOn())
        JQXPlayVoiceShakeModel::initForPlayingSoundEffectWith(QStringLiteral("dance.mp3")).play();
    addAnimations();
    QPointer<JQXShakeViewController> self(this);
    // A slow network must not leave the shake hanging: it ends in a result or a tip.
    m_attemptLimit.after(kAttemptLimitMs, [self] {
        if (self) {
            JQXLoading::hideHUDAnimated(true, self->view());
            self->endAttempt(kNonceTip);
        }
    });
    // The limit is started before this request because nonceArrived drops a nonce that comes while
    // it is not running. Both failure handlers end the attempt with the same tip.
    JQXNonce{[self](const QJsonValue &nonce) {
                 if (self)
                     self->nonceArrived(nonce);
             },
             [self](const QString &) {
                 if (self)
                     self->endAttempt(kNonceTip);
             },
             [self] {
                 if (self)
                     self->endAttempt(kNonceTip);
             }}
        .request(this, JQXUserInfoManagerShared::sharedInstance().readAccountId());
}

void JQXShakeViewController::addAnimations() {
    m_swing.start(m_shakeImage, -45, 100, 3);
}

// Signs the token, region, type and nonce into one value, the only parameter sent for the box. The
// limit keeps running, so it covers the wait for the box as well as for the nonce.
void JQXShakeViewController::nonceArrived(const QJsonValue &nonce) {
    if (!m_attemptLimit.isActive())
        return; // the attempt ended meanwhile
    const std::optional<QString> sign = JQXSign::signedValue(QJsonObject{
        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
        {QStringLiteral("regionId"), m_areaID},
        {QStringLiteral("type"), m_isMerchant ? 1 : 2},
        {QStringLiteral("nonce"), nonce},
    });
    // Without a signature or a view model no answer can follow, so the attempt is ended here and
    // does not wait for the limit.
    if (!sign || !m_viewModel) {
        endAttempt(Failure::kNetworkTip);
        return;
    }
    m_viewModel->requestBoxInfo({{QStringLiteral("sign"), *sign}});
}

void JQXShakeViewController::boxInfoAnswered() {
    // Taken as a copy, since the delayed pop-up still uses this answer after the method has
    // returned.
    const JQXShakeBoxInfoModel answer = m_viewModel->boxInfoModel();
    if (!m_attemptLimit.isActive()) {
        // The attempt ended with its tip, but the service found a box for it and keeps
        // it as found: it is shown all the same, unless another shake is under way.
        if (answer.code != 10000 || answer.packetId.isEmpty() || !m_isShare)
            return;
        // Closes the gate as a live shake would; the pop-up's buttons or leaving the page open it
        // again.
        m_isShare = false;
    }
    // The answer is here, so the limit must not fire during the delay before the pop-up and show a
    // network tip. The gate stays closed meanwhile.
    m_attemptLimit.cancel();
    QPointer<JQXShakeViewController> self(this);
    // Waits, then leaves it to whenOnScreen whether the pop-up shows at once or on the page's
    // return.
    auto later = [self](qint64 ms, std::function<void()> show) {
        platform::Clock::current().after(ms, [self, show = std::move(show)] {
            if (self)
                self->whenOnScreen(show);
        });
    };
    switch (answer.code) {
    case 10000:
        // Comes before the packet id check, so the badge is refreshed even when the answer has no
        // usable box.
        requestMerchantNum();
        if (answer.packetId.isEmpty()) {
            endAttempt(kNoBoxTip);
            return;
        }
        m_packetId = answer.packetId;
        later(kResultDelayMs, [self] {
            if (self)
                self->showBoxResult();
        });
        break;
    // This case and the next skip the helper because showBlackBox has its own delay; they differ
    // only in the kind passed on.
    case 60000:
        showBlackBox(QStringLiteral("1"));
        break;
    case 30001:
        showBlackBox(QStringLiteral("2"));
        break;
    case 50000:
        later(kResultDelayMs, [self, answer] {
            if (self)
                self->showNoYaozhong(answer);
        });
        break;
    case kPlaceNotHeldCode:
        // The service holds another district than the one shown: it says so, and the
        // page locates again so that the next shake counts where the phone is.
        endAttempt(answer.message.isEmpty() ? kNotStartedTip : answer.message);
        startLoaction();
        break;
    // Any code not listed above ends the attempt with the same tip, whatever message came with it.
    default:
        endAttempt(kNotStartedTip);
        break;
    }
}

// A pop-up that falls due while the page is off screen waits for its return.
void JQXShakeViewController::whenOnScreen(std::function<void()> show) {
    if (isOnScreen() && appearance() == Appearance::Appeared) {
        show();
        return;
    }
    // There is one slot, so a later pop-up replaces one still waiting. viewDidAppear empties it.
    m_pendingPopup = std::move(show);
}

// Shows the found box with two choices, leave or view, and asks for the box total while the pop-up
// is up. The view choice opens the box in m_packetId, which boxInfoAnswered has to set first.
void JQXShakeViewController::showBoxResult() {
    if (soundOn())
        LZAudioTool::playMusic(QStringLiteral("result.mp3"));
    auto *popup = new PopupView;
    popup->setFrame(QRectF(ui::Screen::bounds()));
    popup->setParentVC(this);
    m_popView = popup;

    const QColor red = Design::hex("#ed604f");
    auto makeButton = [&](const QString &name, const QString &title) {
        auto *button = new ui::Button(title, popup);
        button->setObjectName(name);
        button->setBackgroundColor(Qt::white);
        button->setTitleColor(red);
        button->setCornerRadius(3);
        button->setFont(ui::Font::systemFont(17.5));
        return button;
    };
    QPointer<JQXShakeViewController> self(this);
    ui::Button *leave = makeButton(QStringLiteral("boxLeaveButton"), QStringLiteral("离 开"));
    leave->setFrame(QRectF((popup->width() - 140) / 2.0, popup->height() - 80 - 35, 140, 35));
    leave->addAction([self] {
        if (self)
            self->leaveBtnClick();
    });
    ui::Button *look = makeButton(QStringLiteral("boxViewButton"), QStringLiteral("查 看"));
    // Stacked upwards from the bottom with a gap of 20: in a pop-up 640 high the leave button
    // starts at 525, and this one at 470, ending at 505.
    look->setFrame(QRectF((popup->width() - 140) / 2.0, leave->frame().top() - 20 - 35, 140, 35));
    look->addAction([self] {
        if (self)
            self->sureBtnClick();
    });
    ui::PopupPresenter::present(this, popup, ui::PopupAnimation::Fade, [] { qCDebug(lcUi) << "box pop-up gone"; });

    if (m_viewModel)
        m_viewModel->requestGetBoxTotalNumber(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("regionId"), m_areaID}});
}

void JQXShakeViewController::leaveBtnClick() {
    if (m_popView)
        m_popView->dismissAction();
    m_isLocationTag = false;
    // Counts the new box locally; the next successful answer in boxUnReadNumAnswered overwrites
    // the count.
    ++m_boxNum;
    m_isShare = true;
}

// Like leaveBtnClick, but goes on to the box page. The gate is not opened here: the push takes
// this page off screen, and viewWillDisappear opens it.
void JQXShakeViewController::sureBtnClick() {
    if (m_popView)
        m_popView->dismissAction();
    m_isLocationTag = false;
    ++m_boxNum;
    if (ui::ViewController *box = nav::makePage(pages::NewBox, m_packetId))
        pushPage(box, true);
}

void JQXShakeViewController::boxUnReadNumAnswered() {
    const JQXBoxNumberModel &answer = m_viewModel->boxNumberModel1();
    if (answer.isSuccess())
        m_boxNum = json::leadingInteger(answer.count);
    else
        showTip(answer.message);
}

// Builds the red box at once but presents it only after a delay and with the page on screen. The
// view is held weakly until then, so if it has gone nothing is presented.
void JQXShakeViewController::showBlackBox(const QString &kind) {
    auto *red = new JQXRedpaperView;
    red->setFrame(QRectF(ui::Screen::bounds()));
    red->setIsM(kind);
    m_redpaperView = red;
    QPointer<JQXShakeViewController> self(this);
    QPointer<JQXRedpaperView> weakRed(red);
    red->setRuleClickBlock([self, weakRed] {
        if (!self)
            return;
        self->showDim(false);
        if (weakRed)
            weakRed->deleteLater();
        // Dismissed before the rules page is pushed, so the pop-up does not stay over it. The gate
        // opens as this page disappears.
        ui::PopupPresenter::dismiss(self);
        auto *rules = new JQXMyInfoHTML5ViewController;
        rules->setUrlString(platform::Settings::instance().communityHost() + QStringLiteral("public/getscore"));
        rules->setTitleString(QStringLiteral("等级规则"));
        self->pushPage(rules, true);
    });
    red->setFuelClickBlock([self, weakRed] {
        if (!self)
            return;
        self->m_isShare = true;
        self->showDim(false);
        ui::PopupPresenter::dismiss(self);
        // This block belongs to the view it removes, so deletion waits for the event loop; a
        // direct delete would destroy the closure while it runs.
        if (weakRed)
            weakRed->deleteLater();
    });
    platform::Clock::current().after(kRedBoxDelayMs, [self, weakRed] {
        if (!self)
            return;
        self->whenOnScreen([self, weakRed] {
            if (self && weakRed)
                ui::PopupPresenter::present(self, weakRed, ui::PopupAnimation::Fade,
                                            [] { qCDebug(lcUi) << "red box gone"; });
        });
    });
}

// Lets go of the reward page held so far and hides the dim view. The member is cleared first, so
// nothing can reach the old page through it while its deletion is pending.
void JQXShakeViewController::dropShakeVC() {
    if (!m_shakeVC)
        return;
    showDim(false);
    JQXShakeAdvViewController *old = m_shakeVC;
    m_shakeVC = nullptr;
    // One that is on screen goes with its dismissal; one never shown goes now.
    if (!old->presentingViewController())
        old->deleteLater();
}

void JQXShakeViewController::showNoYaozhong(const JQXShakeBoxInfoModel &answer) {
    m_isLocationTag = false;
    changeAreaHongBaoNum(0);
    // Has to come before showDim(true) below, since dropping an old reward page hides the dim
    // view.
    dropShakeVC();
    // This page serves as the pop-up's parent controller and is not presented itself. If the
    // player continues, presentReward drops it and builds another from the same answer.
    m_shakeVC = new JQXShakeAdvViewController(answer.url, answer.isOk, answer.flag, this);
    m_shakeVC->setViewModel(new JQXShakeAdvViewModel);

    auto *popup = new PopViewNo(tabHostView());
    popup->setFrame(QRectF(ui::Screen::bounds()));
    popup->setParentVC(m_shakeVC);
    showDim(true);
    popup->show();
    // Raised after the dim view, which showDim has just put on top; otherwise the dimming would
    // cover the pop-up.
    popup->raise();
    m_popViewNo = popup;

    QPointer<JQXShakeViewController> self(this);
    QPointer<PopViewNo> weakPopup(popup);
    // Leaving opens the gate at once. Continuing keeps it closed until the reward page's click
    // block runs or this page disappears.
    popup->setClickLeaveBlock([self, weakPopup](ui::Button *) {
        qCDebug(lcUi) << "离开";
        if (!self)
            return;
        self->m_isShare = true;
        if (weakPopup) {
            weakPopup->dismissAction();
            weakPopup->deleteLater();
        }
        self->showDim(false);
    });
    popup->setClickContinueBlock([self, answer](ui::Button *button) {
        if (self)
            self->presentReward(button, answer);
    });
}

void JQXShakeViewController::presentReward(ui::Button *continueButton, const JQXShakeBoxInfoModel &answer) {
    // Disabled at once, so a second tap cannot build and present a second reward page.
    continueButton->setEnabled(false);
    continueButton->setAlpha(0.4);
    if (ui::Window *window = ui::Window::keyWindow())
        JQXLoading::showActivityViewFromHUDTitle(QString(), window);
    dropShakeVC();
    auto *reward = new JQXShakeAdvViewController(answer.url, answer.isOk, answer.flag);
    m_shakeVC = reward;
    QPointer<JQXShakeViewController> self(this);
    // The block keeps this pop-up itself, not the member, so it closes the right one even if
    // m_popViewNo has moved on to another.
    QPointer<PopViewNo> popup = m_popViewNo;
    reward->setClickBlock([self, popup] {
        if (self)
            self->m_isShare = true;
        if (popup) {
            popup->dismissAction();
            popup->deleteLater();
        }
    });
    reward->setViewModel(new JQXShakeAdvViewModel);
    reward->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverCurrentContext);
    // The tab bar controller presents, so the reward covers the tabs as well; without one the page
    // presents it itself.
    ui::ViewController *presenter = tabBarController();
    if (!presenter)
        presenter = this;
    presenter->presentViewController(reward, false);
}

// A tap on the picture does not start a shake. It shows a statement that the game is promotional
// and that taking part is voluntary.
void JQXShakeViewController::shakebtnClick() {
    auto *alert = new ui::AlertController(QStringLiteral("郑重声明"),
                                          QStringLiteral("zod是具有商业推广属性的互动游戏，实行有偿阅读模式，"
                                                         "仅限碎片时间娱乐消遣之用，请用户自由选择参与。"));
    alert->addAction(QStringLiteral("确定"));
    alert->present(this);
}

void JQXShakeViewController::showLoginView() {
    presentLoginGate(this);
}

// An empty text shows nothing, so messages from the service can be passed in without a check.
void JQXShakeViewController::showTip(const QString &text) {
    if (!text.isEmpty())
        JQXLoading::JQXToolTipInWindow(text, view());
}

// Takes over the page it is given: the navigation controller receives it, or it is deleted when
// there is none. Callers must not use the pointer afterwards.
void JQXShakeViewController::pushPage(ui::ViewController *page, bool hidesBottomBar) {
    page->setHidesBottomBarWhenPushed(hidesBottomBar);
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

// The top right

void JQXShakeViewController::heartBtnClick() {
    if (ui::ViewController *list = nav::makePage(pages::TreasureList))
        pushPage(list, false);
}

// Builds a new menu for each tap. The rectangle repeats the one in creatPullView, and the two have
// to stay equal for the content to fit.
void JQXShakeViewController::showPullView() {
    const qreal w = ui::Screen::width();
    m_pullView = new HMPopMenu(creatPullView());
    m_pullView->setObjectName(QStringLiteral("pullMenu"));
    m_pullView->showInRect(QRectF(w / 2 + 5, 40, w / 2 - 10, w / 2 - 10));
    m_pullView->setBackground(QPixmap());
    m_pullView->moveToView(view());
}

// Lays out three rows of icon and label. On a screen 320 wide the menu is 150 by 150 and a row is
// 30 high, so the rows fill the top 90. With a unit of 1 the icon is 20 wide and the label runs
// from 40 to 140.
QWidget *JQXShakeViewController::creatPullView() {
    const qreal w = ui::Screen::width();
    const qreal u = Design::unit();
    const QRectF rect(w / 2 + 5, 40, w / 2 - 10, w / 2 - 10);
    auto *menu = new ui::View;
    menu->setObjectName(QStringLiteral("pullMenuView"));
    menu->setBackgroundColor(Qt::white);
    menu->setCornerRadius(10);
    menu->resize(int(rect.width()), int(rect.height()));
    const qreal row = (rect.height() - 60) / 3;
    struct Entry {
        const char *icon;
        const char *title;
        const char *name;
        void (JQXShakeViewController::*action)();
    };
    const Entry entries[] = {
        {"Communtil_share", "邀请朋友", "inviteLabel", &JQXShakeViewController::friendButtonClick},
        {"Communtil_findFriend", "添加老乡", "addFellowLabel", &JQXShakeViewController::circleButtonClick},
        {"Communtil_set", "设置", "settingLabel", &JQXShakeViewController::setButtonClick},
    };
    QPointer<JQXShakeViewController> self(this);
    // A further entry needs this bound and the divisor in the row height changed along with the
    // table.
    for (int i = 0; i < 3; ++i) {
        const qreal top = i * row;
        const qreal side = row - 10 * u;
        auto *icon = new ui::ImageView(resourceImage(QString::fromLatin1(entries[i].icon)), menu);
        icon->setFrame(QRectF(10, top + 10 * u, side, side));
        auto *label = new ui::Label(QString::fromUtf8(entries[i].title), menu);
        label->setObjectName(QString::fromLatin1(entries[i].name));
        label->setFont(ui::Font::systemFont(16));
        label->setFrame(QRectF(icon->frame().right() + 10, top, rect.width() - side - 30, row));
        // Copied out because the table is local and gone by the time the label is tapped.
        const auto action = entries[i].action;
        label->setTapAction([self, action] {
            // QPointer has no ->* operator, so the member function is called through the raw
            // pointer, just after the test above.
            if (self)
                (self.data()->*action)();
        });
        // A line goes at the top of each row but the first, so lines appear only between rows.
        if (i > 0) {
            auto *line = new ui::View(menu);
            line->setBackgroundColor(Design::hex("#d8d8d8"));
            line->setFrame(QRectF(0, top, rect.width(), 1));
        }
    }
    return menu;
}

void JQXShakeViewController::friendButtonClick() {
    if (m_pullView)
        m_pullView->dismiss();
    startShare();
}

void JQXShakeViewController::circleButtonClick() {
    if (ui::ViewController *search = nav::makePage(pages::SearchContact, pages::SearchContactArgs{}))
        pushPage(search, false);
    if (m_pullView)
        m_pullView->dismiss();
}

void JQXShakeViewController::setButtonClick() {
    if (m_pullView)
        m_pullView->dismiss();
    if (ui::ViewController *settings =
            nav::makePage(pages::Settings, pages::SettingsArgs{.from = pages::SettingsArgs::From::Shake}))
        pushPage(settings, false);
}

// Sharing needs a login; without one the login page comes up and no sheet is made. The sheet is
// kept in m_shareView for dismissBG and sendShareBtnWithView.
void JQXShakeViewController::startShare() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    m_shareView = JQXInviteShare::showSheet(this, this);
}

void JQXShakeViewController::dismissBG() {
    if (m_shareView)
        m_shareView->deleteLater();
}

// Uses the sheet kept in m_shareView and ignores the view passed in; only the index of the chosen
// button matters.
void JQXShakeViewController::sendShareBtnWithView(JQXShareBottomView *, int index) {
    JQXInviteShare::share(this, m_shareView, index);
}
