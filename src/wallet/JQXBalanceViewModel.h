#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/rx/Subject.h"

#include <optional>

// The balance page's view model. updatedContentSignal carries nil after a balance
// answer and kDrawCode after a withdrawal-key answer.
class JQXBalanceViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kDrawCode = QStringLiteral("DrawCode");

    explicit JQXBalanceViewModel(QObject *parent = nullptr);
    ~JQXBalanceViewModel() override;

    const std::optional<JQXBalanceMoney> &balanceModel() const { return m_balanceModel; }
    const std::optional<JQXDrawCodeModel> &drawModel() const { return m_drawModel; }
    JQXMyInfoService &service() { return m_service; }

    // GET "user/money" with {"token"}.
    void requestSurplusMoney(const QVariantMap &params);
    // POST "trade/withdraw/getbindkey" with {"token"}.
    void requestDrawCode(const QVariantMap &params);
    // True while a withdrawal-key request is out.
    const rx::Variable<bool> &drawCodeLoading() const { return m_drawCodeLoading; }

private:
    std::optional<JQXBalanceMoney> m_balanceModel;
    std::optional<JQXDrawCodeModel> m_drawModel;
    JQXMyInfoService m_service;
    rx::Variable<bool> m_drawCodeLoading{false};
};
