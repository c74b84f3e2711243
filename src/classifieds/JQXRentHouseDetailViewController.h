#pragma once

#include "core/net/APIRequset.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QPointer>

// "详情" of one house to rent: its description as paragraphs under "房源描述".
class JQXRentHouseDetailViewController : public ui::ViewController,
                                         public APIRequestDelegate,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 90;
    static constexpr qreal kHeaderHeight = 30;

    explicit JQXRentHouseDetailViewController(QObject *parent = nullptr);
    ~JQXRentHouseDetailViewController() override;

    QString houseId() const { return m_houseId; }
    void setHouseId(const QString &houseId) { m_houseId = houseId; }
    const QJsonArray &dataArr() const { return m_dataArr; }
    ui::TableView *tableView() const { return m_tableView; }

    // The strip "房源描述" with its mark, 30 high, as the detail and the preview show it.
    static ui::View *descriptionHeading(QWidget *parent, qreal width);

    void leftButtonClick();
    // An answer whose "resultCode" is not a list shows no paragraphs and its message.
    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configNavgationBar();
    void createTableView();
    QString paragraph(int row) const;

    QString m_houseId;
    QJsonArray m_dataArr;
    QPointer<ui::TableView> m_tableView;
    rx::DisposeBag m_bag; // last: the request ends first
};
