#include "me/JQXMyAccountViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "core/ui/Ownership.h"
#include "core/ui/ResourceImage.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "treasure/JQXCollectViewController.h"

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
    createCollectRow();
}

void JQXMyAccountViewController::createCollectRow() {
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::scaledY(50);
    auto *row = new ui::View(view());
    row->setObjectName(QStringLiteral("collectRow"));
    row->setBackgroundColor(Qt::white);
    row->setFrame(QRectF(0, ui::Screen::scaledY(10), w, h));
    const qreal side = ui::Screen::scaledY(20);
    auto *icon = new ui::ImageView(resourceImage(QStringLiteral("myAccount_collect")), row);
    icon->setFrame(QRectF(ui::Screen::scaledY(10), (h - side) / 2, side, side));
    auto *title = new ui::Label(row);
    title->setObjectName(QStringLiteral("collectRowLabel"));
    title->setText(QStringLiteral("优惠收藏"));
    title->setFont(ui::Font::systemFont(17));
    title->setTextColor(CommUtls::colorWithHexString(QStringLiteral("#353535")));
    title->setFrame(QRectF(icon->frame().right() + ui::Screen::scaledY(10), icon->y(), w * 0.3, side));
    const qreal arrowHeight = h / 5;
    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), row);
    arrow->setFrame(QRectF(w - ui::Screen::scaledY(20) - arrowHeight / 2, (h - arrowHeight) / 2, arrowHeight / 2, arrowHeight));
    auto *line = new ui::View(row);
    line->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#d8d8d8")));
    line->setFrame(QRectF(0, h - 0.5, w, 0.5));
    row->setTapAction([this] { openCollectedOffers(); });
}

void JQXMyAccountViewController::openCollectedOffers() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *collect = new JQXCollectViewController;
    collect->setViewModel(new JQXCollectViewModel);
    // The tab bar is hidden while the offers show and back on return.
    collect->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(collect, true);
}
