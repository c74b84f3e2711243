/*
 * Gives view models one object through which to make the order-centre requests. A call passes its
 * arguments to the client method of matching purpose and returns that stream as it is, so errors,
 * empty lists and answer codes reach the subscriber just as the client produced them. The service
 * adds no caching, checking or retrying, and its one piece of state is the client it owns. A new
 * request therefore needs a method in the client first and then a forwarding one here.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "shop/data/JQXOrderCenterClient.h"

#include <memory>

// The order-centre calls as the shop's view models reach them; each view model holds
// its own service, and each call answers its client's stream unchanged.
class JQXOrderCenterService : public LoadDataService {
public:
    // The client is created with the service and not replaced afterwards, which is why the methods
    // below use the pointer without checking it.
    JQXOrderCenterService() : m_client(std::make_unique<JQXOrderCenterClient>()) {}

    // The reference is valid only as long as this service lives; the caller does not own the
    // client.
    JQXOrderCenterClient &client() { return *m_client; }

    rx::Observable<QList<JQXOrderMyAddressModel>> serviceRequestMyAddressList(const QVariantMap &params) {
        return m_client->clientRequestMyAddressList(params);
    }
    // Deletes a delivery address, not a shop: it forwards to the client's "address/del" request.
    rx::Observable<JQXDeleteAddressModel> serviceRequestDeleShop(const QVariantMap &params) {
        return m_client->clientRequestDeleteAddress(params);
    }
    rx::Observable<QList<JQXOrderProvinceModel>> serviceRequestAllAreaData() {
        return m_client->clientRequestAllAreaData();
    }
    rx::Observable<QList<JQXOrderProvinceModel>> serviceRequestCityDataForId(const QString &regionId) {
        return m_client->clientRequestCityDataForId(regionId);
    }
    rx::Observable<JQXAddressSuccessModel> serviceRequestAddAddress(const QVariantMap &params) {
        return m_client->clientRequestAddAddress(params);
    }
    rx::Observable<JQXAddressSuccessModel> serviceRequestEditAddress(const QVariantMap &params) {
        return m_client->clientRequestEditAddress(params);
    }
    // A refusal arrives here as a stream error, whereas the address and group-buy lists come out
    // empty in that case. Subscribers need an error handler to keep what they already show.
    rx::Observable<QList<JQXMyOrderModel>> serviceRequestAllMyOrderList(const QVariantMap &params) {
        return m_client->clientRequestAllMyOrderList(params);
    }
    rx::Observable<Ordernum> serviceRequestOrderNum(const QVariantMap &params) {
        return m_client->clientRequestOrderNum(params);
    }
    rx::Observable<JQXOrderAddModel> serviceRequestOrderAdd(const QVariantMap &params) {
        return m_client->clientRequestOrderAdd(params);
    }
    rx::Observable<JQXPaySuccessModel> serviceRequestTradePay(const QVariantMap &params) {
        return m_client->clientRequestTradePay(params);
    }
    rx::Observable<JQXForgotPasswordModel> serviceRequestOrderUpdate(const QVariantMap &params) {
        return m_client->clientRequestOrderUpdate(params);
    }
    rx::Observable<JQXForgotPasswordModel> serviceRequestOrderCancel(const QVariantMap &params) {
        return m_client->clientRequestOrderCancel(params);
    }
    rx::Observable<QList<JQXMyCustomerMode>> serviceRequestMyCustomerList(const QVariantMap &params) {
        return m_client->clientRequestMyCustomerList(params);
    }
    rx::Observable<JQXForgotPasswordModel> serviceRequestMyCustomerDel(const QVariantMap &params) {
        return m_client->clientRequestMyCustomerDel(params);
    }
    rx::Observable<JQXPayOrderModel> serviceRequestPayOrder(const QVariantMap &params) {
        return m_client->clientRequestPayOrder(params);
    }
    rx::Observable<JQXOrderDetailModel> serviceRequestOrderDetail(const QVariantMap &params) {
        return m_client->clientRequestOrderDetail(params);
    }
    rx::Observable<JQXLogisticModel> serviceRequestOrderLogistic(const QVariantMap &params) {
        return m_client->clientRequestOrderLogistic(params);
    }
    rx::Observable<JQXGroupDetailModel> serviceRequestGroupDetail(const QVariantMap &params) {
        return m_client->clientRequestGroupDetail(params);
    }

private:
    // Sole owner of the client; holding it in a unique_ptr also makes the service non-copyable.
    std::unique_ptr<JQXOrderCenterClient> m_client;
};
