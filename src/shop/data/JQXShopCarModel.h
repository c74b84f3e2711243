#pragma once

#include <QJsonObject>
#include <QString>

// One line of the user's cart, as "cart/list" gives it. Numbers arrive as numbers or
// texts; each field keeps its decimal text, and the readers take the integer or price.
struct JQXShopCarModel {
    QString aid;
    QString name;
    QString num;
    QString oriPrice;
    QString pic;
    QString price;
    QString productId;
    QString uid;

    static JQXShopCarModel getShopcarModelWithdictionary(const QJsonObject &dictionary) {
        JQXShopCarModel m;
        m.initWithdictionary(dictionary);
        return m;
    }
    void initWithdictionary(const QJsonObject &dictionary);
};
