#include "shop/orders/JQXLogisticViewController.h"

#include "app/NavigatonBarView.h"
#include "core/ui/JQXLoading.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "shop/orders/OrderUI.h"
#include "wallet/JQXWalletUI.h"

namespace {

using W = JQXWalletUI;

using order_ui::hex;

ui::Label *line(const QString &text, const QColor &color, QWidget *parent, const QRectF &frame) {
    return order_ui::label(text, 13, color, parent, frame);
}

} // namespace

JQXLogisticViewController::JQXLogisticViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXLogisticViewController::~JQXLogisticViewController() = default;

void JQXLogisticViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    W::configBackBar(this, QStringLiteral("物流详情"), ui::Font::boldSystemFont(20));
    const qreal top = NavigatonBarView::kHeight;
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("logisticTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_viewModel.bind(this, m_bag, &JQXLogisticViewController::contentUpdated,
                     &JQXLogisticViewController::requestFailed);
    if (m_viewModel && m_viewModel->requestOrderLogistic())
        JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), view());
}

void JQXLogisticViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    if (!m_viewModel->dataModel().isSuccess()) {
        JQXLoading::JQXToolTipInWindow(m_viewModel->dataModel().message, view());
        return;
    }
    m_tableView->reloadData();
}

void JQXLogisticViewController::requestFailed(const rx::Error &) {
    W::showNetworkFailure(view());
}

int JQXLogisticViewController::numberOfSections(ui::TableView *) {
    return 2;
}

int JQXLogisticViewController::numberOfRows(ui::TableView *, int section) {
    return section == 0 ? 1 : int(m_viewModel->dataModel().data.size());
}

qreal JQXLogisticViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    return indexPath.section == 0 ? 80 : 60;
}

ui::TableViewCell *JQXLogisticViewController::cellForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    auto *cell = new ui::TableViewCell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    QWidget *content = cell->contentView();
    const JQXLogisticModel &m = m_viewModel->dataModel();
    const qreal w = ui::Screen::width();
    if (indexPath.section == 0) {
        const bool loaded = m.isSuccess();
        line(QStringLiteral("物流状态:"), Qt::black, content, QRectF(10, 5, 70, 22));
        m_stateLabel = line(loaded ? JQXLogisticViewModel::stateWord(m.state) : QString(), hex("#ed604f"), content,
                            QRectF(80, 5, w - 90, 22));
        m_stateLabel->setObjectName(QStringLiteral("logisticStatusLabel"));
        line(QStringLiteral("快递公司:"), Qt::black, content, QRectF(10, 29, 70, 22));
        line(m.expressName, hex("#666666"), content, QRectF(80, 29, w - 90, 22));
        line(QStringLiteral("快递单号:"), Qt::black, content, QRectF(10, 53, 70, 22));
        line(m.expressId, hex("#666666"), content, QRectF(80, 53, w - 90, 22));
        return cell;
    }
    const Logistic_contentModel &event = m.data.at(indexPath.row);
    const bool current = indexPath.row == 0;
    auto *rail = new ui::View(content);
    rail->setBackgroundColor(hex("#cecece"));
    rail->setFrame(QRectF(20, current ? 20 : 0, 3, current ? 40 : 60));
    auto *dot = new ui::View(content);
    dot->setBackgroundColor(current ? hex("#ed604f") : hex("#cecece"));
    dot->setCornerRadius(6);
    dot->setFrame(QRectF(15.5, 14, 12, 12));
    auto *text = line(event.context + QLatin1Char('\n') + event.time, current ? hex("#ed604f") : hex("#666666"),
                      content, QRectF(33, 0, w - 43, 60));
    text->setNumberOfLines(0);
    return cell;
}
