#pragma once

#include "classifieds/ClassifiedsListPage.h"
#include "classifieds/JQXSeekWorkModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>

// "找工作", page 1 of the shake tab: the jobs of the chosen city under a header with
// the city, its chooser and the caption "   今日职位"; a row opens the job's detail.
class JQXSeekWorkViewController : public ClassifiedsListPage,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXSeekWorkViewController(QObject *parent = nullptr);
    ~JQXSeekWorkViewController() override;

    const QList<JQXSeekWorkModel> &jobLists() const { return m_jobLists; }
    ui::Label *address() const { return m_address; }
    ui::Button *selectBtn() const { return m_selectBtn; }

    void selectedaddressTolist() { openCityChooser(); }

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
    void setupTableview();

    QList<JQXSeekWorkModel> m_jobLists;
    QPointer<ui::Label> m_address;
    QPointer<ui::Button> m_selectBtn;
};
