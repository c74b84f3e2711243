/*
 * Lists the second-hand offers of a city and leads to their detail page and to the publishing
 * form. The rows live in m_seconLists, which the table reads through this class as its data
 * source, so each change to the list is followed by reloadData(). showCity() and requestList()
 * take the city as an argument, and a published offer starts the round again through loadCity().
 */
#include "classifieds/JQXSecondhandViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSecondHandCell.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSecondHandPublishViewController.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

JQXSecondhandViewController::JQXSecondhandViewController(QObject *parent)
    : ClassifiedsListPage(QStringLiteral("淘二手"), parent) {}

JQXSecondhandViewController::~JQXSecondhandViewController() = default;

void JQXSecondhandViewController::viewDidLoad() {
    ClassifiedsListPage::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    createTableview();
    // The city is loaded last, because showCity() writes to the header's views and the answer to
    // requestList() reloads the table. Both are created in createTableview().
    loadCity();
}

void JQXSecondhandViewController::createTableview() {
    ui::View *header = createHeaderStrip();
    auto *table = new ui::TableView(view());
    table->setObjectName(QStringLiteral("secondhandTableView"));
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setDataSource(this);
    table->setDelegate(this);
    placeTable(table);

    m_placeLabel = classifieds::label(header, QString(), 17, Design::hex("#555555"));
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_placeLabel->setTextAlignment(Qt::AlignCenter);
    const QPixmap triangle = resourceImage(QStringLiteral("CityGroup_triangle"));
    m_triangle = new ui::ImageView(triangle, header);
    m_triangle->resize(triangle.size());
    // Created after the label and the triangle, the button lies above both and takes the taps on
    // either. showCity() gives it its frame.
    m_placeBtn = new ui::Button(header);
    m_placeBtn->setObjectName(QStringLiteral("placeButton"));
    // Both button actions share this guarded pointer, so a tap handled after the page is gone does
    // nothing.
    QPointer<JQXSecondhandViewController> self(this);
    m_placeBtn->addAction([self] {
        if (self)
            self->selectPlaceBtn();
    });

    auto *caption = new ui::Button(QStringLiteral(" 今日货源"), header);
    caption->setObjectName(QStringLiteral("captionButton"));
    caption->setImage(QIcon(resourceImage(QStringLiteral("zufangzi"))));
    caption->setTitleColor(Design::hex("#555555"));
    caption->setTitleColor(Design::hex("#555555"), ui::Control::State::Disabled);
    caption->setFont(ui::Font::systemFont(17));
    // The caption is a button for its icon beside the text. It is disabled, which is why its
    // colour is also set for the disabled state.
    caption->setEnabled(false);
    caption->setFrame(QRectF((header->width() - Design::s(120)) / 2, 10, Design::s(120), kHeaderHeight - 20));

    m_publishBtn = new ui::Button(QStringLiteral("  发布"), header);
    m_publishBtn->setObjectName(QStringLiteral("publishButton"));
    m_publishBtn->setImage(QIcon(resourceImage(QStringLiteral("publish"))));
    m_publishBtn->setTitleColor(Design::hex("#555555"));
    m_publishBtn->setFont(ui::Font::systemFont(17));
    m_publishBtn->setFrame(QRectF(header->width() - Design::s(80), 10, Design::s(80), kHeaderHeight - 20));
    m_publishBtn->addAction([self] {
        if (self)
            self->publishBtnClick();
    });
}

// The label follows its city's length, so a longer name is not cut.
void JQXSecondhandViewController::showCity(const QString &city) {
    m_placeLabel->setText(city);
    // A short name still gets a width of Design::s(30).
    const qreal width = std::max(Design::s(30), m_placeLabel->sizeThatFits(QSizeF()).width());
    m_placeLabel->setFrame(QRectF(10, 10, width, kHeaderHeight - 20));
    m_triangle->move(int(m_placeLabel->frame().right() + 10), 17);
    // QRect::right() is one less than the true edge, hence the + 1. With a label 60 wide and a
    // triangle 10 wide, the label ends at 70, the triangle covers 80 to 90, and the button is 80
    // wide from 10.
    m_placeBtn->setFrame(QRectF(10, 10, m_triangle->geometry().right() + 1 - 10, kHeaderHeight - 20));
}

void JQXSecondhandViewController::getsecondhandListTonetwork() {
    loadCity();
}

void JQXSecondhandViewController::dropRows() {
    // The list is emptied before the reload, since numberOfRows() reads it. The table is tested
    // because it may not exist yet.
    m_seconLists.clear();
    if (tableView())
        tableView()->reloadData();
}

void JQXSecondhandViewController::requestList(const QString &city) {
    QPointer<JQXSecondhandViewController> self(this);
    // The request asks for page 1, so the list holds a single page of offers. A new answer
    // replaces the rows and does not add to them.
    m_requests << JQXSeekWorkService::secondhandpostWithparam(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("source"), QStringLiteral("ios")},
         {QStringLiteral("pageNumber"), 1},
         {QStringLiteral("pageSize"), kPageSize},
         {QStringLiteral("cityName"), city}},
        [self](const QList<JQXSecondHandModel> &offers, const SuccessBaseModel &answer) {
            if (!self)
                return;
            const bool unreadable = classifieds::tipUnreadableList(answer, self->view());
            self->listAnswered(unreadable);
            // The tests run in this order so that an unreadable answer gives one tip: tipRefusal()
            // is then not called. A refusal was still readable, so listAnswered() has been told
            // false for it.
            if (unreadable || classifieds::tipRefusal(answer, self->view())) {
                // After a bad answer the old rows stay unless dropsShownRows() says they must go.
                if (self->dropsShownRows()) {
                    self->m_seconLists.clear();
                    self->tableView()->reloadData();
                }
                return;
            }
            self->m_seconLists = offers;
            self->rowsShown();
            self->tableView()->reloadData();
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            // A failed request is reported just like an unreadable answer, and the same rule
            // decides about the old rows.
            self->listAnswered(true);
            if (self->dropsShownRows()) {
                self->m_seconLists.clear();
                self->tableView()->reloadData();
            }
            classifieds::tipFailure(self->view());
        });
}

void JQXSecondhandViewController::publishBtnClick() {
    auto *form = new JQXSecondHandPublishViewController;
    QPointer<JQXSecondhandViewController> self(this);
    // The form may outlive this page, so the callback holds a guarded pointer. Reloading after a
    // publication lets the new offer appear in the list.
    form->setPublished([self] {
        if (self)
            self->getsecondhandListTonetwork();
    });
    pushPage(form, false);
}

int JQXSecondhandViewController::numberOfRows(ui::TableView *, int) {
    return int(m_seconLists.size());
}

ui::TableViewCell *JQXSecondhandViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    JQXSecondHandCell *cell = JQXSecondHandCell::SecondHandCellWithtableView(tableView);
    // value() gives an empty offer for a row outside the list, where at() would require a valid
    // index. Each cell is set and refreshed here because it may be a recycled one.
    cell->setJQXSecondHandModel(m_seconLists.value(indexPath.row));
    cell->refreshData();
    return cell;
}

qreal JQXSecondhandViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(70);
}

void JQXSecondhandViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // at() below needs a valid index, so a tap on a row that no longer exists is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_seconLists.size())
        return;
    auto *detail = new JQXSecondHandDetailViewController;
    // The id is set before the push, because the detail page reads it for its request as soon as
    // its view loads.
    detail->setSuId(m_seconLists.at(indexPath.row).aid);
    pushPage(detail, false);
}
