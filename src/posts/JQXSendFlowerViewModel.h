#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

#include <QSet>

#include <functional>
#include <optional>

// Gives peaches to a post ("flowers/add" of type 1). Every answer that is an object is
// kept in successModel() and announced with nil, whatever its code; a failure, or an
// answer that is no object, reaches errorSignal.
//
// A gift whose answer is lost (none in time, a broken one, the line cut) may have been
// given all the same, and giving it again would give twice. The post's newest gift
// records are read before the first send; after a lost answer they are read again, and
// a new record of the caller with the same count and message means the gift arrived:
// it is announced as taken (with no count, which the answer would have carried). When
// it is not there, or the records cannot be read, the failure reaches errorSignal and
// the gift stays unsettled: sending the same gift again first looks once more.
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
    bool giftUnsettled() const { return m_unsettled.has_value(); }

private:
    void withKnownGifts(const QString &topicId, const std::function<void()> &then);
    void sendFlower(const QVariantMap &params);
    void settleGift(const std::function<void()> &missing, const std::function<void(const rx::Error &)> &unknown);
    void readGifts(const QString &topicId, const std::function<void(const QList<JQXFlowerDetailModel> &)> &done,
                   const std::function<void(const rx::Error &)> &failed);

    std::optional<QVariantMap> m_unsettled;
    // The post's newest gift records before the first send; nullopt until read.
    std::optional<QSet<QString>> m_knownGifts;
    JQXSendFlowerSuccessModel m_successModel;
    JQXCommunitService m_service;
};
