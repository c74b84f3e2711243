/*
 * Shows two rows that each send one POST to the community host. The lift row first checks the
 * state given through setSayState and asks for confirmation; the unlock row sends straight away.
 * Both go through send, which disables the rows, and either answer callback, getDataAndUrl or
 * getDataError, enables them again and shows a tip.
 */
#include "me/JQXAccountIDViewController.h"

#include "core/net/Failure.h"
#include "core/net/TextNumber.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/views/JQXRowsView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

#include <QJsonObject>

JQXAccountIDViewController::JQXAccountIDViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXAccountIDViewController::~JQXAccountIDViewController() {
    // The request keeps this page as its delegate, so it is cancelled before the page goes.
    if (m_request)
        m_request->cancel();
}

void JQXAccountIDViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXAccountIDViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    Makers::configBackBar(this, QStringLiteral("账号"), ui::Font::systemFont(20));
    createSubViews();
}

void JQXAccountIDViewController::createSubViews() {
    const qreal w = ui::Screen::width();
    m_liftRow = Makers::makeRow(view(), 0, QStringLiteral("myAccountjyjy"), QStringLiteral("禁言解禁"),
                                QRectF(0, Design::kFirstRowTop, w, 55), QStringLiteral("liftBanRowView"), true);
    m_unlockRow = Makers::makeRow(view(), 0, QStringLiteral("myAccountzhjf"), QStringLiteral("账号解封"),
                                  QRectF(0, Design::kFirstRowTop + 55, w, 55), QStringLiteral("unlockRowView"), true);
    // The click handlers hold a guarded pointer: it turns null when the page is destroyed, and a
    // late click then does nothing.
    QPointer<JQXAccountIDViewController> self(this);
    m_liftRow->setViewClick([self](QObject *) {
        if (self)
            self->liftBan();
    });
    m_unlockRow->setViewClick([self](QObject *) {
        if (self)
            self->requestJieFeng();
    });
}

// A state that reads as 1 ends here with a tip; otherwise the request goes out from the confirming
// action, because lifting the ban costs 200 家乡豆.
void JQXAccountIDViewController::liftBan() {
    // Read as the service's clients read a number: " 1" and "1.0" are 1 as well.
    if (json::leadingInteger(m_sayState) == 1) {
        JQXLoading::JQXToolTipInWindow(kNotBanned, view());
        return;
    }
    auto *alert = new ui::AlertController(Feedback::kAlertTitle, kConfirm);
    alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXAccountIDViewController> self(this);
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->requestJieJin();
    });
    alert->present(this);
}

void JQXAccountIDViewController::setBusy(bool busy) {
    // One request at a time: a second tap could charge twice.
    m_liftRow->setEnabled(!busy);
    m_unlockRow->setEnabled(!busy);
}

// The lift row's enabled flag doubles as the busy flag, since setBusy switches both rows together;
// a call during a request returns without sending. The rows must exist by now, so viewDidLoad has
// to have run.
void JQXAccountIDViewController::send(const QString &path) {
    if (!m_liftRow->isEnabled())
        return;
    setBusy(true);
    m_request = APIRequset::initWithUrl(platform::Settings::instance().communityHost() + path);
    m_request->setDelegate(this);
    m_request->APIPOSTRequsetWithParameters(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("type"), 1},
         {QStringLiteral("source"), QStringLiteral("ios")}});
}

void JQXAccountIDViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    setBusy(false);
    // An answer that is no object, or has no message, yields an empty text here rather than an
    // error.
    JQXLoading::JQXToolTipInWindow(data.toObject().value(QStringLiteral("message")).toString(), view());
}

void JQXAccountIDViewController::getDataError() {
    setBusy(false);
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}
