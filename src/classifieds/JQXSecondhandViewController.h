#pragma once

#include "classifieds/ClassifiedsListPage.h"
#include "classifieds/JQXSecondHandModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>

// "淘二手", page 2 of the shake tab: the first ten offers of the chosen city under a
// header with the city, its chooser, " 今日货源" and "  发布"; a row opens the offer,
// "发布" the publishing form, after which the list is asked again.
class JQXSecondhandViewController : public ClassifiedsListPage,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit JQXSecondhandViewController(QObject *parent = nullptr);
    ~JQXSecondhandViewController() override;

    const QList<JQXSecondHandModel> &seconLists() const { return m_seconLists; }
    ui::Label *placeLabel() const { return m_placeLabel; }
    ui::Button *placeBtn() const { return m_placeBtn; }
    ui::Button *publishBtn() const { return m_publishBtn; }

    void selectPlaceBtn() { openCityChooser(); }
    void publishBtnClick();
    // Asks for the chosen city's first page again.
    void getsecondhandListTonetwork();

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
    void createTableview();

    QList<JQXSecondHandModel> m_seconLists;
    QPointer<ui::Label> m_placeLabel;
    QPointer<ui::ImageView> m_triangle;
    QPointer<ui::Button> m_placeBtn;
    QPointer<ui::Button> m_publishBtn;
};
