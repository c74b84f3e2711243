/*
 * Fetches region lists and saves addresses through one service object. A save stores its answer in
 * m_successModel before its tag goes out, so a listener finds the answer in place. Region lists
 * and edits go through shared request helpers. An add goes through m_add, which uses the functions
 * from addWays to look for the address in the user's list when the answer was lost.
 */
#include "shop/address/JQXAddAddressViewModel.h"

#include "core/net/ClientMapping.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/address/RegionRequest.h"

#include <QPointer>

namespace {

using LostAdd = LostWrite<JQXOrderMyAddressModel>;

// An add whose answer was lost arrived when the addresses hold one of the same person,
// number, place and street.
LostAdd::Ways addWays(JQXOrderCenterService &service) {
    // The first function holds the service by reference, so the service must outlive the LostAdd
    // built from these.
    return LostAdd::Ways{
        [&service](const QVariantMap &) {
            return service.serviceRequestMyAddressList(
                {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
        },
        [](const JQXOrderMyAddressModel &address) { return address.aid; },
        [](const QVariantMap &add, const JQXOrderMyAddressModel &address) {
            // All four must be equal: the same person and number with another street is a
            // different address. The type and receipt time play no part in this match.
            return address.name == add.value(QStringLiteral("name")).toString() &&
                   address.mobile == add.value(QStringLiteral("mobile")).toString() &&
                   address.regionId == add.value(QStringLiteral("regionId")).toString() &&
                   address.address == add.value(QStringLiteral("address")).toString();
        },
        [](const QVariantMap &a, const QVariantMap &b) {
            // Two adds are compared more strictly than an add and a listed address: a changed type
            // or receiptgoodsTime makes it a different add.
            return sameWrite(a, b, {"name", "mobile", "regionId", "address", "type", "receiptgoodsTime"});
        },
        // Nothing is read before the add: an address like it that stood before serves the
        // user as well as the one the add makes.
        [] { return QSet<QString>(); }};
}

} // namespace

JQXAddAddressViewModel::JQXAddAddressViewModel(QObject *parent) : BaseViewModel(parent), m_add(addWays(m_service)) {}

// The model is kept whatever eType is, so with eType 0 sModel() has a value while isEditing()
// stays false.
JQXAddAddressViewModel::JQXAddAddressViewModel(qint64 eType, const JQXOrderMyAddressModel &model, QObject *parent)
    : BaseViewModel(parent), m_eType(eType), m_sModel(model), m_add(addWays(m_service)) {}

JQXAddAddressViewModel::~JQXAddAddressViewModel() = default;

void JQXAddAddressViewModel::requestAllAreaData() {
    requestRegionList(this, m_service.serviceRequestAllAreaData(), &JQXAddAddressViewModel::m_provinceArray, kProvince);
}

void JQXAddAddressViewModel::requestCityDataForId(const QString &provinceId) {
    requestRegionList(this, m_service.serviceRequestCityDataForId(provinceId), &JQXAddAddressViewModel::m_cityArray,
                      kCity);
}

void JQXAddAddressViewModel::requestAreaDataForId(const QString &cityId) {
    // Areas come from the same service call as cities, given a city's id instead of a province's;
    // the target list and the tag differ.
    requestRegionList(this, m_service.serviceRequestCityDataForId(cityId), &JQXAddAddressViewModel::m_areaArray, kArea);
}

void JQXAddAddressViewModel::requestAddAddress(const QVariantMap &params) {
    QPointer<JQXAddAddressViewModel> self(this);
    auto found = [self](const QList<JQXOrderMyAddressModel> &) {
        if (!self)
            return;
        // No answer came back on this path, so a success is put together here, and listeners get
        // the same tag as after an answered add.
        JQXAddressSuccessModel saved;
        saved.mapped = true;
        saved.code = 10000;
        self->m_successModel = saved;
        self->updatedContentSignal().onNext(kAddAddress);
    };
    auto failed = [self](const rx::Error &error) {
        if (self)
            self->errorSignal().onNext(error);
    };
    m_add.sendStream<JQXAddressSuccessModel>(
        params, [self, params] { return self->m_service.serviceRequestAddAddress(params); },
        [self](const JQXAddressSuccessModel &answer) {
            if (!self)
                return;
            self->m_successModel = answer;
            self->updatedContentSignal().onNext(kAddAddress);
        },
        found, failed);
}

void JQXAddAddressViewModel::requestEditAddress(const QVariantMap &params) {
    // An edit goes straight to the service, without the lookup an add gets.
    requestSave(m_service.serviceRequestEditAddress(params), kEditAddress);
}

void JQXAddAddressViewModel::requestSave(const rx::Observable<JQXAddressSuccessModel> &stream, const QString &tag) {
    request<JQXAddressSuccessModel, JQXAddAddressViewModel>(
        stream, this, [tag](JQXAddAddressViewModel *self, const JQXAddressSuccessModel &answer) {
            self->m_successModel = answer;
            self->updatedContentSignal().onNext(tag);
        });
}
