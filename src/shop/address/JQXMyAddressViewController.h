#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/data/JQXOrderMyAddressModel.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

// "我的地址": the user's delivery addresses, fresh each time the page shows. "编辑"
// enters marking mode, where rows are marked for one deletion; in manage kind a tap
// edits an address, in choose kind it hands the address to the opener and goes back.
// Marks are kept by address id, so reloads and deletions act on exactly the addresses
// the user marked.
class JQXMyAddressViewController : public JQXBaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT
public:
    // The chosen address and false; or no address and true when a deletion emptied the list.
    using Block = std::function<void(const std::optional<JQXOrderMyAddressModel> &, bool)>;

    static inline const QString kTitle = QStringLiteral("我的地址");
    static inline const QString kEdit = QStringLiteral("编辑");
    static inline const QString kDelete = QStringLiteral("删除");
    static inline const QString kCancel = QStringLiteral("取消");
    static constexpr qreal kRowHeight = 80;

    explicit JQXMyAddressViewController(QObject *parent = nullptr);
    ~JQXMyAddressViewController() override;

    JQXMyAddressViewModel *viewModel() const;
    // Takes the view model; set by the opener before the push.
    void setViewModel(JQXMyAddressViewModel *viewModel);
    void setBlock(Block block) { m_block = std::move(block); }

    ui::TableView *tableView() const { return m_tableView; }
    ui::Button *addAddressButton() const { return m_addButton; }
    // Marking mode: the bar's right label reads "删除".
    bool isMarking() const;
    // The marked addresses' ids, in marking order.
    const QStringList &markedIds() const { return m_marked; }

    void loadMyAddressList();
    void deleteAddress();
    void addAddress();
    void jumpToAddAddressViewController(const JQXOrderMyAddressModel &address);
    void leftButtonClick() override;
    void rightButtonClick() override;

    // The table.
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
    qreal heightForFooter(ui::TableView *, int) override { return 30; }
    QWidget *viewForFooter(ui::TableView *, int) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didDeselectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void contentUpdated(const QVariant &tag);
    void addheadView();
    void listArrived();
    void deletionAnswered();
    void enterMarkingMode();
    void leaveMarkingMode();
    // Marks the rows of the marked ids still listed and forgets the others.
    void restoreMarks();
    std::optional<int> rowOf(const QString &aid) const;

    ViewModelBinding<JQXMyAddressViewModel> m_viewModel;
    Block m_block;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Button> m_addButton;
    QStringList m_marked;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
