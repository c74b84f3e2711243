#pragma once

#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shop/data/JQXOrderMyAddressModel.h"
#include "shop/data/JQXPayAddressModel.h"
#include "shop/data/JQXShopCarModel.h"
#include "shop/data/JQXTasteDetailModel.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

// "确认订单": the delivery address, one row per article and "提交订单", which creates the
// order ("order/add" for cart lines, "order/addNowOrder" for one product) and opens the
// pay-way page on it. The goods detail page's quantity sheet opens it with one article
// and a count, the cart with the chosen lines, their counts and totals.
class JQXSureOrderViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXSureOrderViewController(QObject *parent = nullptr);
    ~JQXSureOrderViewController() override;

    // YES: the cart's lines; NO: one article from its detail page.
    bool isCarpush() const { return m_carpush; }
    void setCarpush(bool carpush) { m_carpush = carpush; }
    // The article's count in decimal digits (from the detail page).
    QString num() const { return m_num; }
    void setNum(const QString &num) { m_num = num; }
    const QList<JQXTasteDetailModel> &tasteArray() const { return m_tasteArray; }
    void setTasteArray(const QList<JQXTasteDetailModel> &tasteArray) { m_tasteArray = tasteArray; }
    const QList<JQXShopCarModel> &CarpushArray() const { return m_carpushArray; }
    void setCarpushArray(const QList<JQXShopCarModel> &lines) { m_carpushArray = lines; }
    // The count of each cart line, paired by position with CarpushArray.
    const QStringList &goodsCounts() const { return m_goodsCounts; }
    void setGoodsCounts(const QStringList &counts) { m_goodsCounts = counts; }
    int totalnum() const { return m_totalnum; }
    void setTotalnum(int totalnum) { m_totalnum = totalnum; }
    // The sum of the chosen lines in cents.
    qint64 totalprice() const { return m_totalprice; }
    void setTotalprice(qint64 cents) { m_totalprice = cents; }

    const std::optional<JQXPayAddressModel> &addressmodel() const { return m_addressmodel; }
    QString addressId() const { return m_addressId; }
    QString orderId() const { return m_orderId; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Label *all() const { return m_all; }
    ui::Label *allprice() const { return m_allprice; }
    ui::Label *userLabel() const { return m_userLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    ui::Button *submitButton() const { return m_submitButton; }
    ui::Button *addAddressButton() const { return m_addAddressButton; }
    QWidget *headerView() const { return m_headerView; }

    void leftButtonClick();
    void headerBtnClick();
    void selectedAddress();
    // "提交订单".
    void gotoPaywayController();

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
    void requestUseraddress();
    void setupTableView();
    void setupBottomView();
    void setupTableViewHeader();
    void orderMyAddress();
    void setupNulladdress();
    void chooseAddress(bool fromNoAddress);
    void showAddress(qint64 type, const QString &name, const QString &mobile, const QString &address);
    void layoutAddressHeader();
    void addressAnswer(const QJsonValue &answer);
    void orderAnswer(const QJsonValue &answer);
    void openPayWay();
    void showTip(const QString &text);

    bool m_carpush = false;
    QString m_num;
    QList<JQXTasteDetailModel> m_tasteArray;
    QList<JQXShopCarModel> m_carpushArray;
    QStringList m_goodsCounts;
    int m_totalnum = 0;
    qint64 m_totalprice = 0;
    std::optional<JQXPayAddressModel> m_addressmodel;
    QString m_addressId;
    QString m_orderId;
    bool m_submitting = false;
    QPointer<ui::TableView> m_tableView;
    QPointer<QWidget> m_headerView;
    QPointer<ui::ImageView> m_companyImageView;
    QPointer<ui::Label> m_userLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::ImageView> m_arrowView;
    QPointer<ui::Button> m_headerButton;
    QList<QPointer<ui::View>> m_addressRules;
    QPointer<ui::Button> m_addAddressButton;
    QPointer<ui::Label> m_all;
    QPointer<ui::Label> m_allprice;
    QPointer<ui::Button> m_submitButton;
    QPointer<QWidget> m_bottomView;
    rx::DisposeBag m_bag; // last: requests end first
};
