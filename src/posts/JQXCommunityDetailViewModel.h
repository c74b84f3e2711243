#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

// The post detail page's view model; the posts work gives it its requests.
class JQXCommunityDetailViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXCommunityDetailViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    JQXCommunitService &service() { return m_service; }

private:
    JQXCommunitService m_service;
};
