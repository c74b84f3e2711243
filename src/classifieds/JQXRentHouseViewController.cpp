/*
 * Shows the houses of the chosen city under a header whose buttons open the city chooser and the
 * publishing form. The base class looks after the city and reaches this page through showCity(),
 * dropRows() and requestList(). Answers and failures both end in createTableView(), which makes
 * the table the first time and reloads it later. m_dataArr is the single source for the rows, so
 * it is changed before each reload. A published house leads back to loadCity().
 */
#include "classifieds/JQXRentHouseViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXPublishHouseInfoController.h"
#include "classifieds/JQXRentHouseCell.h"
#include "classifieds/JQXRentHouseDetailViewController.h"
#include "core/net/BaseModel.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

JQXRentHouseViewController::JQXRentHouseViewController(QObject *parent)
    : ClassifiedsListPage(QStringLiteral("租房子"), parent) {}

JQXRentHouseViewController::~JQXRentHouseViewController() = default;

void JQXRentHouseViewController::viewDidLoad() {
    ClassifiedsListPage::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // The header comes before loadCity(), because showCity() writes straight into the label made
    // here.
    createHeaderView();
    loadCity();
}

void JQXRentHouseViewController::createHeaderView() {
    ui::View *header = createHeaderStrip();
    const qreal h = kHeaderHeight;
    const QColor grey = Design::hex("#555555");
    m_placeLabel = classifieds::label(header, QString(), 17, grey);
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_placeLabel->setTextAlignment(Qt::AlignCenter);
    m_placeLabel->setFrame(QRectF(10, 0, 80, h));
    const QPixmap triangle = resourceImage(QStringLiteral("CityGroup_triangle"));
    auto *mark = new ui::ImageView(triangle, header);
    mark->setFrame(QRectF(90, (h - triangle.height()) / 2, triangle.width(), triangle.height()));
    m_placeBtn = new ui::Button(header);
    m_placeBtn->setObjectName(QStringLiteral("placeButton"));
    // One button covers both the city name and the triangle: with a triangle 12 wide it runs from
    // 10 to 102. It is created after them and so lies on top and gets the taps.
    m_placeBtn->setFrame(QRectF(10, 0, mark->frame().right() - 10, h));
    QPointer<JQXRentHouseViewController> self(this);
    m_placeBtn->addAction([self] {
        if (self)
            self->selectPlaceBtn();
    });

    const QPixmap house = resourceImage(QStringLiteral("CityGroup_houseSource"));
    // The icon is centred 45 left of the middle to leave room for the caption. In a header 320
    // wide the centre is 115, an icon 20 wide spans 105 to 125, and the caption 135 to 215.
    const qreal centre = header->width() / 2 - 45;
    auto *houseMark = new ui::ImageView(house, header);
    houseMark->setFrame(QRectF(centre - house.width() / 2.0, (h - house.height()) / 2, house.width(), house.height()));
    auto *caption = classifieds::label(header, QStringLiteral("今日房源"), 17, grey);
    caption->setFrame(QRectF(houseMark->frame().right() + 10, 0, 80, h));

    auto *publishText = classifieds::label(header, QStringLiteral("发布"), 17, grey);
    // This group is placed from the right edge inwards. At 320 wide the text spans 274 to 310, and
    // an icon 20 wide spans 244 to 264.
    publishText->setFrame(QRectF(header->width() - 10 - 36, 0, 36, h));
    const QPixmap publish = resourceImage(QStringLiteral("CityGroup_publish"));
    auto *publishMark = new ui::ImageView(publish, header);
    publishMark->setFrame(QRectF(publishText->frame().left() - 10 - publish.width(), (h - publish.height()) / 2,
                                 publish.width(), publish.height()));
    m_publishBtn = new ui::Button(header);
    m_publishBtn->setObjectName(QStringLiteral("publishButton"));
    // Spans icon, gap and text, 244 to 310 in the same example, so the whole group can be tapped.
    m_publishBtn->setFrame(
        QRectF(publishMark->frame().left(), 0, publishText->frame().right() - publishMark->frame().left(), h));
    m_publishBtn->addAction([self] {
        if (self)
            self->publishInfo();
    });
}

void JQXRentHouseViewController::showCity(const QString &city) {
    m_placeLabel->setText(city);
}

