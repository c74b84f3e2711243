#pragma once

#include "core/net/BaseViewModel.h"

// The nearby-offers list's view model; its requests come with the treasure boxes.
class JQXTreasureViewModel : public BaseViewModel {
    Q_OBJECT
public:
    using BaseViewModel::BaseViewModel;

    int pageNO() const { return m_pageNO; }
    void setPageNO(int page) { m_pageNO = page; }

private:
    int m_pageNO = 1;
};
