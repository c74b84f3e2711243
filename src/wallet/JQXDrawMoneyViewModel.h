#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/rx/Subject.h"

#include <optional>

// The withdrawal page's view model. updatedContentSignal carries nil after a
// withdrawal answer and kBalance after the balance asked for once one went through.
class JQXDrawMoneyViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kBalance = QStringLiteral("Balance");

    explicit JQXDrawMoneyViewModel(QObject *parent = nullptr);
    ~JQXDrawMoneyViewModel() override;

    const std::optional<JQXDrawMoneySuccessModel> &successModel() const { return m_successModel; }
    JQXMyInfoService &service() { return m_service; }

    // POST "trade/withdraw/apply" with {"token", "money"}.
    void requestDrawMoney(const QVariantMap &params);
    // GET "user/money" with {"token"}: what is left to withdraw after a withdrawal.
    void requestBalance(const QVariantMap &params);
    const std::optional<JQXBalanceMoney> &balanceModel() const { return m_balanceModel; }
    // True while a withdrawal is out.
    const rx::Variable<bool> &drawing() const { return m_drawing; }

private:
    std::optional<JQXDrawMoneySuccessModel> m_successModel;
    std::optional<JQXBalanceMoney> m_balanceModel;
    JQXMyInfoService m_service;
    rx::Variable<bool> m_drawing{false};
};
