/*
 * Loads one article and shows it in a table without rows, whose header carries the content and
 * whose footer marks the end. viewDidLoad binds the view model and then sends the request; a
 * successful answer builds a new header, and the codes the header reports lead to headerReported,
 * which opens the order page, the group purchase or the picture browser. The bottom bar and the
 * quantity sheet replace each other: shopCarBtnclick removes the bar to show the sheet and
 * closeShopCar builds it again. The count lives in the sheet's label alone.
 */
#include "shop/goods/JQXHTTasteDetailViewController.h"

#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "shop/data/ShopMoney.h"
#include "shop/data/ShopPageRequest.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXShopCarViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/JQXSureOrderViewController.h"

#include <QIcon>

namespace {

// The lowest count the sheet offers: no order of nothing starts here.
constexpr int kLeastCount = 1;

} // namespace

JQXHTTasteDetailViewController::JQXHTTasteDetailViewController(QObject *parent) : ui::ViewController(parent) {}

JQXHTTasteDetailViewController::~JQXHTTasteDetailViewController() = default;

// The view model must be set before the view loads, as it is used here without a check. The table
// comes before the back button, whose band listens to its scrolling, and the signals are bound
// before the request so that no answer is missed.
void JQXHTTasteDetailViewController::viewDidLoad() {
    setupTableView();
    setupBackImage();
    m_viewModel.bind(this, m_bag, &JQXHTTasteDetailViewController::contentUpdated,
                     &JQXHTTasteDetailViewController::requestFailed);
    QPointer<JQXHTTasteDetailViewController> self(this);
    m_bag << m_viewModel->unreadableAnswerSignal().subscribe([self](const QVariant &) {
        if (self)
            self->unreadableAnswer();
    });
    loadGoodsDetail();
    setupBottomView();
}

// The page draws its own back button over the picture, so the navigation bar is hidden on each
// appearance, also after a return from a page that showed it.
void JQXHTTasteDetailViewController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXHTTasteDetailViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setGeometry(0, 0, view()->width(), qRound(view()->height() - Design::s(Design::kBottomBarHeight)));
    // There is no bar while the quantity sheet is open.
    if (m_bottomView)
        m_bottomView->setGeometry(0, qRound(view()->height() - Design::kBottomBarHeight), view()->width(),
                                  qRound(Design::kBottomBarHeight));
    // The table takes the header's current height.
    if (m_tableView && m_headerView)
        m_tableView->setTableHeaderView(m_headerView);
}

// The table serves only to scroll its header and footer, which contentUpdated sets after a
// successful answer.
void JQXHTTasteDetailViewController::setupTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("detailTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setGeometry(0, 0, view()->width(), qRound(view()->height() - Design::s(Design::kBottomBarHeight)));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void JQXHTTasteDetailViewController::setupBackImage() {
    view()->setBackgroundColor(Qt::white);
    const QPixmap arrow = resourceImage(QStringLiteral("backvc"));
    // Once the picture has scrolled away, a white band under the round button keeps the
    // goods' texts from running under it.
    const qreal w = view()->width();
    m_topBand = new ui::View(view());
    m_topBand->setObjectName(QStringLiteral("topBandView"));
    m_topBand->setBackgroundColor(Qt::white);
    // Reaches from the top edge to a scaled 8 below the arrow.
    m_topBand->setFrame(QRectF(0, 0, w, Design::s(30) + arrow.height() + Design::s(8)));
    Makers::rule(QRectF(0, m_topBand->height() - 0.5, w, 0.5), Design::hex("#d8d8d8"), m_topBand);
    m_topBand->hide();
    QPointer<JQXHTTasteDetailViewController> band(this);
    // The band is the connection's context, so the connection ends with it. On a page 320 wide
    // with a band 80 high, the band shows beyond an offset of 240, the point where the picture's
    // lower edge meets the band's.
    connect(m_tableView, &ui::CollectionViewBase::contentOffsetChanged, m_topBand, [band](const QPointF &offset) {
        // The picture is as high as the page is wide.
        if (band && band->m_topBand)
            band->m_topBand->setVisible(offset.y() > band->view()->width() - band->m_topBand->height());
    });
    // Made after the band, so the arrow is stacked above it and stays visible when the band
    // appears.
    auto *image = new ui::ImageView(arrow, view());
    image->setObjectName(QStringLiteral("backImageView"));
    image->setFrame(QRectF(Design::s(15), Design::s(30), arrow.width(), arrow.height()));
    image->show();
    // Shifted right of the arrow, as the phone page has it.
    m_backButton = new ui::Button(view());
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setFrame(QRectF(Design::s(30), Design::s(30), arrow.width(), arrow.height()));
    QPointer<JQXHTTasteDetailViewController> self(this);
    m_backButton->addAction([self] {
        if (self)
            self->leftButtonClick();
    });
    m_backButton->show();
}

