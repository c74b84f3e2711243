/*
 * Fetches the ranking once when the page loads and shows it in a two-section table. The view model
 * holds the answer and the table reads from it directly, so the page keeps no copy and a
 * successful answer needs only a reload. The table exists before the request goes out, and it can
 * be asked for rows before an answer or without a view model, which the data source methods cover
 * with default values.
 */
#include "shake/JQXRankViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Ownership.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The row

JQXRankTableViewCell::JQXRankTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_logoImgView = new ui::ImageView(contentView());
    m_logoImgView->setObjectName(QStringLiteral("logoImageView"));
    m_logoImgView->setCornerRadius(8);
    m_nameLabel = new ui::Label(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(14));
    m_nameLabel->setTextColor(Design::hex("#566991"));
    m_boxNumLabel = new ui::Label(contentView());
    m_boxNumLabel->setObjectName(QStringLiteral("boxNumLabel"));
    m_boxNumLabel->setFont(ui::Font::systemFont(12));
    m_boxNumLabel->setTextColor(Design::hex("#595959"));
    m_rankLabel = new ui::Label(contentView());
    m_rankLabel->setObjectName(QStringLiteral("rankLabel"));
    m_rankLabel->setFont(ui::Font::systemFont(14));
    m_rankLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rankLabel->setTextColor(Design::hex("#333333"));
}

QString JQXRankTableViewCell::placeText(qint64 rank) {
    // Pads with zeros to two digits in base 10: 7 gives "第 07 名", while 123 keeps its three
    // digits.
    return QStringLiteral("第 %1 名").arg(rank, 2, 10, QLatin1Char('0'));
}

void JQXRankTableViewCell::setCellData(const JQXRankModel &model) {
    m_logoImgView->setImageUrl(Design::imageUrl(model.pic), avatarPlaceholder());
    m_nameLabel->setText(model.nickname);
    // Set on each call, not just for the top places, because a reused cell still carries the
    // colour of the row it showed before.
    m_rankLabel->setTextColor(Design::hex(model.rank <= 3 ? QStringLiteral("#ed604f") : QStringLiteral("#333333")));
    m_rankLabel->setText(placeText(model.rank));
    m_boxNumLabel->setText(model.count);
}

void JQXRankTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The picture is centred vertically and the name and count hang from its frame, so it has to
    // be placed first. In a row 60 high its top is (60 - 36) / 2 = 12, which is also the top of
    // the name.
    const qreal h = contentView()->height();
    const qreal w = contentView()->width();
    m_logoImgView->setFrame(QRectF(10, (h - 36) / 2, 36, 36));
    m_nameLabel->setFrame(QRectF(m_logoImgView->frame().right() + 10, m_logoImgView->frame().top(), 160, 20));
    m_boxNumLabel->setFrame(QRectF(m_nameLabel->frame().left(), m_nameLabel->frame().bottom(), 100, 30));
    m_rankLabel->setFrame(QRectF(w - 10 - 100, 0, 100, h));
}

// The page

JQXRankViewController::JQXRankViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXRankViewController::~JQXRankViewController() = default;

void JQXRankViewController::setViewModel(JQXRankViewModel *viewModel) {
    // Subscriptions are made in viewDidLoad on the view model held at that moment; one set later
    // would get none.
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXRankViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavgationBar(QStringLiteral("昨日排行"));
    navigationBarView()->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    createTableView();
    requestRankList();
    if (!m_viewModel)
        return;
    QPointer<JQXRankViewController> self(this);
    // The handlers hold the page through a QPointer, so a signal that comes after the page is gone
    // does nothing.
    m_bag << m_viewModel->updatedContentSignal().subscribe([self](const QVariant &) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        const JQXShakeRankModel &answer = self->m_viewModel->rankModel();
        // 10000 is the code taken as success. With another code the table is not reloaded and the
        // answer's message is shown as a tip.
        if (answer.code == 10000)
            self->m_tableView->reloadData();
        else
            JQXLoading::JQXToolTipInWindow(answer.message, self->view());
    });
    m_bag << m_viewModel->errorSignal().subscribe([self](const rx::Error &) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, self->view());
    });
}

void JQXRankViewController::createTableView() {
    m_tableView = new ui::TableView(ui::TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("rankTableView"));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    setCurrentScrollView(m_tableView);
    // Gives the new table its frame at once instead of waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void JQXRankViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    // Layout can run before createTableView has made the table.
    if (m_tableView)
        m_tableView->setFrame(
            QRectF(0, NavigatonBarView::kHeight, view()->width(), view()->height() - NavigatonBarView::kHeight));
}

void JQXRankViewController::requestRankList() {
    if (m_viewModel)
        m_viewModel->requestRankList(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
}

int JQXRankViewController::numberOfRows(ui::TableView *, int section) {
    // The user's own place has its row even before an answer; it is then filled from a default
    // model.
    if (section == 0)
        return 1;
    return m_viewModel ? int(m_viewModel->rankModel().allsort.size()) : 0;
}

ui::TableViewCell *JQXRankViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell =
        qobject_cast<JQXRankTableViewCell *>(tableView->dequeueReusableCell(JQXRankTableViewCell::kIdentifier));
    // Nothing to reuse yet: the default arguments give the new cell the same identifier the lookup
    // above uses.
    if (!cell)
        cell = new JQXRankTableViewCell;
    // A named object, so that the reference below can bind to either side without copying the
    // whole ranking.
    const JQXShakeRankModel empty;
    const JQXShakeRankModel &answer = m_viewModel ? m_viewModel->rankModel() : empty;
    // value() returns a default entry for a row outside the list, where indexing would be out of
    // bounds.
    cell->setCellData(indexPath.section == 0 ? answer.rankModel : answer.allsort.value(indexPath.row));
    return cell;
}
