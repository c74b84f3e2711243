/*
 * Shows a shipment in a table of two sections: one summary row, then one row for each event of the
 * trace. Loading the view sets up the table, binds the view model and sends the request; the
 * outcome comes back through contentUpdated or requestFailed. The rows are drawn straight from the
 * view model's stored answer, so the page keeps no copy of its own.
 */
#include "shop/orders/JQXLogisticViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "shop/orders/OrderUI.h"

namespace {

// The frame may be empty when the caller fits the label to its text afterwards, as the captions
// do.
ui::Label *line(const QString &text, const QColor &color, QWidget *parent, const QRectF &frame, qreal fontSize = 12) {
    return order_ui::label(text, fontSize, color, parent, frame);
}

} // namespace

JQXLogisticViewController::JQXLogisticViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXLogisticViewController::~JQXLogisticViewController() = default;

void JQXLogisticViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    Makers::configBackBar(this, QStringLiteral("物流详情"), ui::Font::boldSystemFont(20));
    const qreal top = NavigatonBarView::kHeight;
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("logisticTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Binding comes before the request, so no answer can arrive unheard.
    m_viewModel.bind(this, m_bag, &JQXLogisticViewController::contentUpdated,
                     &JQXLogisticViewController::requestFailed);
    // The loading sign is shown only when a request really went out; after a false no answer would
    // come to take it away.
    if (m_viewModel && m_viewModel->requestOrderLogistic())
        JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), view());
}

void JQXLogisticViewController::contentUpdated(const QVariant &) {
    // Hidden before the check, so a refused answer ends the wait too.
    JQXLoading::hideHUDAnimated(true, view());
    if (!m_viewModel->dataModel().isSuccess()) {
        JQXLoading::JQXToolTipInWindow(m_viewModel->dataModel().message, view());
        return;
    }
    m_tableView->reloadData();
}

void JQXLogisticViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

int JQXLogisticViewController::numberOfSections(ui::TableView *) {
    return 2;
}

// The summary row stands from the start, while an empty trace simply gives section 1 no rows.
int JQXLogisticViewController::numberOfRows(ui::TableView *, int section) {
    return section == 0 ? 1 : int(m_viewModel->dataModel().data.size());
}

// cellForRow takes its row height from here as well, so the rail, text and separator follow a
// change to the 60.
qreal JQXLogisticViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    return indexPath.section == 0 ? 80 : 60;
}

ui::TableViewCell *JQXLogisticViewController::cellForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // A new cell is built on each call, so nothing from another row has to be cleared.
    auto *cell = new ui::TableViewCell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    QWidget *content = cell->contentView();
    const JQXLogisticModel &m = m_viewModel->dataModel();
    const qreal w = ui::Screen::width();
    // stateWord has a word for any input, so the success check keeps the state blank until a good
    // answer is there.
    if (indexPath.section == 0) {
        // Captions stacked 5 apart; each value centred on its caption, in one column.
        const QString values[] = {m.isSuccess() ? JQXLogisticViewModel::stateWord(m.state) : QString(), m.expressName,
                                  m.expressId};
        const char *const captions[] = {"物流状态:", "快递公司:", "快递单号:"};
        qreal y = 10;
        qreal valueLeft = 0;
        for (int i = 0; i < 3; ++i) {
            ui::Label *caption = line(QString::fromUtf8(captions[i]), Qt::black, content, QRectF(15, y, 0, 0));
            caption->sizeToFit();
            // The first caption alone sets the value column. That works because all three have
            // four characters and a colon; a longer one would run into its value.
            if (i == 0)
                valueLeft = caption->frame().right() + 5;
            ui::Label *value = line(values[i], i == 0 ? Design::hex("#ed604f") : QColor(Qt::black), content,
                                    QRectF(valueLeft, y, w - valueLeft - 10, caption->height()));
            if (i == 0) {
                // Kept for stateLabel(); it follows the summary cell built last.
                m_stateLabel = value;
                m_stateLabel->setObjectName(QStringLiteral("logisticStatusLabel"));
            }
            y = caption->frame().bottom() + 5;
        }
        return cell;
    }
    const Logistic_contentModel &event = m.data.at(indexPath.row);
    const int total = int(m.data.size());
    // With a single event both flags are true: both rail parts turn white and just the dot and the
    // thin mark under it remain.
    const bool current = indexPath.row == 0;
    const bool last = indexPath.row == total - 1;
    // The time line runs from the first dot to the last: white above the first, below the last.
    const qreal h = heightForRow(nullptr, indexPath);
    // In a 60 high row the upper rail covers 0 to 20, the mark 20 to 21 and the lower rail 21 to
    // 60, so the rails of neighbouring rows meet without a gap.
    const qreal third = h / 3;
    const auto rail = [content](const QColor &colour, const QRectF &frame) {
        auto *part = new ui::View(content);
        part->setBackgroundColor(colour);
        part->setFrame(frame);
    };
    rail(current ? QColor(Qt::white) : Design::hex("#cecece"), QRectF(20, 0, 3, third));
    rail(Design::hex("#666666"), QRectF(20, third, 3, 1));
    rail(last ? QColor(Qt::white) : Design::hex("#cecece"), QRectF(20, third + 1, 3, h - third - 1));
    const QPixmap dotPicture = resourceImage(current ? QStringLiteral("order_logistic_selected")
                                                     : QStringLiteral("order_logistic_unselected"));
    auto *dot = new ui::ImageView(dotPicture, content);
    dot->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    const QSizeF dotSize = dotPicture.deviceIndependentSize();
    // The dot is centred on the rail whatever its picture's size: 20 plus half the rail's width of
    // 3 is 21.5, and third + 0.5 is the middle of the mark.
    dot->setFrame(
        QRectF(21.5 - dotSize.width() / 2, third + 0.5 - dotSize.height() / 2, dotSize.width(), dotSize.height()));
    auto *text = line(event.context + QLatin1Char('\n') + event.time,
                      current ? Design::hex("#ed604f") : Design::hex("#666666"), content, QRectF(33, 0, w - 43, h), 13);
    text->setNumberOfLines(0);
    auto *separator = new ui::View(content);
    separator->setBackgroundColor(Design::hex("#cecece"));
    // Starts at 33 like the text, so it does not cut through the rail.
    separator->setFrame(QRectF(33, h - 0.5, w - 33, 0.5));
    return cell;
}