// Without a product id no request goes out, and the loading sign is not shown either, since
// nothing would take it away.
void JQXHTTasteDetailViewController::loadGoodsDetail() {
    if (!m_viewModel || m_viewModel->productID().isEmpty())
        return;
    // Taken away in contentUpdated, requestFailed and unreadableAnswer; a new way for the request
    // to end has to do the same.
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    m_viewModel->requestCommodityDetail(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("productId"), m_viewModel->productID()}});
}

// Refusals arrive here as well as successes. A refusal only shows the service's message and leaves
// the page as it was.
void JQXHTTasteDetailViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXTasteDetailModel &answer = m_viewModel->dataModel();
    if (!answer.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    // Set only now, so that an empty page does not claim to have reached its end.
    m_tableView->setTableFooterView(createFooterView());
    m_headerView = JQXHTTasteDetailHeaaderView::shareInstance();
    m_tableView->setTableHeaderView(m_headerView);
    // Kept in the order of PicList, because a tapped picture is found by its index. Clearing first
    // keeps a repeated answer from doubling the list.
    m_imagesArr.clear();
    for (const Pic &pic : answer.PicList)
        m_imagesArr << goods_page::imageAddress(pic.pic);
    QPointer<JQXHTTasteDetailViewController> self(this);
    // The block is in place before setDataModel starts the picture loads, so a load that ends at
    // once still reaches the table. The product it passes is not needed: headerReported reads the
    // view model.
    m_headerView->setBlock([self](const Product &, int code) {
        if (self)
            self->headerReported(code);
    });
    m_headerView->setDataModel(answer);
    m_tableView->reloadData();
}

