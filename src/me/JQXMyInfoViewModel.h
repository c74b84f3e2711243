#pragma once

#include "core/models/JQXPersonalPicsSuccessModel.h"
#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"

#include <QImage>
#include <QList>
#include <optional>

// One row of the profile page.
struct JQXMyInfoUIModel {
    QString title;
    QString content;
    bool isEdit = false;
    bool isArrowAndImage = false;
    bool isArrow = false;
};

// A home region: names and ids of province, city and area.
struct JQXRegion {
    QString province, provinceId, city, cityId, country, countryId;
    // "省 市 区", one blank between the names.
    QString text() const { return QStringLiteral("%1 %2 %3").arg(province, city, country); }
    bool operator==(const JQXRegion &) const = default;
};

// The profile page's view model: rows from the session, the pictures, the save and the logout.
class JQXMyInfoViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kPersonalPics = QStringLiteral("PersonalPics");
    static inline const QString kUploadInfo = QStringLiteral("uploadInfo");
    static inline const QString kLogout = QStringLiteral("Logicout");
    static constexpr int kNickNameLimit = 8;
    // The user-defaults keys of a region chosen on this visit.
    static const QStringList &regionKeys();

    explicit JQXMyInfoViewModel(QObject *parent = nullptr);
    ~JQXMyInfoViewModel() override;

    const QList<QList<JQXMyInfoUIModel>> &myInfoArray() const { return m_myInfoArray; }
    void clearMyInfoArray() { m_myInfoArray.clear(); }
    // Appends the two sections as the session store holds them now.
    void assemblyMyInfoData();

    const JQXPersonalPicsSuccessModel &personalPicsModel() const { return m_personalPicsModel; }
    const JQXMyInfoModel &myInfoModel() const { return m_myInfoModel; }
    const JQXLogoutModel &logoutModel() const { return m_logoutModel; }

    // Each answer object is kept (refusals too) and announced with its tag.
    void requestPersonalPicsInfo(const QVariantMap &params);
    void requestUpdateInfo(const QVariantMap &params, const QList<QImage> &images);
    void requestLogout();

    // The id with its 4th to 7th characters hidden; a shorter id hides what it has there.
    static QString maskAccountId(const QString &accountId);
    // The first kNickNameLimit characters, never splitting one (an emoji stays whole or goes).
    static QString limitNickName(const QString &text);
    // The stored region, blanks removed from every value.
    static JQXRegion storedRegion();
    // The region chosen on this visit, or nothing.
    static std::optional<JQXRegion> chosenRegion();
    static void saveChosenRegion(const JQXRegion &region);
    static void clearChosenRegion();
    // What a save sends and keeps: the chosen region when one differs from the stored one.
    static JQXRegion regionToSave();

private:
    QList<QList<JQXMyInfoUIModel>> m_myInfoArray;
    JQXPersonalPicsSuccessModel m_personalPicsModel;
    JQXMyInfoModel m_myInfoModel;
    JQXLogoutModel m_logoutModel;
    JQXMyInfoService m_service;
};
