#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

// Gives peaches to a post ("flowers/add" of type 1). Every answer that is an object is
// kept in successModel() and announced with nil, whatever its code; a failure, or an
// answer that is no object, reaches errorSignal.
class JQXSendFlowerViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXSendFlowerViewModel(QObject *parent = nullptr);
    ~JQXSendFlowerViewModel() override;

    JQXCommunitService &service() { return m_service; }
    // {"token", "topicId", "flowersnum", "content", "type" 1}.
    void requestSendFlower(const QVariantMap &params);
    const JQXSendFlowerSuccessModel &successModel() const { return m_successModel; }

private:
    JQXSendFlowerSuccessModel m_successModel;
    JQXCommunitService m_service;
};