void JQXHTTasteDetailViewController::requestFailed(const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

// Comes through a signal of its own and ends the wait as requestFailed does, leaving what the page
// shows.
void JQXHTTasteDetailViewController::unreadableAnswer() {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

// The fixed codes are tested first; a code that is left over is taken as a picture's. Each branch
// returns, so a height change can never be read as a tap.
void JQXHTTasteDetailViewController::headerReported(int code) {
    if (code == JQXHTTasteDetailHeaaderView::kHeightChangedCode) {
        // Setting the same header again is how the table is told its new height.
        if (m_tableView && m_headerView)
            m_tableView->setTableHeaderView(m_headerView);
        return;
    }
    if (code == JQXHTTasteDetailHeaaderView::kBuyCode) {
        // As the quantity sheet's "确定" at its first count.
        openOrderConfirmation(QString::number(kLeastCount));
        return;
    }
    if (code == JQXHTTasteDetailHeaaderView::kGroupBuyCode) {
        // As the goods web page's group button: the group's order is made and paid on the
        // pay-order page, which then opens the group.
        goods_page::openPayOrder(this, JQXPayOrderViewModel::kGroupPurchase, m_viewModel->dataModel().product.aid);
        return;
    }
    // Code 3 is picture 0 and code 5 picture 2; a code of 0 gives -3 and is turned away below.
    const int index = code - JQXHTTasteDetailHeaaderView::kPictureCodeBase;
    // Only a code that names one of the pictures opens the browser.
    if (index < 0 || index >= m_imagesArr.size())
        return;
    auto *browser = new JQXPhotoBrowser(this);
    browser->photoBrowserWithIndex(index, this, m_imagesArr);
}

// Returns a view without a parent, which contentUpdated hands to the table.
ui::View *JQXHTTasteDetailViewController::createFooterView() {
    const qreal w = ui::Screen::width();
    auto *footer = new ui::View;
    footer->setObjectName(QStringLiteral("detailFooterView"));
    footer->setBackgroundColor(Qt::white);
    footer->resize(qRound(w), 50);
    auto *line = new ui::View(footer);
    line->setBackgroundColor(Design::hex("#cecece"));
    // Half a point above the middle of the 50-point footer, so the line, 1 high, is centred at 25.
    // The label is made after it and its white background covers the line's middle part.
    line->setFrame(QRectF(10, 24.5, w - 20, 1));
    auto *label = new ui::Label(QStringLiteral(" ·   已经到底部了   · "), footer);
    label->setObjectName(QStringLiteral("footerLabel"));
    label->setFont(ui::Font::systemFont(13));
    label->setTextColor(Design::hex("0x666666"));
    label->setBackgroundColor(Qt::white);
    const QSizeF size = label->sizeThatFits(QSizeF(w, 50));
    label->setFrame(QRectF((w - size.width()) / 2.0, (50 - size.height()) / 2.0, size.width(), size.height()));
    return footer;
}

// ---- bottom bar ----

void JQXHTTasteDetailViewController::setupBottomView() {
    // Runs at load and again whenever the quantity sheet closes, building the whole bar anew each
    // time.
    const qreal w = view()->width();
    m_bottomView = new ui::View(view());
    m_bottomView->setObjectName(QStringLiteral("detailBottomView"));
    m_bottomView->setBackgroundColor(Qt::white);
    m_bottomView->setFrame(QRectF(0, view()->height() - Design::kBottomBarHeight, w, Design::kBottomBarHeight));
    QPointer<JQXHTTasteDetailViewController> self(this);
    // Common wiring of the four buttons. The tag is stored on the button for bottomButton to find,
    // and copied into the action so that a tap names its button.
    auto wire = [self](ui::Button *button, int tag, const QString &name) {
        button->setObjectName(name);
        button->setTag(tag);
        button->addAction([self, tag] {
            if (self)
                self->bottomViewBtnClick(tag);
        });
        // Drawn, but never answering a touch: the page leaves buying to the goods page.
        button->setEnabled(false);
    };
    // The two cells take a fifth of the width each and the two wide buttons three tenths each,
    // which fills the bar: 64, 64, 96 and 96 on a page 320 wide.
    auto iconCell = [&](qreal x, const char *picture, const QString &text, const char *textColor, int tag,
                        const QString &name) {
        auto *cell = new ui::View(m_bottomView);
        cell->setBackgroundColor(Qt::white);
        cell->setFrame(QRectF(x, 1, 0.2 * w, Design::kBottomBarHeight - 1));
        const QPixmap image = resourceImage(QLatin1String(picture));
        const QRectF cellRect(0, 0, 0.2 * w, Design::kBottomBarHeight - 1);
        auto *icon = new ui::ImageView(image, cell);
        // The icon's centre is 7 points above the cell's, leaving room for the text, which is
        // placed from the icon's lower edge.
        icon->setFrame(QRectF(cellRect.center().x() - image.width() / 2.0,
                              cellRect.center().y() - 7 - image.height() / 2.0, image.width(), image.height()));
        auto *label = new ui::Label(text, cell);
        label->setFont(ui::Font::systemFont(10));
        label->setTextColor(Design::hex(textColor));
        const QSizeF size = label->sizeThatFits(QSizeF(cellRect.width(), 20));
        label->setFrame(QRectF(icon->frame().center().x() + 2 - size.width() / 2.0, icon->frame().bottom() + 5,
                               size.width(), size.height()));
        // Made last and as large as the cell, so it lies over the icon and the text and the whole
        // cell is one button.
        auto *button = new ui::Button(cell);
        button->setFrame(cellRect);
        wire(button, tag, name);
    };
    iconCell(0, "customerservice", QStringLiteral("客服"), "#586b95", kServiceTag, QStringLiteral("serviceButton"));
    iconCell(0.2 * w, "shopCar", QStringLiteral("购物车"), "#353535", kCartTag, QStringLiteral("cartButton"));
    auto wide = [&](qreal x, qreal width, const QString &title, const char *background, int tag, const QString &name) {
        auto *button = new ui::Button(title, m_bottomView);
        button->setFont(ui::Font::boldSystemFont(15));
        button->setTitleColor(Design::hex("#ffffff"));
        button->setBackgroundColor(Design::hex(background));
        button->setFrame(QRectF(x, 1, width, Design::kBottomBarHeight - 1));
        wire(button, tag, name);
    };
    wide(0.4 * w, 0.3 * w, QStringLiteral("加入购物车"), "#ff9402", kAddTag, QStringLiteral("addCartButton"));
    wide(0.7 * w, 0.3 * w, QStringLiteral("立即购买"), "#ed604f", kBuyTag, QStringLiteral("buyNowButton"));
    // The two separators are made after the cells, so they are stacked above them.
    auto *top = new ui::View(m_bottomView);
    top->setBackgroundColor(Design::hex("#d8d8d8"));
    top->setFrame(QRectF(0, 0, w, 0.5));
    auto *divider = new ui::View(m_bottomView);
    divider->setBackgroundColor(Design::hex("#d8d8d8"));
    divider->setFrame(QRectF(0.2 * w, 0, 0.5, Design::kBottomBarHeight));
    // Needed when the bar is rebuilt on a page already on screen: a child added then stays hidden
    // until it is shown.
    m_bottomView->show();
}

ui::Button *JQXHTTasteDetailViewController::bottomButton(int tag) const {
    if (!m_bottomView)
        return nullptr;
    // The search goes through the whole bar and not just its direct children, because the icon
    // buttons sit inside their cells. A tag that no button has, or a missing bar, gives null.
    for (ui::Button *button : m_bottomView->findChildren<ui::Button *>())
        if (button->tag() == tag)
            return button;
    return nullptr;
}

// The one place where a bar button's tag becomes an action; an unknown tag is ignored.
void JQXHTTasteDetailViewController::bottomViewBtnClick(int tag) {
    switch (tag) {
    case kServiceTag:
        qCDebug(lcUi) << "客服";
        break;
    case kCartTag:
        goToShopCarVC();
        break;
    case kAddTag:
        addshopCar();
        break;
    case kBuyTag:
        shopCarBtnclick();
        break;
    default:
        break;
    }
}

void JQXHTTasteDetailViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void JQXHTTasteDetailViewController::goToShopCarVC() {
    // The cart page receives whatever the view model holds at this moment, even if the answer has
    // not come yet.
    auto *cart = new JQXShopCarViewController;
    if (m_viewModel)
        cart->setDatamodel(m_viewModel->dataModel());
    goods_page::pushPage(this, cart);
}

// ---- add to cart ----

void JQXHTTasteDetailViewController::addshopCar() {
    const Product goods = m_viewModel ? m_viewModel->dataModel().product : Product();
    bool numeric = false;
    // Text that is no whole number, or is too large for 64 bits, clears `numeric`: " 42 " is
    // accepted as 42, while "42a", "0" and "-3" are refused.
    const qint64 productId = goods.aid.trimmed().toLongLong(&numeric);
    // Before the article has arrived there is nothing to put in the cart.
    if (!numeric || productId <= 0) {
        JQXLoading::JQXToolTipInWindow(kAddFailedTip, view());
        return;
    }
    // The id goes as a number, but the price as the service's own text and not in cents. The count
    // is 1 whatever the quantity sheet says, and the token is read at the moment of sending.
    const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("productId"), productId},
                             {QStringLiteral("num"), 1},
                             {QStringLiteral("name"), goods.title},
                             {QStringLiteral("price"), goods.pref_price},
                             {QStringLiteral("pic"), goods.pic},
                             {QStringLiteral("source"), QStringLiteral("ios")}};
    QPointer<JQXHTTasteDetailViewController> self(this);
    // The bag holds the request's handle, and once that is disposed neither callback runs. The
    // callbacks still test the page before they touch it.
    m_bag << shop::pageRequest(
        shop::Method::Post, QStringLiteral("cart/add"), params,
        [self](const QJsonValue &answer) {
            if (self)
                self->addAnswered(answer);
        },
        [self](const rx::Error &) {
            if (self)
                JQXLoading::JQXToolTipInWindow(kAddFailedTip, self->view());
        });
}

