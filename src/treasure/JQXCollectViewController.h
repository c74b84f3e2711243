#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "treasure/JQXCollectViewModel.h"

#include <QPointer>
#include <QStringList>

// One collected offer: picture, title, the date it was saved and the advert text.
class JQXCollectTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TreasureCell");

    explicit JQXCollectTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                                     QWidget *parent = nullptr);

    void setCellData(const JQXCollectModel &model);
    // The line along the top of the first row.
    void setTopLineShown(bool shown);

    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Label *dateLabel() const { return m_dateLabel; }
    ui::Label *contextLabel() const { return m_contextLabel; }

    void layoutSubviews() override;

private:
    void initViews();

    ui::ImageView *m_iconImageView = nullptr;
    ui::Label *m_nameLabel = nullptr;
    ui::Label *m_dateLabel = nullptr;
    ui::Label *m_contextLabel = nullptr;
    ui::View *m_bottomLine = nullptr;
    ui::View *m_topLine = nullptr;
};

// The collected offers ("优惠收藏"), ten to a page. "编辑" puts the table into its
// multiple selection; "删除" removes the selected offers on the service, then from
// the list; "取消" leaves the editing. A row opens its box with `status` "1".
class JQXCollectViewController : public JQXBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXCollectViewController(QObject *parent = nullptr);
    ~JQXCollectViewController() override;

    JQXCollectViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXCollectViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }
    bool isEditingOffers() const;
    // The collection ids "删除" would send, in the order the rows were chosen.
    QStringList selectedIds() const;

    void rightButtonClick() override;
    void leftButtonClick() override;
    void deleteCollect();

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return 80; }
    qreal heightForHeader(ui::TableView *, int) override { return 30; }
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;
    void willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didDeselectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void createTableView();
    void loadCollectList();
    void setEditingOffers(bool editing);
    void clearSelection();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void deleted();
    void showNotice(const QString &message, bool confirm);

    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_line;
    // Collection ids in the order their rows were chosen.
    QStringList m_selectionOrder;
    // What "删除" sent, until its answer.
    QStringList m_deleting;

    ViewModelBinding<JQXCollectViewModel> m_viewModel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
