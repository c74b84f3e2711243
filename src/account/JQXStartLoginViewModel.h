#pragma once

#include "core/net/BaseViewModel.h"

// The login gate's view model.
class JQXStartLoginViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXStartLoginViewModel(QObject *parent = nullptr);
    ~JQXStartLoginViewModel() override;

    // 1 when a forced or chosen logout presents the gate; nothing reads it.
    int returnType() const { return m_returnType; }
    void setReturnType(int returnType) { m_returnType = returnType; }

private:
    int m_returnType = 0;
};
