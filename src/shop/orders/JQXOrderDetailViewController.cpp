#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/OrderPayment.h"

#include "app/NavigatonBarView.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "shop/orders/OrderUI.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "wallet/JQXWalletUI.h"

namespace {

using W = JQXWalletUI;
const QString kLoadingTitle = QStringLiteral("正在获取");

using order_ui::hex;

ui::TableViewCell *plainCell() {
    auto *cell = new ui::TableViewCell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

ui::Label *smallLabel(const QString &text, const QColor &color, QWidget *parent, const QRectF &frame) {
    return order_ui::label(text, 11, color, parent, frame);
}

ui::Button *redButton(const QString &title, const QString &name, QWidget *parent, const QRectF &frame) {
    auto *button = new ui::Button(parent);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setFont(ui::Font::systemFont(13));
    button->setBackgroundColor(hex("#ed604f"), ui::Control::State::Normal);
    button->setCornerRadius(5);
    button->setFrame(frame);
    return button;
}

} // namespace

JQXOrderDetailViewController::JQXOrderDetailViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXOrderDetailViewController::~JQXOrderDetailViewController() = default;

void JQXOrderDetailViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    if (!m_viewModel)
        setViewModel(new JQXOrderDetailViewModel);
    W::configBackBar(this, JQXOrderDetailViewModel::title(m_viewModel->eType()), ui::Font::boldSystemFont(20));
    const qreal top = NavigatonBarView::kHeight;
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("detailTableView"));
    m_tableView->setBackgroundColor(hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_viewModel.bind(this, m_bag, &JQXOrderDetailViewController::contentUpdated,
                     &JQXOrderDetailViewController::requestFailed);
}

void JQXOrderDetailViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    http();
}

void JQXOrderDetailViewController::http() {
    JQXLoading::showActivityViewFromHUDTitle(kLoadingTitle, view());
    m_viewModel->requestOrderDetail();
}

void JQXOrderDetailViewController::confirmReceipt() {
    if (!JQXOrderDetailViewModel::awaitsReceipt(m_viewModel->dataModel().status))
        return;
    auto *alert = new ui::AlertController(W::kAlertTitle, QStringLiteral("是否确认收货"));
    alert->addAction(W::kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXOrderDetailViewController> self(this);
    alert->addAction(W::kOk, ui::AlertController::ActionStyle::Default, [self] {
        if (self && self->m_viewModel->requestReceipt())
            JQXLoading::showActivityViewFromHUDTitle(kLoadingTitle, self->view());
    });
    alert->present(this);
}

void JQXOrderDetailViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    if (tag.toString() == JQXOrderDetailViewModel::kUpdateTag) {
        const JQXForgotPasswordModel &answer = m_viewModel->orderUpdateModel();
        if (!answer.isSuccess()) {
            JQXLoading::JQXToolTipInWindow(answer.message, view());
            return;
        }
        if (ui::NavigationController *nav = navigationController())
            nav->popViewController(true);
        return;
    }
    const JQXOrderDetailModel &detail = m_viewModel->dataModel();
    if (!detail.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(detail.message, view());
        return;
    }
    W::configBackBar(this, JQXOrderDetailViewModel::title(m_viewModel->eType()), ui::Font::boldSystemFont(20));
    m_tableView->reloadData();
}

void JQXOrderDetailViewController::requestFailed(const rx::Error &) {
    W::showNetworkFailure(view());
}

int JQXOrderDetailViewController::numberOfSections(ui::TableView *) {
    return 3;
}

int JQXOrderDetailViewController::numberOfRows(ui::TableView *, int) {
    return 1;
}

qreal JQXOrderDetailViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case 0:
        return 135;
    case 1:
        return 72;
    default:
        return 90;
    }
}

ui::TableViewCell *JQXOrderDetailViewController::cellForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case 0:
        return infoCell();
    case 1:
        return actionCell();
    default:
        return goodsCell();
    }
}

