#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXTasteDetailViewModel.h"

#include <QPointer>
#include <QStringList>

// One hometown article: a table without rows whose header is the detail header and
// whose footer says the page ends; a tap on a detail picture opens the picture browser.
// The bottom bar's four buttons (customer service, cart, add to cart, buy now) are drawn
// disabled; behind them lie the cart page, the add-to-cart call and the quantity sheet
// that leads to the order confirmation.
class JQXHTTasteDetailViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    Q_OBJECT
public:
    enum BottomTag { kServiceTag = 1, kCartTag = 2, kAddTag = 3, kBuyTag = 4 };
    enum CountTag { kPlusTag = 100, kMinusTag = 101 };
    static inline const QString kAddedTip = QStringLiteral("已加入购物车");
    static inline const QString kAddFailedTip = QStringLiteral("添加失败");

    explicit JQXHTTasteDetailViewController(QObject *parent = nullptr);
    ~JQXHTTasteDetailViewController() override;

    JQXTasteDetailViewModel *viewModel() const { return m_viewModel.get(); }
    // Takes the view model; set by the opener before the page shows.
    void setViewModel(JQXTasteDetailViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    ui::TableView *tableView() const { return m_tableView; }
    JQXHTTasteDetailHeaaderView *headerView() const { return m_headerView; }
    const QStringList &imagesArr() const { return m_imagesArr; }
    ui::View *bottomView() const { return m_bottomView; }
    ui::Button *bottomButton(int tag) const;
    ui::Button *backButton() const { return m_backButton; }
    ui::View *topBand() const { return m_topBand; }
    ui::View *tourillView() const { return m_tourillView; }
    ui::View *shopCarview() const { return m_shopCarview; }
    ui::Label *counts() const { return m_counts; }

    void loadGoodsDetail();
    void leftButtonClick();
    void bottomViewBtnClick(int tag);
    void goToShopCarVC();
    // POST "cart/add" for the article shown, as the page's own request.
    void addshopCar();
    // Opens the quantity sheet at 1.
    void shopCarBtnclick();
    void addReducecounts(int tag);
    void closeShopCar();
    // The sheet's "确定": the order confirmation for the article and the count.
    void gotoSureOrderController();
    // Order confirmation in buy-now mode for that count of these goods.
    void openOrderConfirmation(const QString &count);
    // What the page does with the header's reports.
    void headerReported(int code);

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupTableView();
    void setupBackImage();
    void setupBottomView();
    void setupShopcarView(const JQXTasteDetailModel &model);
    ui::View *createFooterView();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void unreadableAnswer();
    void addAnswered(const QJsonValue &answer);

    ViewModelBinding<JQXTasteDetailViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<JQXHTTasteDetailHeaaderView> m_headerView;
    QStringList m_imagesArr;
    QPointer<ui::Button> m_backButton;
    QPointer<ui::View> m_topBand;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::View> m_tourillView;
    QPointer<ui::View> m_shopCarview;
    QPointer<ui::Label> m_counts;
    rx::DisposeBag m_bag; // last: subscriptions and the page's own calls end first
};
