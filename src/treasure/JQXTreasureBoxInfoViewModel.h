#pragma once

#include "core/net/BaseViewModel.h"

// The treasure-box page's view model; its requests come with the treasure boxes.
class JQXTreasureBoxInfoViewModel : public BaseViewModel {
    Q_OBJECT
public:
    using BaseViewModel::BaseViewModel;
};
