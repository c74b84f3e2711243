/*
 * Shows a house listing's pictures and description on one scrolling page. configUI builds the page
 * once, when the view loads, from the picture array and the description text, so both must be in
 * place by then. It stacks carousel, heading and text from the top down, each placed from the one
 * above. Later layout passes resize only the scroll view.
 */
#include "classifieds/JQXPreviewHouseInfoViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXRentHouseDetailViewController.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/NavigationController.h"

#include <cmath>

JQXPreviewHouseInfoViewController::JQXPreviewHouseInfoViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("预览"));
    setHidesBottomBarWhenPushed(true);
}

JQXPreviewHouseInfoViewController::~JQXPreviewHouseInfoViewController() = default;

void JQXPreviewHouseInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    configNavgationBar();
    configUI();
}

void JQXPreviewHouseInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar's title colour and font are shared with the other pages of the controller, so they
    // are set again on each appearance, including a return from another page.
    configNavgationBar();
}

void JQXPreviewHouseInfoViewController::configNavgationBar() {
    // The bar button keeps this callback, so it holds a guarded pointer: once the page is
    // destroyed, a late tap does nothing.
    QPointer<JQXPreviewHouseInfoViewController> self(this);
    classifieds::configNavgationBar(this, QStringLiteral("预览"), true, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXPreviewHouseInfoViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void JQXPreviewHouseInfoViewController::configUI() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    const qreal w = ui::Screen::width();
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("previewScrollView"));
    m_scrollView->setFrame(QRectF(view()->rect()));

    // Keeps a 320 by 250 shape at any width, rounded up to a whole point: 320 wide gives 250, 375
    // gives 292.97 and so 293.
    const qreal carouselHeight = std::ceil(w * 250 / 320);
    m_autoCarouseView = new JQXAutoCarouselView(QRectF(0, 0, w, carouselHeight), m_scrollView->contentView());
    m_autoCarouseView->setObjectName(QStringLiteral("autoCarouselView"));
    m_autoCarouseView->setImageArray(m_carouselArray);
    // A tap on a picture does nothing here.
    m_autoCarouseView->setClickCustomScrolliew([](qint64) {});

    ui::View *heading = JQXRentHouseDetailViewController::descriptionHeading(m_scrollView->contentView(), w);
    heading->move(0, int(carouselHeight));

    m_describeText = classifieds::label(m_scrollView->contentView(), m_descriptInfo, 16, Design::hex("#333333"));
    m_describeText->setObjectName(QStringLiteral("describeTextLabel"));
    m_describeText->setNumberOfLines(0);
    m_describeText->setBreaksAnywhere(true);
    m_describeText->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As tall as the text, and the page scrolls to its end.
    const qreal textHeight = m_describeText->sizeThatFits(QSizeF(w - 20, 0)).height();
    // The width must equal the one the text was measured at, or its lines would wrap differently
    // and the height would be wrong. QRect's bottom() is the last row inside, hence the 1: a
    // heading at y 250 and 40 high ends at 289, and the text starts at 290.
    m_describeText->setFrame(QRectF(10, heading->geometry().bottom() + 1, w - 20, textHeight));
    m_scrollView->setContentSize(QSizeF(w, m_describeText->frame().bottom() + 10));
}

// The check covers a layout pass that comes before configUI has made the scroll view.
void JQXPreviewHouseInfoViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (m_scrollView)
        m_scrollView->setFrame(QRectF(view()->rect()));
}
