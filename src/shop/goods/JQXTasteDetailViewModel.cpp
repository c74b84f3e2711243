#include "shop/goods/JQXTasteDetailViewModel.h"

#include "core/net/ModelRequest.h"

void JQXTasteDetailViewModel::requestCommodityDetail(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestGoodsDetail(params), &JQXTasteDetailViewModel::m_dataModel);
}
