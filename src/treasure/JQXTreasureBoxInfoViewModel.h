#pragma once

#include "core/models/JQXCollectModel.h"
#include "core/net/BaseViewModel.h"
#include "core/net/LostWrite.h"
#include "core/user/JQXMyInfoService.h"
#include "treasure/JQXTreasureService.h"

// The box pages' view model: the detail, the claim, the collect and the sign-up, each
// answer kept in its slot and announced with its tag (nil for a claim). It does not
// read the answers' codes: the page does.
//
// A collect whose answer is lost (none in time, a broken one, the line cut) is looked for
// among the saved offers: found, it is announced as the service's "收藏成功"; else the
// failure reaches errorSignal.
class JQXTreasureBoxInfoViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kBoxInfoTag = QStringLiteral("treasureBoxDetailInfo");
    static inline const QString kCollectTag = QStringLiteral("TreasureCollectBox");
    static inline const QString kApplyTag = QStringLiteral("TreasureActivityApply");

    explicit JQXTreasureBoxInfoViewModel(QObject *parent = nullptr);
    ~JQXTreasureBoxInfoViewModel() override;

    // GET "packet/detail" {"token", "packetId"}.
    void requestBoxInfo(const QVariantMap &params);
    // GET "collection/add" {"token", "packetId", "advertisingId"}.
    void requestCollectBox(const QVariantMap &params);
    // GET "coupon/add" {"token", "name", "mobile", "mid", "aid"}.
    void requestApply(const QVariantMap &params);
    // POST "packet/addpeach" {"sign"}.
    void requestGetMoney(const QVariantMap &params);

    const JQXBoxInfoModel &dataModel() const { return m_dataModel; }
    // The last claim or collect answer.
    const JQXTreasureBoxInfoModel &boxInfoModel() const { return m_boxInfoModel; }
    const JQXTreasureGoldEggModel &goldEggModel() const { return m_goldEggModel; }

private:
    void collected(const JQXTreasureBoxInfoModel &answer);

    JQXBoxInfoModel m_dataModel;
    JQXTreasureBoxInfoModel m_boxInfoModel;
    JQXTreasureGoldEggModel m_goldEggModel;
    JQXTreasureService m_service;
    JQXMyInfoService m_savedOffers;
    LostWrite<JQXCollectModel> m_collect; // after the service it reads through
};

// Collects a box; a caller may use it where a page needs no more (nil on each answer).
class JQXNewBoxInfoViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXNewBoxInfoViewModel(QObject *parent = nullptr);
    ~JQXNewBoxInfoViewModel() override;

    void requestCollectBox(const QVariantMap &params);
    const JQXTreasureBoxInfoModel &boxInfoModel() const { return m_boxInfoModel; }

private:
    JQXTreasureBoxInfoModel m_boxInfoModel;
    JQXTreasureService m_service;
};

// The coupon sign-up alone (nil on each answer).
class JQXGoldEggViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXGoldEggViewModel(QObject *parent = nullptr);
    ~JQXGoldEggViewModel() override;

    void requestApply(const QVariantMap &params);
    const JQXTreasureGoldEggModel &goldEggModel() const { return m_goldEggModel; }

private:
    JQXTreasureGoldEggModel m_goldEggModel;
    JQXTreasureService m_service;
};