void JQXHTTasteDetailViewController::addAnswered(const QJsonValue &answer) {
    // Only a success says so; a refusal (a logged-out 40000 too) tells its own reason.
    if (json::isSuccess(answer)) {
        JQXLoading::JQXToolTipInWindow(kAddedTip, view());
        return;
    }
    // The answer's own message is preferred; the general tip stands in when it is empty, so the
    // user is never shown a blank one.
    const QString message = json::text(answer, u"message");
    JQXLoading::JQXToolTipInWindow(message.isEmpty() ? kAddFailedTip : message, view());
}

// ---- quantity sheet ----

void JQXHTTasteDetailViewController::shopCarBtnclick() {
    // Deleted later and not at once, because this runs inside the action of a button that belongs
    // to the bar.
    if (m_bottomView)
        m_bottomView->deleteLater();
    // Cleared right away, so that layout and bottomButton treat the bar as gone before it is
    // really deleted.
    m_bottomView = nullptr;
    // Made before the sheet, which therefore lies above it. It covers the page at an opacity of
    // 204 out of 255.
    m_tourillView = new ui::View(view());
    m_tourillView->setObjectName(QStringLiteral("dimmingView"));
    m_tourillView->setBackgroundColor(QColor(0, 0, 0, qRound(0.8 * 255)));
    m_tourillView->setGeometry(view()->rect());
    // It takes the touches meant for the page below and does nothing with them.
    m_tourillView->setTapAction([] {});
    m_tourillView->show();
    setupShopcarView(m_viewModel ? m_viewModel->dataModel() : JQXTasteDetailModel());
}

