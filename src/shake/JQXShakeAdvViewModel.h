#pragma once

#include "core/net/BaseViewModel.h"
#include "shake/JQXShakeModels.h"
#include "shake/JQXShakeService.h"

#include <memory>

// The reward page's view model: a reward answer becomes boxModel and is announced
// with nil on updatedContentSignal. An answer that is no JSON object is reported on
// errorSignal (domain kUnusableAnswerDomain), like a failure.
class JQXShakeAdvViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kUnusableAnswerDomain = QStringLiteral("com.yunduoli.unusableAnswer");

    explicit JQXShakeAdvViewModel(QObject *parent = nullptr);
    ~JQXShakeAdvViewModel() override;

    // POST "packet/getpeach" with the one parameter "sign".
    void requestBoxMoney(const QVariantMap &params);

    const JQXShakeBoxModel &boxModel() const { return m_boxModel; }

private:
    JQXShakeBoxModel m_boxModel;
    std::unique_ptr<JQXShakeService> m_service;
};
