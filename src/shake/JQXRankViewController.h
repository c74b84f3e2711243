#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shake/JQXRankViewModel.h"

#include <QPointer>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One place of the ranking: picture, nickname, count and "第 NN 名", red for the top three.
class JQXRankTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RankCell");

    explicit JQXRankTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                                  QWidget *parent = nullptr);

    void setCellData(const JQXRankModel &model);

    ui::ImageView *logoImgView() const { return m_logoImgView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Label *boxNumLabel() const { return m_boxNumLabel; }
    ui::Label *rankLabel() const { return m_rankLabel; }

    // "第 01 名": at least two digits.
    static QString placeText(qint64 rank);

    void layoutSubviews() override;

private:
    ui::ImageView *m_logoImgView = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::Label *m_boxNumLabel = nullptr;
    ui::Label *m_rankLabel = nullptr;
};

// Yesterday's ranking ("昨日排行"): the user's own place first, then every place.
class JQXRankViewController : public JQXBaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXRankViewController(QObject *parent = nullptr);
    ~JQXRankViewController() override;

    JQXRankViewModel *viewModel() const { return m_viewModel; }
    // The page takes the view model; set before the view loads.
    void setViewModel(JQXRankViewModel *viewModel);
    ui::TableView *tableView() const { return m_tableView; }

    void requestRankList();

    int numberOfSections(ui::TableView *) override { return 2; }
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return 60; }
    qreal heightForHeader(ui::TableView *, int section) override { return section == 0 ? 0 : 10; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void createTableView();

    QPointer<JQXRankViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
