#include "messaging/standalone/SPLoginController.h"

#include "core/ui/kit/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/standalone/SPTabBarViewController.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QRandomGenerator>

namespace {
const QString kLastUserID = QStringLiteral("lastUserID");
const QString kLastPassword = QStringLiteral("lastPassword");
const QString kKeychainService = QStringLiteral("SPLoginController");
} // namespace

SPLoginController::SPLoginController(QObject *parent) : ui::ViewController(parent) {}

SPLoginController::~SPLoginController() {
    SPUtil::sharedInstance().setWaitingIndicatorShown(false, description());
}

QString SPLoginController::description() const {
    return QStringLiteral("<SPLoginController: 0x%1>").arg(quintptr(this), 0, 16);
}

QString SPLoginController::lastUserID() {
    return platform::UserDefaults::standard().stringForKey(kLastUserID);
}

void SPLoginController::setLastUserID(const QString &id) {
    platform::UserDefaults::standard().setString(id, kLastUserID);
}

QString SPLoginController::lastPassword() {
    if (const auto stored = platform::Keychain::instance().load(kKeychainService, kLastPassword))
        return QString::fromUtf8(*stored);
    // An earlier build kept it in the clear: it moves to the keychain.
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (!defaults.contains(kLastPassword))
        return QString();
    const QString old = defaults.stringForKey(kLastPassword);
    setLastPassword(old);
    defaults.removeObjectForKey(kLastPassword);
    return old;
}

void SPLoginController::setLastPassword(const QString &password) {
    platform::Keychain::instance().save(kKeychainService, kLastPassword, password.toUtf8());
}

void SPLoginController::getLastUserID(QString *userID, QString *password) {
    if (userID)
        *userID = lastUserID();
    if (password)
        *password = lastPassword();
}

void SPLoginController::_getVisitorUserID(QString *userID, QString *password) {
    if (userID)
        *userID = QStringLiteral("visitor%1").arg(QRandomGenerator::global()->bounded(1, 1001));
    if (password)
        *password = platform::Settings::instance().value(QStringLiteral("messaging/guestPassword"));
}

void SPLoginController::viewDidLoad() {
    setTitle(QStringLiteral("Login"));
    view()->setBackgroundColor(Qt::white);
    QPointer<SPLoginController> self(this);
    view()->setTapAction([self] {
        if (self)
            self->actionBackground();
    });
    m_operator = new ui::View(view());
    m_operator->setObjectName(QStringLiteral("viewOperator"));
    m_operator->setFrame(QRectF(20, 80, ui::Screen::width() - 40, 220));
    m_input = new ui::View(m_operator);
    m_input->setObjectName(QStringLiteral("viewInput"));
    m_input->setBorder(1, QColor(0x00, 0xb4, 0xff));
    m_input->setCornerRadius(5);
    m_input->setFrame(QRectF(0, 0, m_operator->width(), 88));
    m_id = new ui::TextField(m_input);
    m_id->setObjectName(QStringLiteral("userIdTextField"));
    m_id->setPlaceholder(QStringLiteral("帐号"));
    m_id->setFrame(QRectF(10, 2, m_input->width() - 20, 40));
    m_password = new ui::TextField(m_input);
    m_password->setObjectName(QStringLiteral("passwordTextField"));
    m_password->setPlaceholder(QStringLiteral("密码"));
    m_password->setSecureTextEntry(true);
    m_password->setFrame(QRectF(10, 46, m_input->width() - 20, 40));
    m_login = new ui::Button(QStringLiteral("登录"), m_operator);
    m_login->setObjectName(QStringLiteral("loginButton"));
    m_login->setBackgroundColor(QColor(0x00, 0xb4, 0xff));
    m_login->setTitleColor(Qt::white);
    m_login->setCornerRadius(5);
    m_login->setFrame(QRectF(0, 104, m_operator->width(), 44));
    m_login->addAction([self] {
        if (self)
            self->actionLogin();
    });
    m_feedback = new ui::Button(QStringLiteral("反馈"), m_operator);
    m_feedback->setObjectName(QStringLiteral("feedbackButton"));
    m_feedback->setCornerRadius(5);
    m_feedback->setBorder(1, QColor(0x00, 0xb4, 0xff));
    m_feedback->setFrame(QRectF(0, 160, m_operator->width(), 44));
    m_feedback->addAction([self] {
        if (self)
            self->actionOpenFeedback();
    });
    QString id, password;
    if (!lastUserID().isEmpty())
        getLastUserID(&id, &password);
    else
        _getVisitorUserID(&id, &password);
    m_id->setText(id);
    m_password->setText(password);
    // Back in front, the feedback desk's unread count is asked again.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                SPKitFacade::sharedInstance().exampleGetFeedbackUnreadCount(true, this);
        });
}

void SPLoginController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SPKitFacade::sharedInstance().exampleGetFeedbackUnreadCount(true, this);
}

void SPLoginController::actionBackground() {
    if (m_id)
        m_id->resignFirstResponder();
    if (m_password)
        m_password->resignFirstResponder();
}

void SPLoginController::actionLogin() {
    actionBackground();
    setLastUserID(m_id->text());
    setLastPassword(m_password->text());
    _tryLogin();
}

void SPLoginController::_tryLogin() {
    const QString key = description();
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, key);
    QPointer<SPLoginController> self(this);
    auto done = [self, key] {
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (self)
            self->_pushMainControllerAnimated(true);
    };
    SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(
        m_id->text(), m_password->text(), done, done, [self, key](const rx::Error &error) {
            SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
            if (!self)
                return;
            // Refused credentials (the service's own refusal among them) offer a guest;
            // a service out of reach is told as such.
            if (error.code == 1 || error.code == 2 || error.code == 41 || error.code == kits::kIMLoginErrorRefused)
                self->showGuestSheet();
            else
                JQXLoading::JQXToolTipInWindow(QStringLiteral("登录失败，请检查网络"), self->view());
        });
}

void SPLoginController::showGuestSheet() {
    auto *sheet = new ui::AlertController(
        QStringLiteral("登录失败, 可以使用游客登录。\n（如在调试，请确认AppKey、帐号、密码是否正确。）"), QString(),
        ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("guestSheet"));
    QPointer<SPLoginController> self(this);
    sheet->addAction(QStringLiteral("游客登录"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->actionVisitor();
    });
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(this);
}

void SPLoginController::actionVisitor() {
    QString id, password;
    _getVisitorUserID(&id, &password);
    m_id->setText(id);
    m_password->setText(password);
    // No password is shared by all guests: without one the user types it.
    if (password.isEmpty()) {
        m_password->becomeFirstResponder();
        return;
    }
    actionLogin();
}

void SPLoginController::actionOpenFeedback() {
    SPKitFacade::sharedInstance().exampleSetProfile();
    SPKitFacade::sharedInstance().exampleOpenFeedbackViewController(true, this);
}

void SPLoginController::_pushMainControllerAnimated(bool) {
    ui::Window *window = SPKitFacade::sharedInstance().rootWindow();
    if (!window || qobject_cast<SPTabBarViewController *>(window->rootViewController()))
        return;
    window->setRootViewController(new SPTabBarViewController);
}
