/*
 * Reads a login answer into the model by walking one table of field pointers and key paths. The
 * row number of a field is also its bit in m_present, which fromJson() sets and has() looks up
 * again, so both have to use the same table.
 */
#include "core/session/JQXLoginModel.h"

#include "core/net/JsonMap.h"

const std::array<JQXLoginModel::Mapping, 22> &JQXLoginModel::keyTable() {
    // The row number is a shift into the 32-bit m_present, so the table can hold at most 32 rows.
    static const std::array<Mapping, 22> table{{
        {&JQXLoginModel::accessToken, u"resultCode.token"},
        {&JQXLoginModel::userId, u"resultCode.id"},
        {&JQXLoginModel::nickName, u"resultCode.nickName"},
        {&JQXLoginModel::mobile, u"resultCode.mobile"},
        {&JQXLoginModel::imgUrl, u"resultCode.imgUrl"},
        {&JQXLoginModel::money, u"resultCode.money"},
        {&JQXLoginModel::type, u"resultCode.type"},
        {&JQXLoginModel::passwd, u"resultCode.passwd"},
        {&JQXLoginModel::accountId, u"resultCode.accountId"},
        {&JQXLoginModel::sex, u"resultCode.sex"},
        {&JQXLoginModel::grade, u"resultCode.grade"},
        {&JQXLoginModel::score, u"resultCode.score"},
        {&JQXLoginModel::city, u"resultCode.city"},
        {&JQXLoginModel::cityId, u"resultCode.cityId"},
        {&JQXLoginModel::country, u"resultCode.country"},
        {&JQXLoginModel::countryId, u"resultCode.countryId"},
        {&JQXLoginModel::province, u"resultCode.province"},
        {&JQXLoginModel::provinceId, u"resultCode.provinceId"},
        {&JQXLoginModel::bind, u"resultCode.bind"},
        {&JQXLoginModel::credit, u"resultCode.credit"},
        {&JQXLoginModel::memberType, u"resultCode.memberType"},
        {&JQXLoginModel::loginStatue, u"resultCode.loginStatue"},
    }};
    return table;
}

JQXLoginModel JQXLoginModel::fromJson(const QJsonValue &answer) {
    JQXLoginModel m;
    // An answer that is no object returns before mapped is set, with code 0 and no field present.
    if (!answer.isObject())
        return m;
    m.mapped = true;
    m.code = json::int64(answer, u"code");
    m.message = json::text(answer, u"message");
    const auto &table = keyTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const QJsonValue v = json::at(answer, table[i].path);
        // Skipping leaves the bit clear, so has() can tell a missing value from an empty string
        // that was sent.
        if (!(v.isString() || v.isDouble() || v.isBool()))
            continue;
        m.*(table[i].field) = json::text(v);
        // userId is row 1, so its value sets bit 1 and adds 2 to m_present.
        m.m_present |= 1u << i;
    }
    return m;
}

bool JQXLoginModel::has(TextField field) const {
    const auto &table = keyTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].field == field)
            return (m_present >> i) & 1u;
    // A field without a row, such as message, is reported as absent.
    return false;
}
