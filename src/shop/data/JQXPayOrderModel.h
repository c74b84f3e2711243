/*
 * Reads the answer that prepares a payment: some flat texts plus three nested objects for address,
 * account and goods. The outer fromJson maps the envelope once, keeps the payload it returns,
 * fills the flat texts from it and then hands each nested object to the fromJson of its own type.
 * Each nested type has its own key table, so an "id" in one object cannot be confused with the
 * "id" of another.
 */
#pragma once

#include "shop/data/TextEnvelopeModel.h"

// Answer of "product/topay": what the pay-order page is about to pay.
struct JQXPayOrderModel : TextEnvelopeModel {
    // The user's delivery address; an id of "0" or none means the user has none.
    struct address : BaseModel {
        // The key is "id" in all three nested objects, and each stores it as aid.
        QString aid;
        QString regionName;
        QString name;
        QString mobile;
        // "0" personal, anything else company.
        QString type;

        static address fromJson(const QJsonValue &value) {
            static const json::FieldMap<address> fields{{{"id", &address::aid},
                                                         {"regionName", &address::regionName},
                                                         {"name", &address::name},
                                                         {"mobile", &address::mobile},
                                                         {"type", &address::type}}};
            return mapFields(fields, value);
        }
    };
    // The paying user's account; the balance in yuan as the server's text.
    struct member : BaseModel {
        QString aid;
        QString money;

        static member fromJson(const QJsonValue &value) {
            static const json::FieldMap<member> fields{{{"id", &member::aid}, {"money", &member::money}}};
            return mapFields(fields, value);
        }
    };
    // The goods; prices in yuan as the server's text.
    struct product : BaseModel {
        QString aid;
        QString title;
        QString smallpic;
        QString group_price;
        QString pref_price;
        QString num;
        QString url;

        static product fromJson(const QJsonValue &value) {
            static const json::FieldMap<product> fields{{{"id", &product::aid},
                                                         {"title", &product::title},
                                                         {"smallpic", &product::smallpic},
                                                         {"group_price", &product::group_price},
                                                         {"pref_price", &product::pref_price},
                                                         {"num", &product::num},
                                                         {"url", &product::url}}};
            return mapFields(fields, value);
        }
    };

    // The keyword struct is needed in these three declarations because each member has the same
    // name as its type, and the plain name would then mean the member.
    struct address address;
    struct member member;
    struct product product;
    // "1" group-buy purchase, anything else single purchase.
    QString type;
    QString number;
    QString url;

    static JQXPayOrderModel fromJson(const QJsonValue &answer) {
        // Lists only the flat texts; the nested objects are not strings and are mapped separately
        // below.
        static const json::FieldMap<JQXPayOrderModel> fields{{{"type", &JQXPayOrderModel::type},
                                                              {"number", &JQXPayOrderModel::number},
                                                              {"url", &JQXPayOrderModel::url}}};
        JQXPayOrderModel m;
        // Kept in a variable because four later steps read from it, while the envelope needs
        // mapping only once.
        const QJsonObject payload = m.mapTextEnvelope(answer);
        fields.fill(m, payload);
        // Before "::" the compiler looks only for types and namespaces, so address names the
        // nested type here although a member shares its name. For a missing key, value() returns
        // an undefined QJsonValue, and that is what the nested fromJson receives.
        m.address = address::fromJson(payload.value(QLatin1String("address")));
        m.member = member::fromJson(payload.value(QLatin1String("member")));
        m.product = product::fromJson(payload.value(QLatin1String("product")));
        return m;
    }
};
