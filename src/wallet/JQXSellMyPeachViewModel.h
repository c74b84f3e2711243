#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/rx/Subject.h"

#include <optional>

// The sell page's view model: the voice-code exchange and the sale.
// updatedContentSignal carries kSellCode after the code step's answer and
// kSellMyPeach after the sale's, each stored first, whatever its code. A refused or
// malformed first code step arrives on errorSignal as a JQXPhoneCodeExchange error
// whose message is the server's.
class JQXSellMyPeachViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kSellCode = QStringLiteral("SellCode");
    static inline const QString kSellMyPeach = QStringLiteral("SellMyPeach");
    // The voice code for selling peaches.
    static constexpr int kCodePurpose = 3;

    explicit JQXSellMyPeachViewModel(QObject *parent = nullptr);
    ~JQXSellMyPeachViewModel() override;

    const std::optional<JQXOPhoneCodeModel> &phoneCode() const { return m_phoneCode; }
    const std::optional<JQXSellMyPeach> &sellMyPeachModel() const { return m_sellMyPeachModel; }
    JQXMyInfoService &service() { return m_service; }

    // Both code steps for {"mobile", "type"}; the second asks with purpose 3.
    void requestMobileCode(const QVariantMap &params);
    // The second step alone, {"mobile", "sign", "type"}.
    void requestMobileCodeSign(const QVariantMap &params);
    // POST "trade/peach/sell" with {"token", "peachNum", "code"}.
    void requestSellMyPeach(const QVariantMap &params);
    // True while a sale is out.
    const rx::Variable<bool> &selling() const { return m_selling; }

private:
    void phoneCodeArrived(const JQXOPhoneCodeModel &model);

    std::optional<JQXOPhoneCodeModel> m_phoneCode;
    std::optional<JQXSellMyPeach> m_sellMyPeachModel;
    JQXMyInfoService m_service;
    rx::Variable<bool> m_selling{false};
};
