#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

// The compose page's view model; the posts work gives it its requests.
class JQXSendPostViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXSendPostViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    JQXCommunitService &service() { return m_service; }

private:
    JQXCommunitService m_service;
};