ui::TableViewCell *JQXOrderDetailViewController::infoCell() {
    const JQXOrderDetailModel &d = m_viewModel->dataModel();
    ui::TableViewCell *cell = plainCell();
    const bool loaded = d.isSuccess();
    const QStringList titles{QStringLiteral("订单状态："), QStringLiteral("总额："),     QStringLiteral("送至："),
                             QStringLiteral("收货人："),   QStringLiteral("订单编号："), QStringLiteral("下单时间："),
                             QStringLiteral("配送方式：")};
    const QStringList values{loaded ? JQXOrderDetailViewModel::statusWord(d.status) : QString(),
                             loaded ? JQXOrderDetailViewModel::totalText(d) : QString(),
                             d.address,
                             loaded ? QStringLiteral("%1 %2").arg(d.name, d.mobile) : QString(),
                             d.orderId,
                             d.addTime,
                             d.shipping};
    const qreal valueLeft = 75;
    for (int i = 0; i < titles.size(); ++i) {
        const qreal y = 5 + i * 18;
        smallLabel(titles[i], Qt::black, cell->contentView(), QRectF(10, y, valueLeft - 10, 15));
        auto *value = smallLabel(values[i], hex(i == 0 ? "#ed604f" : "#666666"), cell->contentView(),
                                 QRectF(valueLeft, y, ui::Screen::width() - valueLeft - 10, 15));
        if (i == 0) {
            value->setObjectName(QStringLiteral("statusLabel"));
            m_statusLabel = value;
        }
    }
    return cell;
}

ui::TableViewCell *JQXOrderDetailViewController::actionCell() {
    const JQXOrderDetailModel &d = m_viewModel->dataModel();
    ui::TableViewCell *cell = plainCell();
    const qreal width = (ui::Screen::width() - 30) / 2;
    m_logisticsButton = redButton(QStringLiteral("查看物流"), QStringLiteral("logisticsButton"), cell->contentView(),
                                  QRectF(10, 10, width, 28));
    m_confirmButton = redButton(QStringLiteral("确认收货"), QStringLiteral("confirmReceiptButton"),
                                cell->contentView(), QRectF(ui::Screen::width() - 10 - width, 10, width, 28));
    // Only an order awaiting receipt may be confirmed; a finished one shows grey.
    const bool confirmable = JQXOrderDetailViewModel::awaitsReceipt(d.status);
    if (d.status.trimmed() == QLatin1String("4"))
        m_confirmButton->setBackgroundColor(hex("#ababab"), ui::Control::State::Normal);
    m_confirmButton->setEnabled(confirmable);
    QPointer<JQXOrderDetailViewController> self(this);
    m_confirmButton->addAction([self] {
        if (self)
            self->confirmReceipt();
    });
    m_logisticsButton->addAction([self] {
        if (!self)
            return;
        auto *page = new JQXLogisticViewController;
        page->setViewModel(new JQXLogisticViewModel(self->m_viewModel->dataModel()));
        W::pushHidingTabBar(self, page);
    });
    auto *heading = new ui::Label(QStringLiteral("商品信息"), cell->contentView());
    heading->setFont(ui::Font::systemFont(13));
    heading->setFrame(QRectF(10, 46, 120, 20));
    return cell;
}

ui::TableViewCell *JQXOrderDetailViewController::goodsCell() {
    const JQXOrderDetailModel &d = m_viewModel->dataModel();
    ui::TableViewCell *cell = plainCell();
    auto *icon = new ui::ImageView(QPixmap(), cell->contentView());
    icon->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    icon->setCornerRadius(5);
    icon->setFrame(QRectF(10, 15, 60, 60));
    icon->setImageUrl(platform::Settings::instance().imageHost() + d.pic,
                      resourceImage(QStringLiteral("orderCenter_placeHolder")));
    auto *title = smallLabel(d.title, Qt::black, cell->contentView(), QRectF(80, 15, ui::Screen::width() - 90, 30));
    title->setNumberOfLines(2);
    smallLabel(d.isSuccess() ? QStringLiteral("￥%1/件").arg(d.price) : QString(), hex("#666666"), cell->contentView(),
               QRectF(80, 50, ui::Screen::width() - 90, 16));
    return cell;
}

void JQXOrderDetailViewController::leftButtonClick() {
    order_pay::goBackPastPayOrder(this);
}
