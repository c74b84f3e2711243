#pragma once

#include "classifieds/ClassifiedsListPage.h"
#include "core/net/APIRequset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QJsonArray>
#include <QPointer>

// "租房子", page 3 of the shake tab: the houses of the chosen city under a header with
// the city, its chooser, "今日房源" and "发布"; a row opens the house's description,
// "发布" the house form, after which the list is asked again.
class JQXRentHouseViewController : public ClassifiedsListPage,
                                   public APIRequestDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr qreal kRowHeight = 90;

    explicit JQXRentHouseViewController(QObject *parent = nullptr);
    ~JQXRentHouseViewController() override;

    const QJsonArray &dataArr() const { return m_dataArr; }
    ui::Label *placeLabel() const { return m_placeLabel; }
    ui::Button *placeBtn() const { return m_placeBtn; }
    ui::Button *publishBtn() const { return m_publishBtn; }

    void selectPlaceBtn() { openCityChooser(); }
    void publishInfo();

    // A list answer whose "resultCode" is not a list shows no rows and its message.
    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void showCity(const QString &city) override;
    void dropRows() override;
    void requestList(const QString &city) override;

private:
    void createHeaderView();
    void createTableView();

    QJsonArray m_dataArr;
    QPointer<ui::Label> m_placeLabel;
    QPointer<ui::Button> m_placeBtn;
    QPointer<ui::Button> m_publishBtn;
};
