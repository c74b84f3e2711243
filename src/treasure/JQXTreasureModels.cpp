/*
 * Maps a combined box description into one model with an envelope and four nested parts. fromJson
 * keeps one field map per part, looks each part up by its key and hands the value and its map to
 * part(). The parts don't depend on one another, so one that is absent leaves the rest intact.
 */
#include "treasure/JQXTreasureModels.h"

namespace {

// A value that is missing, null, an array or plain text gives a default-constructed T whose mapped
// flag is not set. An empty object does set it, so callers can tell an absent part from one that
// came without fields. T has to offer a mapped member, which the parts inherit from BaseModel.
template <typename T> T part(const QJsonValue &value, const json::FieldMap<T> &fields) {
    T m;
    if (!value.isObject())
        return m;
    m.mapped = true;
    fields.fill(m, value.toObject());
    return m;
}

} // namespace

// If json::at finds only storeModel, say {"id":"7","title":"Cafe"}, then store_id becomes "7" and
// title "Cafe", while the other three parts stay at their defaults with mapped not set.
JQXTreasureInfoModel JQXTreasureInfoModel::fromJson(const QJsonValue &answer) {
    // The maps are static, so they are built on the first call and shared by later ones. In three
    // of them "id" goes to a member with a prefixed name; the other keys match their members. A
    // new member stays empty until it has an entry here.
    static const json::FieldMap<JQXADVModel> adv{{{"id", &JQXADVModel::adv_id},
                                                  {"add_time", &JQXADVModel::add_time},
                                                  {"content", &JQXADVModel::content},
                                                  {"latitude", &JQXADVModel::latitude},
                                                  {"longitude", &JQXADVModel::longitude},
                                                  {"mid", &JQXADVModel::mid},
                                                  {"pics", &JQXADVModel::pics},
                                                  {"regionName", &JQXADVModel::regionName},
                                                  {"storeId", &JQXADVModel::storeId},
                                                  {"subType", &JQXADVModel::subType}}};
    static const json::FieldMap<JQXBusinessModel> business{{{"id", &JQXBusinessModel::business_id},
                                                            {"comment", &JQXBusinessModel::comment},
                                                            {"company", &JQXBusinessModel::company},
                                                            {"contacts", &JQXBusinessModel::contacts},
                                                            {"email", &JQXBusinessModel::email},
                                                            {"mid", &JQXBusinessModel::mid},
                                                            {"praise", &JQXBusinessModel::praise},
                                                            {"tel", &JQXBusinessModel::tel}}};
    // This part has no "id" entry; aid is read under its own name.
    static const json::FieldMap<JQXGoldEggModel> goldEgg{{{"aid", &JQXGoldEggModel::aid},
                                                          {"content", &JQXGoldEggModel::content},
                                                          {"end_time", &JQXGoldEggModel::end_time},
                                                          {"pics", &JQXGoldEggModel::pics}}};
    static const json::FieldMap<JQXStoreModel> store{{{"id", &JQXStoreModel::store_id},
                                                      {"add_time", &JQXStoreModel::add_time},
                                                      {"address", &JQXStoreModel::address},
                                                      {"codePic", &JQXStoreModel::codePic},
                                                      {"link", &JQXStoreModel::link},
                                                      {"mid", &JQXStoreModel::mid},
                                                      {"pic", &JQXStoreModel::pic},
                                                      {"postmode", &JQXStoreModel::postmode},
                                                      {"regionId", &JQXStoreModel::regionId},
                                                      {"tel", &JQXStoreModel::tel},
                                                      {"title", &JQXStoreModel::title}}};
    JQXTreasureInfoModel m;
    // The envelope goes on the outer model, since it describes the whole answer. The parts carry
    // only their own mapped flag.
    m.mapEnvelope(answer);
    m.advModel = part(json::at(answer, u"advModel"), adv);
    m.businessModel = part(json::at(answer, u"businessModel"), business);
    m.goldEggModel = part(json::at(answer, u"goldEggModel"), goldEgg);
    m.storeModel = part(json::at(answer, u"storeModel"), store);
    return m;
}
