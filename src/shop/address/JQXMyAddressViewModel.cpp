#include "shop/address/JQXMyAddressViewModel.h"

JQXMyAddressViewModel::JQXMyAddressViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXMyAddressViewModel::JQXMyAddressViewModel(qint64 type, QObject *parent) : BaseViewModel(parent), m_type(type) {}

JQXMyAddressViewModel::~JQXMyAddressViewModel() = default;

void JQXMyAddressViewModel::requestMyAddressList(const QVariantMap &params) {
    // The page asks again each time it shows; an earlier answer arriving late must not
    // replace the list a newer one gave.
    const quint64 generation = ++m_listGeneration;
    request<QList<JQXOrderMyAddressModel>, JQXMyAddressViewModel>(
        m_service.serviceRequestMyAddressList(params), this,
        [generation](JQXMyAddressViewModel *self, const QList<JQXOrderMyAddressModel> &addresses) {
            if (generation != self->m_listGeneration)
                return;
            self->m_myAddressArray = addresses;
            self->updatedContentSignal().onNext(QVariant());
        });
}

void JQXMyAddressViewModel::requestDeleteAddress(const QVariantMap &params) {
    request<JQXDeleteAddressModel, JQXMyAddressViewModel>(
        m_service.serviceRequestDeleShop(params), this,
        [](JQXMyAddressViewModel *self, const JQXDeleteAddressModel &answer) {
            if (!answer.mapped) {
                // Nothing else would end the page's wait.
                self->errorSignal().onNext(rx::Error{QStringLiteral("answer"), 0, QStringLiteral("no answer model")});
                return;
            }
            self->m_deleteModel = answer;
            self->updatedContentSignal().onNext(kOrderCenterDelete);
        });
}
