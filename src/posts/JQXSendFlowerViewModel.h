#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"
#include "core/net/LostWrite.h"

// Gives peaches to a post ("flowers/add" of type 1). Every answer that is an object is
// kept in successModel() and announced with nil, whatever its code; a failure, or an
// answer that is no object, reaches errorSignal.
//
// A gift whose answer is lost is looked for in the post's newest gift records
// (LostWrite): a new record of the caller with the same count and message means it
// arrived, and it is announced as taken (with no count, which the answer would have
// carried). When it is not there, or the records cannot be read, the failure reaches
// errorSignal and the gift stays unsettled: the same gift again first looks once more.
class JQXSendFlowerViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXSendFlowerViewModel(QObject *parent = nullptr);
    ~JQXSendFlowerViewModel() override;

    JQXCommunitService &service() { return m_service; }
    // {"token", "topicId", "flowersnum", "content", "type" 1}.
    void requestSendFlower(const QVariantMap &params);
    const JQXSendFlowerSuccessModel &successModel() const { return m_successModel; }
    // A gift sent whose fate is not known yet.
    bool giftUnsettled() const { return m_gift.unsettled(); }

private:
    void sendFlower(const QVariantMap &params);
    void taken();

    JQXSendFlowerSuccessModel m_successModel;
    JQXCommunitService m_service;
    LostWrite<JQXFlowerDetailModel> m_gift; // after the service it reads through
};
