/*
 * Keeps one region list for each of three levels, with a request to fill each and a tag that tells
 * a listener which level was answered.
 */
#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"

#include <QList>

// The area chooser's region lists, level by level, through the user's own data service.
class JQXAreaViewModel : public BaseViewModel {
    Q_OBJECT
public:
    // The select page compares the content signal's value with these tags to decide which list to
    // open, so each level needs a tag of its own.
    static inline const QString kCenterProvince = QStringLiteral("CenterProvince");
    static inline const QString kCenterCity = QStringLiteral("CenterCity");
    static inline const QString kCenterCountry = QStringLiteral("CenterCountry");

    explicit JQXAreaViewModel(QObject *parent = nullptr);
    ~JQXAreaViewModel() override;

    const QList<JQXOrderProvinceModel> &provinceArray() const { return m_provinceArray; }
    const QList<JQXOrderProvinceModel> &cityArray() const { return m_cityArray; }
    const QList<JQXOrderProvinceModel> &countryArray() const { return m_countryArray; }
    // Reads the same list as countryArray(): the lowest level has two getters but one store.
    const QList<JQXOrderProvinceModel> &areaArray() const { return m_countryArray; }
    JQXMyInfoService &service() { return m_service; }

    void requestAllAreaInfo();
    // Takes the regionId of an entry in provinceArray(), so the levels are asked for from the top
    // down.
    void requestCityInfoForId(const QString &provinceId);
    void requestAreaInfoForId(const QString &cityId);

private:
    QList<JQXOrderProvinceModel> m_provinceArray;
    QList<JQXOrderProvinceModel> m_cityArray;
    QList<JQXOrderProvinceModel> m_countryArray;
    JQXMyInfoService m_service;
};
