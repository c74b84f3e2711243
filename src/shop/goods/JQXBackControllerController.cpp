/*
 * Builds a page from a scaled picture, two lines of text and a button over the picture's band.
 * viewDidLoad makes them once, with frames taken from the screen's size and then from the element
 * above, so the picture has to be placed first. A tap runs ClickBtn, which makes a new grid with
 * its view model and hands it to goods_page::pushPage.
 */
#include "shop/goods/JQXBackControllerController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHTTasteViewModel.h"

JQXBackControllerController::JQXBackControllerController(QObject *parent) : ui::ViewController(parent) {}

void JQXBackControllerController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#ffffff"));
    createUI();
}

void JQXBackControllerController::createUI() {
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const QPixmap picture = resourceImage(QStringLiteral("map"));
    // Nine tenths of its own size on a screen 568 points high.
    const qreal factor = 0.9 * h / 568.0;
    // Both sides take the height's factor, so the proportions hold: on a screen 667 high it is
    // about 1.057, and a picture 300 wide shows about 317 wide.
    const QSizeF size(picture.width() * factor, picture.height() * factor);
    const qreal centreY = h / 2.0 - Design::s(100);
    const QRectF mapFrame((w - size.width()) / 2.0, centreY - size.height() / 2.0, size.width(), size.height());
    m_map = new ui::ImageView(picture, view());
    m_map->setObjectName(QStringLiteral("mapImageView"));
    m_map->setFrame(mapFrame);

    auto makeSlogan = [this](const QString &text, const QRectF &frame) {
        auto *label = new ui::Label(text, view());
        label->setFont(ui::Font::boldSystemFont(15));
        label->setTextColor(Design::hex("#09ba07"));
        label->setFrame(frame);
        return label;
    };
    auto *first = makeSlogan(QStringLiteral("点击地域进入商场"),
                             QRectF((w - 180) / 2.0, mapFrame.bottom() + Design::s(30), 180, Design::s(25)));
    first->setTextAlignment(Qt::AlignCenter);
    makeSlogan(QStringLiteral("天下美味触手可及"),
               QRectF(w - 30 - 180, first->frame().bottom() + Design::s(5), 180, Design::s(25)));

    // Across the whole width of the picture's band, so a tap beside the picture counts.
    m_button = new ui::Button(view());
    m_button->setObjectName(QStringLiteral("regionButton"));
    m_button->setFrame(QRectF(0, mapFrame.top(), w, mapFrame.height()));
    QPointer<JQXBackControllerController> self(this);
    // The button keeps this action, so it holds the page weakly and does nothing once the page is
    // gone.
    m_button->addAction([self] {
        if (self)
            self->ClickBtn();
    });
}

void JQXBackControllerController::ClickBtn() {
    auto *grid = new JQXHTTasteViewController;
    grid->setViewModel(new JQXHTTasteViewModel);
    grid->setHidesBottomBarWhenPushed(true);
    // The grid must not be used after this call, which deletes it when the page has no navigation
    // stack.
    goods_page::pushPage(this, grid);
}
