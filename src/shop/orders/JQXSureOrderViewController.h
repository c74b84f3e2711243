#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shop/goods/JQXShopCarModel.h"
#include "shop/goods/JQXTasteDetailModel.h"

#include <QList>
#include <QStringList>

// The order confirmation page "确认订单", as far as its openers need it: the goods
// detail page's quantity sheet opens it with one article and a count, the cart with
// the chosen lines, their counts and totals. Its address, rows and order come with the
// orders and payment work.
class JQXSureOrderViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXSureOrderViewController(QObject *parent = nullptr) : ui::ViewController(parent) {
        setTitle(QStringLiteral("确认订单"));
    }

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

protected:
    // The pages that open it may hide the system bar; this page needs its back button.
    void viewWillAppear(bool animated) override {
        Q_UNUSED(animated);
        if (ui::NavigationController *nav = navigationController())
            nav->setNavigationBarHidden(false, false);
    }

private:
    bool m_carpush = false;
    QString m_num;
    QList<JQXTasteDetailModel> m_tasteArray;
    QList<JQXShopCarModel> m_carpushArray;
    QStringList m_goodsCounts;
    int m_totalnum = 0;
    qint64 m_totalprice = 0;
};
