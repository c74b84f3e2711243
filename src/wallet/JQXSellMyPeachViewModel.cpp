/*
 * Asks for the voice code and carries out the sale for the sell page. requestMobileCode runs the
 * whole exchange, requestMobileCodeSign the second step alone, and both end in phoneCodeArrived,
 * so a subscriber sees the same tag for either. The sale is gated by m_selling. A mapped answer is
 * stored before its tag goes out.
 */
#include "wallet/JQXSellMyPeachViewModel.h"

#include "core/user/JQXPhoneCodeExchange.h"
#include "wallet/JQXWalletRequest.h"

JQXSellMyPeachViewModel::JQXSellMyPeachViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXSellMyPeachViewModel::~JQXSellMyPeachViewModel() = default;

void JQXSellMyPeachViewModel::requestMobileCode(const QVariantMap &params) {
    // The user-data client keeps no state, so the exchange's steps make their own.
    const QVariant type = params.value(QStringLiteral("type"));
    // A missing type goes on as nullopt; toInt alone would turn it into 0. The purpose sent is
    // kCodePurpose whatever the type is.
    request<JQXOPhoneCodeModel, JQXSellMyPeachViewModel>(
        JQXPhoneCodeExchange::request(params.value(QStringLiteral("mobile")).toString(),
                                      type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt, kCodePurpose),
        this, [](JQXSellMyPeachViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

void JQXSellMyPeachViewModel::requestMobileCodeSign(const QVariantMap &params) {
    request<JQXOPhoneCodeModel, JQXSellMyPeachViewModel>(
        m_service.serviceRequestMobileCodeSign(params), this,
        [](JQXSellMyPeachViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

void JQXSellMyPeachViewModel::phoneCodeArrived(const JQXOPhoneCodeModel &model) {
    // Unmapped: no signal, so whoever handles kSellCode can rely on phoneCode() holding a value.
    if (!model.mapped)
        return;
    m_phoneCode = model;
    updatedContentSignal().onNext(kSellCode);
}

void JQXSellMyPeachViewModel::requestSellMyPeach(const QVariantMap &params) {
    JQXWalletRequest::gated<JQXSellMyPeach, JQXSellMyPeachViewModel>(
        this, m_selling, m_service.serviceRequestSellMyPeach(params),
        [](JQXSellMyPeachViewModel *self, const JQXSellMyPeach &model) {
            if (!model.mapped)
                return;
            self->m_sellMyPeachModel = model;
            self->updatedContentSignal().onNext(kSellMyPeach);
        });
}
