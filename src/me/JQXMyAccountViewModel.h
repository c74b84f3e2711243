#pragma once

#include "core/net/BaseViewModel.h"

// The view model of the "关于我" tab.
class JQXMyAccountViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXMyAccountViewModel(QObject *parent = nullptr);
    ~JQXMyAccountViewModel() override;
};
