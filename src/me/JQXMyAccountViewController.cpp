#include "me/JQXMyAccountViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/Ownership.h"
#include "core/ui/ResourceImage.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shop/address/JQXMyAddressViewController.h"
#include "shop/address/JQXMyAddressViewModel.h"

JQXMyAccountViewController::JQXMyAccountViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("关于我"));
}

JQXMyAccountViewController::~JQXMyAccountViewController() = default;

JQXMyAccountViewModel *JQXMyAccountViewController::viewModel() const {
    return m_viewModel;
}

void JQXMyAccountViewController::setViewModel(JQXMyAccountViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXMyAccountViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    createAddressRow();
}

void JQXMyAccountViewController::createAddressRow() {
    const qreal w = ui::Screen::width();
    auto s = [](qreal designPoints) { return ui::Screen::scaledY(designPoints); };
    auto *row = new ui::View(view());
    row->setObjectName(QStringLiteral("addressRowView"));
    row->setBackgroundColor(Qt::white);
    row->setFrame(QRectF(0, s(10), w, s(54)));
    QPointer<JQXMyAccountViewController> self(this);
    row->setTapAction([self] {
        if (self)
            self->myAddressClick();
    });
    m_addressRow = row;

    const qreal centre = row->height() / 2.0;
    auto *icon = new ui::ImageView(resourceImage(QStringLiteral("myAccount_address")), row);
    icon->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    icon->setFrame(QRectF(s(10), centre - s(10), s(20), s(20)));
    auto *label = new ui::Label(QStringLiteral("我的地址"), row);
    label->setFont(ui::Font::systemFont(17));
    label->setTextColor(CommUtls::colorWithHexString(QStringLiteral("#353535")));
    label->setFrame(QRectF(icon->frame().right() + s(10), icon->frame().top(), w * 0.5, s(20)));
    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), row);
    arrow->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    const qreal arrowHeight = s(10.8);
    arrow->setFrame(QRectF(w - s(20) - arrowHeight / 2, centre - arrowHeight / 2, arrowHeight / 2, arrowHeight));
}

void JQXMyAccountViewController::myAddressClick() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXMyAddressViewController;
    page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kManage));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAccountViewController::showLoginView() {
    auto *login = new JQXStartLoginViewController;
    login->setViewModel(new JQXStartLoginViewModel);
    presentViewController(new ui::NavigationController(login), true);
}
