#pragma once

#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shop/data/JQXTasteDetailModel.h"
#include "shop/goods/JQXShopCarCell.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

// The cart "购物车": the user's lines, loaded once, each with a mark and a count; the
// bottom bar sums the marked lines (pieces and money, in cents) and settles them into
// the order confirmation. The page keeps each line's count and mark by the line's id,
// so rows handed out again, select all and the sums all read the same state.
class JQXShopCarViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public JQXShopCarCellDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("购物车");
    // The least count a line can have: no order of nothing starts here.
    static constexpr int kLeastCount = 1;

    explicit JQXShopCarViewController(QObject *parent = nullptr);
    ~JQXShopCarViewController() override;

    // The goods whose page opened the cart; kept, not shown.
    const JQXTasteDetailModel &datamodel() const { return m_datamodel; }
    void setDatamodel(const JQXTasteDetailModel &model) { m_datamodel = model; }

    // Every line, in the order of the answer.
    const QList<JQXShopCarModel> &listes() const { return m_listes; }
    // The marked lines, in the order they were marked, and their counts.
    QList<JQXShopCarModel> attentions() const;
    QStringList goodsCounts() const;
    int count(const QString &aid) const { return m_counts.value(aid, kLeastCount); }
    bool isMarked(const QString &aid) const { return m_marked.contains(aid); }
    int totalNum() const;
    qint64 totalPriceCents() const;

    ui::TableView *tableView() const { return m_tableView; }
    ui::Button *selectAllButton() const { return m_selectAll; }
    ui::Button *settlement() const { return m_settlement; }
    ui::Label *allprice() const { return m_allprice; }

    void requestShopCarlist();
    void leftButtonClick();
    void selectedBtnClicked();
    void gotoSureOrderController();
    // The mark of a line was tapped.
    void markTapped(const JQXShopCarModel &line);

    void changeGoogscount(JQXShopCarCell *cell, ui::Button *button) override;

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavgationBar();
    void setupBottomView();
    void setupTableView();
    void listAnswered(const QJsonValue &answer);
    void refreshBottomBar();
    void layoutBars();
    // The row showing the line, when it is on screen.
    JQXShopCarCell *rowOf(const QString &aid) const;

    JQXTasteDetailModel m_datamodel;
    QList<JQXShopCarModel> m_listes;
    QHash<QString, int> m_counts;
    // Marked lines by id, in the order they were marked.
    QStringList m_marked;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::Button> m_selectAll;
    QPointer<ui::Button> m_settlement;
    QPointer<ui::Label> m_allprice;
    rx::DisposeBag m_bag; // last: the request ends first
};
