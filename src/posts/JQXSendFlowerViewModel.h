#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

// The give-peaches page's view model; the posts work gives it its request.
class JQXSendFlowerViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXSendFlowerViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    JQXCommunitService &service() { return m_service; }

private:
    JQXCommunitService m_service;
};
