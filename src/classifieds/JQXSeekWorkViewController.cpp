/*
 * Shows the jobs of one city as a table under a header strip. viewDidLoad builds the header and
 * the table and then starts loading the city; requestList asks the service for that city's jobs,
 * and a good answer replaces m_jobLists and reloads the table, whose callbacks read their rows
 * from that list. A refusal, an unreadable answer or a failure clears the list only when
 * dropsShownRows says so. Tapping a row opens the detail page with the job's aid.
 */
#include "classifieds/JQXSeekWorkViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSeekWorkCell.h"
#include "classifieds/JQXSeekWorkService.h"
#include "classifieds/JQXWorkDetailViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

JQXSeekWorkViewController::JQXSeekWorkViewController(QObject *parent)
    : ClassifiedsListPage(QStringLiteral("找工作"), parent) {}

JQXSeekWorkViewController::~JQXSeekWorkViewController() = default;

void JQXSeekWorkViewController::viewDidLoad() {
    ClassifiedsListPage::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // showCity writes to m_address unchecked, so the header has to be built before the city is
    // loaded.
    setupTableview();
    loadCity();
}

void JQXSeekWorkViewController::setupTableview() {
    ui::View *header = createHeaderStrip();
    auto *caption = new ui::Button(QStringLiteral("   今日职位"), header);
    caption->setObjectName(QStringLiteral("captionButton"));
    caption->setImage(QIcon(resourceImage(QStringLiteral("zufangzi"))));
    caption->setTitleColor(Design::hex("#555555"));
    caption->setFont(ui::Font::systemFont(17));
    caption->setUserInteractionEnabled(false);
    caption->setFrame(QRectF((header->width() - Design::s(120)) / 2, 10, Design::s(120), kHeaderHeight - 20));

    m_address = classifieds::label(header, QString(), 17, Design::hex("#555555"));
    m_address->setObjectName(QStringLiteral("addressLabel"));
    m_address->setFrame(QRectF(10, 0, 80, kHeaderHeight));
    const QPixmap triangle = resourceImage(QStringLiteral("CityGroup_triangle"));
    auto *mark = new ui::ImageView(triangle, header);
    mark->setFrame(QRectF(m_address->frame().right(), (kHeaderHeight - triangle.height()) / 2, triangle.width(),
                          triangle.height()));
    m_selectBtn = new ui::Button(header);
    m_selectBtn->setObjectName(QStringLiteral("selectButton"));
    // Made after the label and the triangle, the button lies over both and takes their taps: with
    // a triangle 12 wide it covers x from 10 to 102.
    m_selectBtn->setFrame(QRectF(10, 0, mark->frame().right() - 10, kHeaderHeight));
    QPointer<JQXSeekWorkViewController> self(this);
    m_selectBtn->addAction([self] {
        if (self)
            self->selectedaddressTolist();
    });

    auto *table = new ui::TableView(view());
    table->setObjectName(QStringLiteral("jobsTableView"));
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setDataSource(this);
    table->setDelegate(this);
    placeTable(table);
}

void JQXSeekWorkViewController::showCity(const QString &city) {
    m_address->setText(city);
}

void JQXSeekWorkViewController::dropRows() {
    m_jobLists.clear();
    if (tableView())
        tableView()->reloadData();
}

void JQXSeekWorkViewController::requestList(const QString &city) {
    QPointer<JQXSeekWorkViewController> self(this);
    m_requests << JQXSeekWorkService::seekworkpostWithparam(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("cityName"), city}},
        [self](const QList<JQXSeekWorkModel> &jobs, const SuccessBaseModel &answer) {
            if (!self)
                return;
            const bool unreadable = classifieds::tipUnreadableList(answer, self->view());
            self->listAnswered(unreadable);
            // For an unreadable list `||` skips tipRefusal, so the answer is not judged twice. A
            // refusal has reached listAnswered as false; only unreadable answers and failures are
            // passed as true.
            if (unreadable || classifieds::tipRefusal(answer, self->view())) {
                if (self->dropsShownRows()) {
                    self->m_jobLists.clear();
                    self->tableView()->reloadData();
                }
                return;
            }
            // The answer replaces the list as a whole, nothing is appended. The reload comes last,
            // so that the table asks for its rows from the new list.
            self->m_jobLists = jobs;
            self->rowsShown();
            self->tableView()->reloadData();
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            self->listAnswered(true);
            if (self->dropsShownRows()) {
                self->m_jobLists.clear();
                self->tableView()->reloadData();
            }
            classifieds::tipFailure(self->view());
        });
}

int JQXSeekWorkViewController::numberOfRows(ui::TableView *, int) {
    return int(m_jobLists.size());
}

ui::TableViewCell *JQXSeekWorkViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    JQXSeekWorkCell *cell = JQXSeekWorkCell::SeekWorkCellWithtableView(tableView);
    // value() gives an empty job for a row past the end, where at() would be out of range.
    cell->setSeekWorkmodel(m_jobLists.value(indexPath.row));
    return cell;
}

qreal JQXSeekWorkViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(70);
}

void JQXSeekWorkViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, true);
    // at() needs a valid index, so a row that the list does not have opens nothing.
    if (indexPath.row < 0 || indexPath.row >= m_jobLists.size())
        return;
    auto *detail = new JQXWorkDetailViewController;
    // The aid has to be set before the push, because the detail page asks for the job as soon as
    // its view loads.
    detail->setAid(m_jobLists.at(indexPath.row).aid);
    pushPage(detail, true);
}
