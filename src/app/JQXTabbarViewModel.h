#pragma once

#include "core/models/JQXBoxNumberModel.h"
#include "core/net/BaseViewModel.h"
#include "core/user/JQXTabbarService.h"

#include <memory>

// The tab bar's view model: a box-count answer emits nil on updatedContentSignal; an
// answer that is not a JSON object emits nothing.
class JQXTabbarViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXTabbarViewModel(QObject *parent = nullptr);
    ~JQXTabbarViewModel() override;

    void requestGetBoxTotalNumber(const QVariantMap &params);

    const JQXBoxNumberModel &boxNumberModel() const { return m_boxNumberModel; }
    JQXTabbarService &service() { return *m_service; }

private:
    JQXBoxNumberModel m_boxNumberModel;
    std::unique_ptr<JQXTabbarService> m_service;
};