// Frames are computed in the sheet's own coordinates and build on one another: the picture anchors
// the prices, the progress bar and the first line, and the row of the count hangs from that line.
// Moving the picture therefore moves nearly everything else.
void JQXHTTasteDetailViewController::setupShopcarView(const JQXTasteDetailModel &model) {
    const Product &goods = model.product;
    const qreal w = view()->width();
    const qreal panelHeight = Design::s(210);
    // The picture stands 10 scaled above the panel, over the dimming layer: the sheet is
    // that much taller than its white panel.
    const qreal overhang = Design::s(10);
    m_shopCarview = new ui::View(view());
    m_shopCarview->setObjectName(QStringLiteral("quantitySheetView"));
    m_shopCarview->setFrame(QRectF(0, view()->height() - panelHeight - overhang, w, panelHeight + overhang));
    auto *panel = new ui::View(m_shopCarview);
    panel->setBackgroundColor(Qt::white);
    panel->setFrame(QRectF(0, overhang, w, panelHeight));
    const qreal top = overhang; // the panel's top edge in the sheet

    auto *picture = new ui::ImageView(m_shopCarview);
    picture->setObjectName(QStringLiteral("sheetImageView"));
    picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    picture->setCornerRadius(Design::s(5));
    picture->setBorder(1, Design::hex("#cecece"));
    // This puts the picture at the very top of the sheet. With a scale of 1 it runs from 0 to 75,
    // while the panel begins at 10.
    picture->setFrame(QRectF(Design::s(15), top - Design::s(10), Design::s(75), Design::s(75)));
    picture->setImageUrl(goods_page::imageAddress(goods.pic), resourceImage(QStringLiteral("home_taste_placeholder")));
    const QRectF pic = picture->frame();

    auto *selling = new ui::Label(ShopMoney::fullWidthYen(ShopMoney::cents(goods.pref_price)), m_shopCarview);
    selling->setObjectName(QStringLiteral("sheetPriceLabel"));
    selling->setFont(ui::Font::boldSystemFont(18));
    selling->setTextColor(Design::hex("#ed604f"));
    const qreal sellingWidth = selling->sizeThatFits(QSizeF(w, 100)).width();
    // Reaches from the panel's top to the picture's middle, 10 to 37.5 at a scale of 1. The width
    // is the text's own, so the old price can follow directly.
    selling->setFrame(QRectF(pic.right() + Design::s(15), top, sellingWidth, pic.center().y() - top));

    auto *list = new ui::Label(m_shopCarview);
    list->setObjectName(QStringLiteral("sheetListPriceLabel"));
    list->setFont(ui::Font::systemFont(10));
    list->setAttributedText(
        goods_page::struckThrough(ShopMoney::yen(ShopMoney::cents(goods.price)), Design::hex("#888888")));
    list->setFrame(QRectF(selling->frame().right() + 10, selling->frame().top(), 0.2 * w, selling->frame().height()));

    const QPixmap closeImage = resourceImage(QStringLiteral("closed"));
    // The picture and the button share this frame; the button is made second and so takes the
    // touches.
    const QRectF closeFrame(w - Design::s(15) - closeImage.width(), top + Design::s(10), closeImage.width(),
                            closeImage.height());
    (new ui::ImageView(closeImage, m_shopCarview))->setFrame(closeFrame);
    auto *close = new ui::Button(m_shopCarview);
    close->setObjectName(QStringLiteral("closeSheetButton"));
    close->setFrame(closeFrame);
    QPointer<JQXHTTasteDetailViewController> self(this);
    close->addAction([self] {
        if (self)
            self->closeShopCar();
    });

    auto *bar = new ui::ProgressView(m_shopCarview);
    bar->setObjectName(QStringLiteral("sheetProgressView"));
    bar->setCornerRadius(4);
    bar->setBorder(0.5, Design::hex("#ed604f"));
    bar->setTrackTintColor(Qt::white);
    bar->setProgressTintColor(Design::hex("#ed604f"));
    bar->setProgress(goods.sale_percent.trimmed().toFloat() / 100.0f);
    // The bar ends 5 points above the picture's lower edge: at a scale of 1 it runs from 61 to 70.
    bar->setFrame(QRectF(pic.right() + Design::s(15), pic.bottom() - 5 - Design::s(9), Design::s(71), Design::s(9)));

    auto *sold = new ui::Label(QStringLiteral("已售 %1%").arg(goods.sale_percent), m_shopCarview);
    sold->setObjectName(QStringLiteral("sheetSoldLabel"));
    sold->setFont(ui::Font::systemFont(10));
    sold->setTextColor(Design::hex("#ed604f"));
    // Fills the space between the price and the bar, and stops 20 points before the close button.
    sold->setFrame(QRectF(bar->frame().left(), selling->frame().bottom(), closeFrame.left() - 20 - bar->frame().left(),
                          bar->frame().top() - selling->frame().bottom()));

    auto line = [this, w](qreal y) {
        auto *v = new ui::View(m_shopCarview);
        v->setBackgroundColor(Design::hex("#d8d8d8"));
        v->setFrame(QRectF(0, y, w, 1));
        return v;
    };
    ui::View *first = line(pic.bottom() + Design::s(10));

    auto *title = new ui::Label(QStringLiteral("购买数量"), m_shopCarview);
    title->setFont(ui::Font::boldSystemFont(15));
    title->setTextColor(Design::hex("#000000"));
    // The scaled gap of 35 above is repeated below, so the title stands midway between the two
    // lines.
    title->setFrame(QRectF(pic.left(), first->frame().bottom() + Design::s(35), 0.4 * w, Design::s(20)));
    // The plus, the count and the minus are centred on this height.
    const qreal middle = title->frame().center().y();

    const QPixmap plusImage = resourceImage(QStringLiteral("add"));
    const QRectF plusFrame(w - Design::s(20) - plusImage.width(), middle - plusImage.height() / 2.0, plusImage.width(),
                           plusImage.height());
    (new ui::ImageView(plusImage, m_shopCarview))->setFrame(plusFrame);
    // This text is the only record of the chosen count: addReducecounts changes it and
    // gotoSureOrderController reads it, so it must stay a plain number.
    m_counts = new ui::Label(QString::number(kLeastCount), m_shopCarview);
    m_counts->setObjectName(QStringLiteral("countsLabel"));
    m_counts->setFont(ui::Font::boldSystemFont(15));
    m_counts->setTextColor(Design::hex("#000000"));
    m_counts->setTextAlignment(Qt::AlignCenter);
    // The row is built from the right: the count stands against the plus, and the minus against
    // the count.
    m_counts->setFrame(
        QRectF(plusFrame.left() - Design::s(44), middle - Design::s(34) / 2.0, Design::s(44), Design::s(34)));
    auto *minusImage = new ui::ImageView(resourceImage(QStringLiteral("jian")), m_shopCarview);
    minusImage->setFrame(
        QRectF(m_counts->frame().left() - Design::s(34), middle - Design::s(34) / 2.0, Design::s(34), Design::s(34)));
    // Both buttons run the same method and differ only in the tag they pass. The pictures are
    // separate views made earlier, so the buttons lie above them.
    auto countButton = [&](int tag, const QRectF &frame, const QString &name) {
        auto *button = new ui::Button(m_shopCarview);
        button->setObjectName(name);
        button->setTag(tag);
        button->setFrame(frame);
        button->addAction([self, tag] {
            if (self)
                self->addReducecounts(tag);
        });
    };
    countButton(kPlusTag, plusFrame, QStringLiteral("plusButton"));
    // The touch area ends 5 points before the count and so lies slightly to the left of the minus
    // picture.
    countButton(kMinusTag,
                QRectF(m_counts->frame().left() - 5 - Design::s(34), middle - Design::s(34) / 2.0, Design::s(34),
                       Design::s(34)),
                QStringLiteral("minusButton"));

    ui::View *second = line(title->frame().bottom() + Design::s(35));
    auto *confirm = new ui::Button(QStringLiteral("确定"), m_shopCarview);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setFont(ui::Font::boldSystemFont(18));
    confirm->setTitleColor(Design::hex("#ffffff"));
    confirm->setBackgroundColor(Design::hex("#ed604f"));
    confirm->setFrame(QRectF(0, second->frame().bottom(), w, Design::s(44)));
    confirm->addAction([self] {
        if (self)
            self->gotoSureOrderController();
    });
    // The page is already on screen, so the finished sheet has to be shown explicitly; the
    // elements made inside it appear with it.
    m_shopCarview->show();
}

