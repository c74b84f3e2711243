/*
 * Requests one house by its id when the view loads and lists the paragraphs of the answer in a
 * table. The id has to be set before that, because the request is sent once and not repeated. The
 * table is made when an answer arrives, so before it, or after a failed request, the page has only
 * its background and bar. The row callbacks read m_dataArr, which is why an answer is stored
 * before the table is created or reloaded.
 */
#include "classifieds/JQXRentHouseDetailViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXRentHouseDetailCell.h"
#include "core/net/BaseModel.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

JQXRentHouseDetailViewController::JQXRentHouseDetailViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("详情"));
    setHidesBottomBarWhenPushed(true);
}

JQXRentHouseDetailViewController::~JQXRentHouseDetailViewController() = default;

ui::View *JQXRentHouseDetailViewController::descriptionHeading(QWidget *parent, qreal width) {
    auto *strip = new ui::View(parent);
    strip->setBackgroundColor(Design::hex("#f1f0f6"));
    strip->resize(int(width), int(kHeaderHeight));
    auto *mark = new ui::ImageView(resourceImage(QStringLiteral("shop_rect")), strip);
    // With a strip 30 high the mark starts at 7.5 and is 15 high, which centres it.
    mark->setFrame(QRectF(10, kHeaderHeight / 4, 8, kHeaderHeight / 2));
    auto *heading = new ui::Label(QStringLiteral("房源描述"), strip);
    heading->setObjectName(QStringLiteral("descriptionHeadingLabel"));
    // The size grows with the screen: 11 at a height of 568, about 12.9 at 667.
    heading->setFont(ui::Font::systemFont(ui::Screen::height() * 11 / 568.0));
    heading->setTextColor(Design::hex("#586b95"));
    heading->setFrame(QRectF(mark->frame().right() + 10, 0, 120, kHeaderHeight));
    return strip;
}

void JQXRentHouseDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    configNavgationBar();
    auto request =
        APIRequset::initWithUrl(platform::Settings::instance().mainHost() + QStringLiteral("renthouse/detail"));
    request->setDelegate(this);
    request->APIGETRequestWithParameters({{QStringLiteral("id"), m_houseId}});
    // m_bag is destroyed before the other members, so the request is cancelled while the fields
    // its callbacks write to still exist.
    m_bag << rx::Disposable([request] { request->cancel(); });
}

void JQXRentHouseDetailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    configNavgationBar();
}

void JQXRentHouseDetailViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // A layout pass can come before the answer has made the table.
    if (m_tableView)
        m_tableView->setFrame(QRectF(view()->rect()));
}

void JQXRentHouseDetailViewController::configNavgationBar() {
    // The button may keep this action longer than the page lives; the guarded pointer is then null
    // and a tap does nothing.
    QPointer<JQXRentHouseDetailViewController> self(this);
    classifieds::configNavgationBar(this, QStringLiteral("详情"), true, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXRentHouseDetailViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void JQXRentHouseDetailViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    const SuccessBaseModel answer = SuccessBaseModel::fromJson(data);
    // Anything but a list empties the paragraphs, and the table is still made, showing its heading
    // without rows.
    m_dataArr = answer.resultCode.isArray() ? answer.resultCode.toArray() : QJsonArray();
    createTableView();
    // Done after the table is made: a new child widget is stacked above its older siblings and
    // could cover a message placed in the view earlier.
    if (!answer.resultCode.isArray())
        classifieds::tipMessage(answer, view());
}

void JQXRentHouseDetailViewController::getDataError() {
    classifieds::tipFailure(view());
}

void JQXRentHouseDetailViewController::createTableView() {
    if (m_tableView) {
        m_tableView->reloadData();
        return;
    }
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("paragraphTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->registerClass<JQXRentHouseDetailCell>(JQXRentHouseDetailCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The layout pass may be over when the answer arrives, so the frame is set here as well.
    m_tableView->setFrame(QRectF(view()->rect()));
    // Qt keeps a child hidden when it is added to a parent that is already visible, until it is
    // shown explicitly.
    m_tableView->show();
}

QString JQXRentHouseDetailViewController::paragraph(int row) const {
    // A row out of range, or an entry that is not an object, leaves json::text() an undefined
    // value.
    return json::text(m_dataArr.at(row).toObject().value(QLatin1String("content")));
}

int JQXRentHouseDetailViewController::numberOfRows(ui::TableView *, int) {
    return int(m_dataArr.size());
}

ui::TableViewCell *JQXRentHouseDetailViewController::cellForRow(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath) {
    // The cast holds because createTableView() registers JQXRentHouseDetailCell under this
    // identifier; another class there would break it.
    auto *cell =
        static_cast<JQXRentHouseDetailCell *>(tableView->dequeueReusableCell(JQXRentHouseDetailCell::kIdentifier));
    cell->contentLabel()->setText(paragraph(indexPath.row));
    // The label's height follows its text, and a reused cell that keeps its size might not be laid
    // out again by itself.
    cell->layoutSubviews();
    return cell;
}

// A paragraph longer than the row's 90 points makes its row taller.
qreal JQXRentHouseDetailViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // An empty paragraph measures 0.5 and gets 90; one measuring 130.5 gets 130.5.
    return std::max(kRowHeight, JQXRentHouseDetailCell::labelHeight(paragraph(indexPath.row)));
}

qreal JQXRentHouseDetailViewController::heightForHeader(ui::TableView *, int) {
    return kHeaderHeight;
}

QWidget *JQXRentHouseDetailViewController::viewForHeader(ui::TableView *tableView, int) {
    return descriptionHeading(nullptr, tableView->width());
}
