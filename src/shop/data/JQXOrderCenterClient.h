#pragma once

#include "core/models/JQXForgotPasswordModel.h"
#include "core/models/JQXOrderProvinceModel.h"
#include "platform/rx/Observable.h"
#include "shop/data/JQXAddressSuccessModel.h"
#include "shop/data/JQXDeleteAddressModel.h"
#include "shop/data/JQXGroupDetailModel.h"
#include "shop/data/JQXLogisticModel.h"
#include "shop/data/JQXMyCustomerMode.h"
#include "shop/data/JQXMyOrderModel.h"
#include "shop/data/JQXOrderAddModel.h"
#include "shop/data/JQXOrderDetailModel.h"
#include "shop/data/JQXOrderMyAddressModel.h"
#include "shop/data/JQXPayOrderModel.h"
#include "shop/data/JQXPaySuccessModel.h"

#include <QList>
#include <QVariantMap>

// The one server interface the shop features share: addresses, regions, orders,
// payment requests, logistics and group-buys. The callers build the parameters; list
// calls give the models of a successful answer (an empty list otherwise), object calls
// one model of the whole answer whatever its code (an unmapped one when the answer is
// not an object). A transport failure is the stream's error.
class JQXOrderCenterClient {
public:
    rx::Observable<QList<JQXOrderMyAddressModel>> clientRequestMyAddressList(const QVariantMap &params);
    rx::Observable<JQXDeleteAddressModel> clientRequestDeleteAddress(const QVariantMap &params);
    rx::Observable<QList<JQXOrderProvinceModel>> clientRequestAllAreaData();
    // Cities of a province, or areas of a city.
    rx::Observable<QList<JQXOrderProvinceModel>> clientRequestCityDataForId(const QString &regionId);
    rx::Observable<JQXAddressSuccessModel> clientRequestAddAddress(const QVariantMap &params);
    rx::Observable<JQXAddressSuccessModel> clientRequestEditAddress(const QVariantMap &params);

    rx::Observable<QList<JQXMyOrderModel>> clientRequestAllMyOrderList(const QVariantMap &params);
    rx::Observable<Ordernum> clientRequestOrderNum(const QVariantMap &params);
    rx::Observable<JQXOrderAddModel> clientRequestOrderAdd(const QVariantMap &params);
    // On the shop API host.
    rx::Observable<JQXPaySuccessModel> clientRequestTradePay(const QVariantMap &params);
    rx::Observable<JQXForgotPasswordModel> clientRequestOrderUpdate(const QVariantMap &params);
    rx::Observable<JQXForgotPasswordModel> clientRequestOrderCancel(const QVariantMap &params);
    rx::Observable<QList<JQXMyCustomerMode>> clientRequestMyCustomerList(const QVariantMap &params);
    rx::Observable<JQXForgotPasswordModel> clientRequestMyCustomerDel(const QVariantMap &params);
    rx::Observable<JQXPayOrderModel> clientRequestPayOrder(const QVariantMap &params);
    rx::Observable<JQXOrderDetailModel> clientRequestOrderDetail(const QVariantMap &params);
    rx::Observable<JQXLogisticModel> clientRequestOrderLogistic(const QVariantMap &params);
    rx::Observable<JQXGroupDetailModel> clientRequestGroupDetail(const QVariantMap &params);
};
