// Delivery addresses: each user reads and changes only its own. A user's first address
// is its default; when the default goes, the oldest remaining one takes its place.
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/shop/ShopRoutes.h"

#include "platform/foundation/Clock.h"

#include <QSet>

namespace server {

namespace {

// Serves the calls that list, add, change and delete a user's delivery addresses. Add and update
// both run the request through readForm, which checks the texts and the region ids and gives back
// either a filled AddressForm or the refusal to send. Update and delete first pass an id through
// ownAddress, so an id from the request reaches a write only after it was found under the caller's
// user id. Adding and deleting run in a transaction because they also decide which address carries
// is_default.
constexpr int kMaxNameLength = 30;
constexpr int kMaxAddressLength = 120;

const QString kNoSuchAddress = QStringLiteral("地址不存在");

// Each entry gives the name sent to the client first and the column of kSelectAddresses second.
// The second name has to match a column or alias of that SELECT, so "regionName" depends on the
// alias area.
const Key kAddressKeys[] = {
    {"id", "id"},
    {"uid", "user_id"},
    {"name", "name"},
    {"mobile", "mobile"},
    {"province", "province"},
    {"provinceId", "province_id"},
    {"city", "city"},
    {"cityId", "city_id"},
    {"regionName", "area"},
    {"regionId", "area_id"},
    {"address", "address"},
    {"type", "type", As::Number},
    {"receiptgoodsTime", "receipt_time", As::Number},
    {"isdefault", "is_default"},
    {"add_time", "add_time"},
};

// The region names come from joining regions three times by id, since the address row itself holds
// only ids. These are inner joins: an address whose region row is missing would drop out of the
// list.
const QString kSelectAddresses = QStringLiteral(
    "SELECT a.id, a.user_id, a.name, a.mobile, a.province_id, p.name AS province, a.city_id, c.name AS city,"
    " a.area_id, r.name AS area, a.address, a.type, a.receipt_time, a.is_default, a.add_time"
    " FROM addresses a JOIN regions p ON p.id = a.province_id JOIN regions c ON c.id = a.city_id"
    " JOIN regions r ON r.id = a.area_id WHERE a.user_id = ? ORDER BY a.id");

Reply addressList(Call &call) {
    return success(rowsJson(call, call.db().select(kSelectAddresses, {call.userId}), kAddressKeys));
}

// A whole number among `allowed`, sent as text.
std::optional<int> choice(const QString &text, std::initializer_list<int> allowed) {
    // Text that is empty or not a number leaves ok false and gives nullopt, so a field that was
    // not sent is refused rather than read as 0. With {0, 1} allowed, " 1 " gives 1 and "2" gives
    // nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        return std::nullopt;
    return value;
}

// Holds the values of a form on their way to the INSERT or UPDATE. The three ids are the region
// ids, and the texts are already trimmed.
struct AddressForm {
    QString name;
    QString mobile;
    qint64 provinceId = 0;
    qint64 cityId = 0;
    qint64 areaId = 0;
    QString address;
    int type = 0;
    int receiptTime = 0;
};

// The region chain province → city → area as the region tree has it.
bool formsChain(const Database &db, const AddressForm &f) {
    // The ids have to be linked by parent_id and the province has to be a root, with no parent. A
    // city of another province finds no row, even though all three ids exist.
    const auto row = db.selectOne(QStringLiteral("SELECT 1 FROM regions p JOIN regions c ON c.parent_id = p.id"
                                                 " JOIN regions r ON r.parent_id = c.id"
                                                 " WHERE p.id = ? AND p.parent_id IS NULL AND c.id = ? AND r.id = ?"),
                                  {f.provinceId, f.cityId, f.areaId});
    return row.has_value();
}

// The form of an add or update, or the refusal that says what is wrong with it. The
// region names the client sends are not read: the region tree names the ids.
std::variant<AddressForm, Reply> readForm(const Call &call) {
    AddressForm f;
    // Trimming comes before the checks, so a name made of blanks counts as empty and outer blanks
    // do not count towards the length.
    f.name = call.text(QStringLiteral("name")).trimmed();
    f.mobile = call.text(QStringLiteral("mobile")).trimmed();
    f.address = call.text(QStringLiteral("address")).trimmed();
    if (f.name.isEmpty())
        return refusal(QStringLiteral("收货人不能为空"));
    // QString::size counts UTF-16 units, so an ordinary Chinese character counts as one and most
    // emoji as two. Exactly 30 still passes.
    if (f.name.size() > kMaxNameLength)
        return refusal(QStringLiteral("收货人姓名过长"));
    if (!isMobile(f.mobile))
        return refusal(QStringLiteral("手机号码格式不正确"));
    const auto province = positiveId(call.text(QStringLiteral("provinceId")));
    const auto city = positiveId(call.text(QStringLiteral("cityId")));
    const auto area = positiveId(call.text(QStringLiteral("regionId")));
    // All three ids must be there before they are dereferenced below and before the region query
    // is run.
    if (!province || !city || !area)
        return refusal(QStringLiteral("请选择省市区"));
    f.provinceId = *province;
    f.cityId = *city;
    f.areaId = *area;
    if (!formsChain(call.db(), f))
        return refusal(QStringLiteral("省市区不正确"));
    if (f.address.isEmpty())
        return refusal(QStringLiteral("详细地址不能为空"));
    if (f.address.size() > kMaxAddressLength)
        return refusal(QStringLiteral("详细地址过长"));
    // The sets given here are the values that can reach the type and receipt_time columns: 0 or 1
    // for the first, 0 to 2 for the second.
    const auto type = choice(call.text(QStringLiteral("type")), {0, 1});
    if (!type)
        return refusal(QStringLiteral("地址类别不正确"));
    const auto time = choice(call.text(QStringLiteral("receiptgoodsTime")), {0, 1, 2});
    if (!time)
        return refusal(QStringLiteral("收货时间不正确"));
    f.type = *type;
    f.receiptTime = *time;
    return f;
}

// The caller's address of that id, or nullopt for an unknown id or another user's.
std::optional<qint64> ownAddress(const Call &call, const QString &idText) {
    const auto id = positiveId(idText.trimmed());
    if (!id)
        return std::nullopt;
    // The user id is part of the condition, so a foreign id and an unknown one look the same to
    // the caller, and both lead to the same refusal.
    const auto row = call.db().selectOne(QStringLiteral("SELECT id FROM addresses WHERE id = ? AND user_id = ?"),
                                         {*id, call.userId});
    return row ? id : std::nullopt;
}

// Inserts the checked form and answers with the new id as text. The form is read before the
// transaction starts, so a refused form writes nothing.
Reply addAddress(Call &call) {
    const auto form = readForm(call);
    if (const auto *refused = std::get_if<Reply>(&form))
        return *refused;
    const AddressForm &f = std::get<AddressForm>(form);
    Database &db = call.db();
    // Set inside the lambda and read after it. The lambda succeeds only with an id above 0, so -1
    // is not sent to a client.
    qint64 id = -1;
    const bool done = db.transaction([&] {
        // Looked up in the same transaction as the insert, because the answer decides is_default.
        // Someone with no address gets 1 here, and a later address gets 0.
        const bool first =
            !db.selectOne(QStringLiteral("SELECT 1 FROM addresses WHERE user_id = ?"), {call.userId}).has_value();
        const QString now =
            platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        id = db.insert(QStringLiteral("INSERT INTO addresses (user_id, name, mobile, province_id, city_id, area_id,"
                                      " address, type, receipt_time, is_default, add_time)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {call.userId, f.name, f.mobile, f.provinceId, f.cityId, f.areaId, f.address, f.type,
                        f.receiptTime, first ? 1 : 0, now});
        return id > 0;
    });
    if (!done)
        return refusal(QStringLiteral("保存失败，请稍后再试"));
    return success(QJsonObject{{QStringLiteral("id"), QString::number(id)}}, QStringLiteral("保存成功"));
}

// Overwrites the form's fields of one address. The columns is_default and add_time are left out of
// the UPDATE, so an edit neither moves the default nor changes the time the address was added.
Reply updateAddress(Call &call) {
    const auto id = ownAddress(call, call.text(QStringLiteral("id")));
    if (!id)
        return refusal(kNoSuchAddress);
    const auto form = readForm(call);
    if (const auto *refused = std::get_if<Reply>(&form))
        return *refused;
    const AddressForm &f = std::get<AddressForm>(form);
    const int changed = call.db().exec(
        QStringLiteral("UPDATE addresses SET name = ?, mobile = ?, province_id = ?, city_id = ?, area_id = ?,"
                       " address = ?, type = ?, receipt_time = ? WHERE id = ? AND user_id = ?"),
        {f.name, f.mobile, f.provinceId, f.cityId, f.areaId, f.address, f.type, f.receiptTime, *id, call.userId});
    if (changed != 1)
        return refusal(QStringLiteral("保存失败，请稍后再试"));
    return success(QJsonObject{{QStringLiteral("id"), QString::number(*id)}}, QStringLiteral("保存成功"));
}

// All or nothing: one id that is not the caller's address refuses the whole deletion.
Reply deleteAddresses(Call &call) {
    const QString idList = call.text(QStringLiteral("ids"));
    if (idList.trimmed().isEmpty())
        return refusal(QStringLiteral("请选择要删除的地址"));
    // A set, because a repeated id must be deleted once: for "5,5" a second DELETE of 5 would
    // change no row and fail the whole transaction.
    QSet<qint64> ids;
    for (const QString &piece : idList.split(QLatin1Char(','))) {
        // Ids are all checked before the transaction begins, so a bad piece in the middle of the
        // list returns with nothing deleted.
        const auto id = ownAddress(call, piece);
        if (!id)
            return refusal(kNoSuchAddress);
        ids.insert(*id);
    }
    Database &db = call.db();
    const bool done = db.transaction([&] {
        for (const qint64 id : std::as_const(ids)) {
            if (db.exec(QStringLiteral("DELETE FROM addresses WHERE id = ? AND user_id = ?"), {id, call.userId}) != 1)
                return false;
        }
        // Asked after the deletes, so it sees what is left. If the default survived, there is
        // nothing to hand over.
        const bool hasDefault =
            db.selectOne(QStringLiteral("SELECT 1 FROM addresses WHERE user_id = ? AND is_default = 1"), {call.userId})
                .has_value();
        if (hasDefault)
            return true;
        // The smallest id stands for the oldest address: with 4 and 9 left, 4 becomes the default.
        // With no address left, MIN gives NULL, the UPDATE matches no row and returns 0, which is
        // why 0 counts as success here.
        return db.exec(QStringLiteral("UPDATE addresses SET is_default = 1 WHERE id ="
                                      " (SELECT MIN(id) FROM addresses WHERE user_id = ?)"),
                       {call.userId}) >= 0;
    });
    if (!done)
        return refusal(QStringLiteral("删除失败，请稍后再试"));
    return success(QString(), QStringLiteral("删除成功"));
}

} // namespace

// Puts the four handlers under their paths. They rely on call.userId, so the routes ask for
// Access::Token.
void addAddressRoutes(RouteTable &routes) {
    // The client sends every address call as a GET.
    routes.add(QStringLiteral("main/address/addresslist"), Get | Post, Access::Token, addressList);
    routes.add(QStringLiteral("main/address/add"), Get | Post, Access::Token, addAddress);
    routes.add(QStringLiteral("main/address/update"), Get | Post, Access::Token, updateAddress);
    routes.add(QStringLiteral("main/address/del"), Get | Post, Access::Token, deleteAddresses);
}

} // namespace server
