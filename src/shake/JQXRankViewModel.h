#pragma once

#include "core/net/BaseViewModel.h"
#include "shake/JQXShakeModels.h"
#include "shake/JQXShakeService.h"

#include <memory>

// The rankings' view model: an answer becomes rankModel and is announced with nil.
class JQXRankViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXRankViewModel(QObject *parent = nullptr);
    ~JQXRankViewModel() override;

    // GET "packet/packetsort".
    void requestRankList(const QVariantMap &params);

    const JQXShakeRankModel &rankModel() const { return m_rankModel; }

private:
    JQXShakeRankModel m_rankModel;
    std::unique_ptr<JQXShakeService> m_service;
};
