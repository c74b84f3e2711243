#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/rx/Subject.h"

#include <optional>

// The withdrawal page's view model. updatedContentSignal carries nil after a
// withdrawal answer.
class JQXDrawMoneyViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXDrawMoneyViewModel(QObject *parent = nullptr);
    ~JQXDrawMoneyViewModel() override;

    const std::optional<JQXDrawMoneySuccessModel> &successModel() const { return m_successModel; }
    JQXMyInfoService &service() { return m_service; }

    // POST "trade/withdraw/apply" with {"token", "money"}.
    void requestDrawMoney(const QVariantMap &params);
    // True while a withdrawal is out.
    const rx::Variable<bool> &drawing() const { return m_drawing; }

private:
    std::optional<JQXDrawMoneySuccessModel> m_successModel;
    JQXMyInfoService m_service;
    rx::Variable<bool> m_drawing{false};
};