void JQXRentHouseViewController::dropRows() {
    // The array is emptied first because the reload reads it; before the first answer there is no
    // table to reload.
    m_dataArr = QJsonArray();
    if (tableView())
        tableView()->reloadData();
}

void JQXRentHouseViewController::requestList(const QString &city) {
    auto request =
        APIRequset::initWithUrl(platform::Settings::instance().mainHost() + QStringLiteral("renthouse/gethouses"));
    request->setDelegate(this);
    // The page number is fixed, so one request brings at most 100 houses and no later page is
    // asked for.
    request->APIGETRequestWithParameters(
        {{QStringLiteral("city"), city}, {QStringLiteral("pageNumber"), 1}, {QStringLiteral("pageSize"), kPageSize}});
    // The request is cancelled through m_requests, so it ends when that bag is disposed.
    m_requests << rx::Disposable([request] { request->cancel(); });
}

void JQXRentHouseViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    const SuccessBaseModel answer = SuccessBaseModel::fromJson(data);
    // There are three outcomes. A readable success replaces the rows. An unreadable answer or a
    // refusal clears them only if dropsShownRows() says so; otherwise the earlier rows stay.
    const bool unreadable = classifieds::tipUnreadableList(answer, view());
    listAnswered(unreadable);
    if (!unreadable && answer.isSuccess()) {
        m_dataArr = answer.resultCode.toArray();
        rowsShown();
    } else if (dropsShownRows()) {
        m_dataArr = QJsonArray();
    }
    createTableView();
    // An unreadable answer was already handled by tipUnreadableList(), so this message is left to
    // readable refusals. It comes after createTableView(), since a newly made table would be
    // stacked above it.
    if (!unreadable && !answer.isSuccess())
        classifieds::tipMessage(answer, view());
}

void JQXRentHouseViewController::getDataError() {
    // The table is made all the same: pulling it down asks again.
    if (dropsShownRows())
        m_dataArr = QJsonArray();
    createTableView();
    // Passes the same flag as an unreadable answer does.
    listAnswered(true);
    classifieds::tipFailure(view());
}

// Made with the first answer; later answers reload it.
void JQXRentHouseViewController::createTableView() {
    if (ui::TableView *table = tableView()) {
        table->reloadData();
        return;
    }
    auto *table = new ui::TableView(view());
    table->setObjectName(QStringLiteral("houseTableView"));
    table->registerClass<JQXRentHouseCell>(JQXRentHouseCell::kIdentifier);
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setDataSource(this);
    table->setDelegate(this);
    placeTable(table);
    // The view may already be visible when the answer arrives, and a child added then stays hidden
    // until shown.
    table->show();
}

int JQXRentHouseViewController::numberOfRows(ui::TableView *, int) {
    return int(m_dataArr.size());
}

ui::TableViewCell *JQXRentHouseViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // The cast relies on createTableView() registering JQXRentHouseCell under this identifier.
    auto *cell = static_cast<JQXRentHouseCell *>(tableView->dequeueReusableCell(JQXRentHouseCell::kIdentifier));
    cell->setHouse(m_dataArr.at(indexPath.row).toObject());
    return cell;
}

qreal JQXRentHouseViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    // One height suits all rows because the cell reserves the same two title lines whatever the
    // text.
    return kRowHeight;
}

void JQXRentHouseViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // Comes before the range check, so the highlight goes away even when no page is opened.
    tableView->deselectRow(indexPath, true);
    // With 3 houses rows 0 to 2 open a page, while row 3 or a negative row does nothing.
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return;
    auto *detail = new JQXRentHouseDetailViewController;
    // Set before the push, because the detail page sends its request with this id as its view
    // loads.
    detail->setHouseId(json::text(m_dataArr.at(indexPath.row).toObject().value(QLatin1String("id"))));
    pushPage(detail, true);
}

void JQXRentHouseViewController::publishInfo() {
    auto *form = new JQXPublishHouseInfoController;
    // The form keeps the callback and may outlast this page, so it holds a guarded pointer rather
    // than this.
    QPointer<JQXRentHouseViewController> self(this);
    form->setPublished([self] {
        if (self)
            self->loadCity();
    });
    pushPage(form, true);
}
