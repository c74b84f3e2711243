#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "platform/rx/Subject.h"

#include <optional>

// The my-peaches page's view model: the peaches by grade and the sell check.
// updatedContentSignal carries kMyPeach or kSellPeach once the answer is stored,
// whatever its code; the page decides.
class JQXMyPeachViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kMyPeach = QStringLiteral("MyPeach");
    static inline const QString kSellPeach = QStringLiteral("SellPeach");

    explicit JQXMyPeachViewModel(QObject *parent = nullptr);
    ~JQXMyPeachViewModel() override;

    // Nothing until an answer arrived.
    const std::optional<JQXMyPeachModel> &peachModel() const { return m_peachModel; }
    const std::optional<JQXSellPeachModel> &sellModel() const { return m_sellModel; }
    JQXMyInfoService &service() { return m_service; }

    // GET "user/mypeach" with {"token"}.
    void requestMyPeachNum(const QVariantMap &params);
    // GET "trade/peach/sellcheck" with {"token"}.
    void requestSellPeach(const QVariantMap &params);
    // True while a sell check is out.
    const rx::Variable<bool> &sellChecking() const { return m_sellChecking; }

private:
    std::optional<JQXMyPeachModel> m_peachModel;
    std::optional<JQXSellPeachModel> m_sellModel;
    JQXMyInfoService m_service;
    rx::Variable<bool> m_sellChecking{false};
};
