/*
 * Sends the goods detail request and sorts the answer by its mapped flag.
 */
#include "shop/goods/JQXTasteDetailViewModel.h"

void JQXTasteDetailViewModel::requestCommodityDetail(const QVariantMap &params) {
    request<JQXTasteDetailModel, JQXTasteDetailViewModel>(
        m_service.serviceRequestGoodsDetail(params), this,
        [](JQXTasteDetailViewModel *self, const JQXTasteDetailModel &model) {
            if (!model.mapped) {
                self->m_unreadableAnswer.onNext(QVariant());
                return;
            }
            // Stored before the signal, so a subscriber reading dataModel() at once sees this
            // answer.
            self->m_dataModel = model;
            self->updatedContentSignal().onNext(QVariant());
        });
}
