/*
 * Declares a stateless client whose methods each return a stream of one model, a list of models or
 * raw JSON. Callers supply the request parameters as a map, except where the method builds them
 * itself, and receive results and failures by subscribing. Having no fields, a client can be made
 * for a single call, as the phone-code exchange does.
 */
#pragma once

#include "core/models/JQXBalanceMoney.h"
#include "core/models/JQXCollectModel.h"
#include "core/models/JQXDeleteCollectModel.h"
#include "core/models/JQXDrawCodeModel.h"
#include "core/models/JQXDrawMoneySuccessModel.h"
#include "core/models/JQXDrawRecordModel.h"
#include "core/models/JQXLogoutModel.h"
#include "core/models/JQXMyAccountModel.h"
#include "core/models/JQXMyInfoModel.h"
#include "core/models/JQXMyPeachModel.h"
#include "core/models/JQXOPhoneCodeModel.h"
#include "core/models/JQXOrderProvinceModel.h"
#include "core/models/JQXPersonalPicsSuccessModel.h"
#include "core/models/JQXSellMyPeach.h"
#include "core/models/JQXSellPeachModel.h"
#include "platform/rx/Observable.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

// The calls about the logged-in user's own data that several features share.
class JQXMyInfoClient {
public:
    // Takes no parameters because it adds the stored token itself.
    rx::Observable<JQXLogoutModel> clientRequestLogout();
    // The pictures are not sent: avatars go to the media store before this call.
    rx::Observable<JQXMyInfoModel> clientRequestUpdateInfo(const QVariantMap &params, const QList<QImage> &images);
    rx::Observable<JQXBalanceMoney> clientSurplusMoney(const QVariantMap &params);
    rx::Observable<JQXDrawCodeModel> clientRequestDrawCode(const QVariantMap &params);
    rx::Observable<JQXDrawMoneySuccessModel> clientRequestDrawMoney(const QVariantMap &params);
    // A refusal fails with its message (mapping::listOrRefusal): the rows shown stay.
    rx::Observable<QList<JQXCollectModel>> clientRequestCollectList(const QVariantMap &params);
    // An answer that is no object fails (mapping::objectOrFailure).
    rx::Observable<JQXDeleteCollectModel> clientRequestDeleteCollect(const QVariantMap &params);
    rx::Observable<QList<JQXDrawRecordModel>> clientRequestRecordList(const QVariantMap &params);
    // Goes to the community host rather than the main one.
    rx::Observable<JQXPersonalPicsSuccessModel> clientRequestPersonalCommunityPics(const QVariantMap &params);
    rx::Observable<JQXMyAccountModel> clientRequestPersonalInfo(const QVariantMap &params);
    rx::Observable<JQXMyPeachModel> clientRequestMyPeach(const QVariantMap &params);
    rx::Observable<JQXSellPeachModel> clientRequestSellPeach(const QVariantMap &params);
    // First step of the phone-code exchange; the answer is left unmapped so that the caller can
    // take the sign out of it.
    rx::Observable<QJsonObject> clientRequestMobileCode(const QVariantMap &params);
    // Second step: the parameters must hold the sign from the first step and the number it was
    // issued for.
    rx::Observable<JQXOPhoneCodeModel> clientRequestMobileCodeSign(const QVariantMap &params);
    rx::Observable<JQXSellMyPeach> clientRequestSellMyPeach(const QVariantMap &params);
    rx::Observable<QList<JQXOrderProvinceModel>> clientRequestAllAreaData();
    // Gives the same row type as the province list; the id is percent-encoded before it enters the
    // URL.
    rx::Observable<QList<JQXOrderProvinceModel>> clientRequestCityDataForId(const QString &regionId);
};
