#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/data/JQXGroupDetailModel.h"
#include "shop/data/JQXOrderCenterService.h"

#include <QVariantMap>

// One group-buy's detail for the page "我的团", and its members row's height.
class JQXMyGroupsDetailViewModel : public BaseViewModel {
    Q_OBJECT
public:
    // The page's type: 1 for a formed group opened from my group-buys (one bottom
    // button), 0 or 2 otherwise.
    enum Type { kInProgress = 0, kSucceeded = 1, kFailed = 2 };

    explicit JQXMyGroupsDetailViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    JQXMyGroupsDetailViewModel(int type, const QString &groupID, QObject *parent = nullptr)
        : BaseViewModel(parent), m_groupID(groupID), m_eType(type) {}

    QString groupID() const { return m_groupID; }
    int eType() const { return m_eType; }
    // The last detail that came, refused or not; unmapped before the first.
    const JQXGroupDetailModel &dataModel() const { return m_dataModel; }
    bool hasDetail() const { return m_dataModel.mapped; }
    double cellHeight() const { return m_cellHeight; }

    // "token" and "groupId". Each detail is kept and announced with nil, refusals too;
    // an answer that is not a JSON object ends the wait as a failure.
    void requestGroupDetail(const QVariantMap &params);
    static double getCellHeight(const JQXGroupDetailModel &detail);

    JQXOrderCenterService &service() { return m_service; }

private:
    QString m_groupID;
    int m_eType = kInProgress;
    JQXGroupDetailModel m_dataModel;
    double m_cellHeight = 0;
    JQXOrderCenterService m_service;
};
