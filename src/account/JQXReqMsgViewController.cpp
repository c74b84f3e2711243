/*
 * Stacks a picture, a notice and one button from top to bottom, each placed from the bottom edge
 * of the one above it. The button leads through a confirming alert to the code page, which is
 * pushed on the same navigation controller with the full number and a view model of its own. The
 * number is read while the view loads and again on each later step, and the two texts shown here
 * carry it masked. No code is requested from this page.
 */
#include "account/JQXReqMsgViewController.h"

#include "account/JQXPendingLogin.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXWriMsgViewController.h"
#include "core/CommonUtls/CommUtls.h"
#include "core/ui/kit/Design.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

JQXReqMsgViewController::JQXReqMsgViewController(QObject *parent) : ui::ViewController(parent) {}

JQXReqMsgViewController::~JQXReqMsgViewController() = default;

void JQXReqMsgViewController::viewDidLoad() {
    const int w = ui::Screen::width();
    view()->setBackgroundColor(Design::hex("#ffffff"));
    // The pointer turns null when the page is destroyed, so a bar action that comes late does
    // nothing.
    QPointer<JQXReqMsgViewController> self(this);
    JQXAccountForm::configCheckBar(this, kTitle, [self] {
        if (self)
            self->leftButtonClick();
    });

    const QPixmap picture(platform::Resources::imagePath(QStringLiteral("Msg")));
    auto *image = new ui::ImageView(picture, view());
    image->setObjectName(QStringLiteral("msgImageView"));
    // The size is in points, not pixels: a picture 200 pixels wide at a ratio of 2 counts as 100,
    // which on a screen 320 wide puts its left edge at 110.
    const QSizeF size = picture.deviceIndependentSize();
    image->setFrame(QRectF((w - size.width()) / 2, Design::s(40), size.width(), size.height()));

    auto *notice = new ui::Label(view());
    notice->setObjectName(QStringLiteral("noticeLabel"));
    notice->setNumberOfLines(0);
    notice->setTextColor(Design::hex("#888888"));
    notice->setFont(ui::Font::systemFont(16));
    notice->setText(
        QStringLiteral("由于你在新设备上登录，需要验证你的手机号（%1）").arg(CommUtls::maskedPhone(m_mobile)));
    const qreal inset = Design::s(25);
    const qreal top = image->frame().bottom() + Design::s(25);
    // With the line count at 0 the label wraps freely, so its height has to be measured at the
    // width it will get. Text and font come first because the result depends on both; 1000 is just
    // a height limit.
    const QSizeF fits = notice->sizeThatFits(QSizeF(w - 2 * inset, 1000));
    notice->setFrame(QRectF(inset, top, w - 2 * inset, fits.height()));

    ui::Button *sure = JQXAccountForm::greenButton(QStringLiteral("通过短信验证身份"), 18, Design::s(5), view());
    sure->setObjectName(QStringLiteral("sureButton"));
    sure->setFrame(QRectF(20, notice->frame().bottom() + 25, w - 40, Design::s(47)));
    sure->addAction([this] { sureBtnClick(); });
}

void JQXReqMsgViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    JQXAccountForm::showCheckBar(this);
}

void JQXReqMsgViewController::sureBtnClick() {
    auto *alert = new ui::AlertController(
        QStringLiteral("确定手机号码"),
        QStringLiteral("我们将发送验证码短信到这个号码:\n%1").arg(CommUtls::maskedPhone(m_mobile)));
    alert->setObjectName(QStringLiteral("confirmPhoneAlert"));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    // The alert calls back later, when the page may already be gone.
    QPointer<JQXReqMsgViewController> self(this);
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->openCodePage();
    });
    alert->present(this);
}

void JQXReqMsgViewController::openCodePage() {
    ui::NavigationController *nav = navigationController();
    // Without a navigation controller there is nowhere to push, so the method leaves before it
    // creates a page.
    if (!nav)
        return;
    auto *codePage = new JQXWriMsgViewController;
    codePage->setPhone(m_mobile);
    codePage->setViewModel(new JQXRegisterViewModel);
    nav->pushViewController(codePage, true);
}

void JQXReqMsgViewController::leftButtonClick() {
    JQXPendingLogin::shared().cancel();
    dismissViewController(true);
}