// Reads the count back from the label and writes the new one. At "1" the minus leaves "1", since
// the result is held at kLeastCount; from "3" it gives "2" and the plus "4".
void JQXHTTasteDetailViewController::addReducecounts(int tag) {
    if (!m_counts)
        return;
    const int count = m_counts->text().toInt();
    if (tag == kPlusTag)
        m_counts->setText(QString::number(count + 1));
    else if (tag == kMinusTag)
        m_counts->setText(QString::number(std::max(kLeastCount, count - 1)));
}

// Runs inside the action of the sheet's close button, hence the deferred deletion. The count label
// belongs to the sheet and goes with it, so the chosen count is lost and the next sheet starts at
// 1.
void JQXHTTasteDetailViewController::closeShopCar() {
    if (m_shopCarview)
        m_shopCarview->deleteLater();
    if (m_tourillView)
        m_tourillView->deleteLater();
    m_shopCarview = nullptr;
    m_tourillView = nullptr;
    m_counts = nullptr;
    // shopCarBtnclick removed the bar, so a new one is needed here.
    setupBottomView();
}

void JQXHTTasteDetailViewController::gotoSureOrderController() {
    // The sheet is not closed, so it is still there with its count when the user comes back from
    // the order page.
    openOrderConfirmation(m_counts ? m_counts->text() : QString::number(kLeastCount));
}

// Shared by the header's buy button, which passes the lowest count, and the sheet's confirm
// button, which passes the label's text. The count travels as text and the article as a list of
// one.
void JQXHTTasteDetailViewController::openOrderConfirmation(const QString &count) {
    auto *order = new JQXSureOrderViewController;
    order->setNum(count);
    order->setCarpush(false);
    order->setTasteArray({m_viewModel ? m_viewModel->dataModel() : JQXTasteDetailModel()});
    goods_page::pushPage(this, order);
}

// ---- table without rows ----

int JQXHTTasteDetailViewController::numberOfRows(ui::TableView *, int) {
    // The content stands in the header and the footer. Adding rows would also need a real cell and
    // height from the two methods below, which answer null and 0.
    return 0;
}

ui::TableViewCell *JQXHTTasteDetailViewController::cellForRow(ui::TableView *, const ui::IndexPath &) {
    return nullptr;
}

qreal JQXHTTasteDetailViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return 0;
}
