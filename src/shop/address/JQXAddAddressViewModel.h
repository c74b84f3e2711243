#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/BaseViewModel.h"
#include "core/net/LostWrite.h"
#include "shop/data/JQXAddressSuccessModel.h"
#include "shop/data/JQXOrderCenterService.h"
#include "shop/data/JQXOrderMyAddressModel.h"

#include <QList>

#include <optional>

// The address form's data: the address being edited (edit mode), the region lists of
// the last answers and the last save answer. Each call announces itself by a tag.
class JQXAddAddressViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kProvince = QStringLiteral("OrderCenterProvince");
    static inline const QString kCity = QStringLiteral("OrderCenterCity");
    static inline const QString kArea = QStringLiteral("OrderCenterArea");
    static inline const QString kAddAddress = QStringLiteral("OrderCenterAddAddress");
    static inline const QString kEditAddress = QStringLiteral("OrderCenterEditAddress");
    static constexpr qint64 kEdit = 1;

    // Add mode.
    explicit JQXAddAddressViewModel(QObject *parent = nullptr);
    // eType 1 edits `model`; any other value adds.
    JQXAddAddressViewModel(qint64 eType, const JQXOrderMyAddressModel &model, QObject *parent = nullptr);
    ~JQXAddAddressViewModel() override;

    qint64 eType() const { return m_eType; }
    bool isEditing() const { return m_eType == kEdit && m_sModel.has_value(); }
    const std::optional<JQXOrderMyAddressModel> &sModel() const { return m_sModel; }
    const JQXAddressSuccessModel &successModel() const { return m_successModel; }
    const QList<JQXOrderProvinceModel> &provinceArray() const { return m_provinceArray; }
    const QList<JQXOrderProvinceModel> &cityArray() const { return m_cityArray; }
    const QList<JQXOrderProvinceModel> &areaArray() const { return m_areaArray; }
    JQXOrderCenterService &service() { return m_service; }

    void requestAllAreaData();
    void requestCityDataForId(const QString &provinceId);
    void requestAreaDataForId(const QString &cityId);
    // Any answer replaces successModel and emits the tag, so the page's wait always
    // ends; one that is no model has no success code. An add whose answer is lost is
    // looked for in the addresses (LostWrite): there, it is taken as saved; the same add
    // again looks first.
    void requestAddAddress(const QVariantMap &params);
    void requestEditAddress(const QVariantMap &params);

private:
    void requestSave(const rx::Observable<JQXAddressSuccessModel> &stream, const QString &tag);

    qint64 m_eType = 0;
    std::optional<JQXOrderMyAddressModel> m_sModel;
    QList<JQXOrderProvinceModel> m_provinceArray;
    QList<JQXOrderProvinceModel> m_cityArray;
    QList<JQXOrderProvinceModel> m_areaArray;
    JQXAddressSuccessModel m_successModel;
    JQXOrderCenterService m_service;
    LostWrite<JQXOrderMyAddressModel> m_add; // after the service it reads through
};
