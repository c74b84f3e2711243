#include "community/JQXHomeFeelViewModel.h"

namespace {
using Communities = JQXCommunitService::Communities;
using Regions = JQXCommunitService::Regions;

// A refused list keeps what is shown; the page hears why.
template <typename Answer> bool refused(JQXHomeFeelViewModel *self, const Answer &answer) {
    if (answer.accepted)
        return false;
    self->errorSignal().onNext(answer.failure());
    return true;
}
} // namespace

JQXHomeFeelViewModel::JQXHomeFeelViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXHomeFeelViewModel::~JQXHomeFeelViewModel() = default;

void JQXHomeFeelViewModel::requestAttentionList(const QVariantMap &params) {
    const quint64 ticket = ++m_attentionTicket;
    request<Communities, Self>(m_service.serviceRequestAttentionList(params), this,
                               [ticket](Self *self, const Communities &answer) {
                                   if (ticket != self->m_attentionTicket || refused(self, answer))
                                       return;
                                   if (self->m_pageNO == 1)
                                       self->m_attentionArray.clear();
                                   self->m_attentionArray.append(answer.items);
                                   self->updatedContentSignal().onNext(QVariant());
                               });
}

void JQXHomeFeelViewModel::requestRecommendList(const QVariantMap &params) {
    const quint64 ticket = ++m_interestTicket;
    request<Communities, Self>(m_service.serviceRequestRecommendList(params), this,
                               [ticket](Self *self, const Communities &answer) {
                                   if (ticket != self->m_interestTicket || refused(self, answer))
                                       return;
                                   if (self->m_pageNO == 1)
                                       self->m_interestArray.clear();
                                   self->m_interestRegions.clear();
                                   self->m_interestArray.append(answer.items);
                                   self->updatedContentSignal().onNext(kHomeFeelRecommend);
                               });
}

void JQXHomeFeelViewModel::requestInterestList(const QVariantMap &params) {
    const quint64 ticket = ++m_interestTicket;
    request<Regions, Self>(m_service.serviceRequestInterestList(params), this,
                           [ticket](Self *self, const Regions &answer) {
                               if (ticket != self->m_interestTicket || refused(self, answer))
                                   return;
                               self->m_interestArray.clear();
                               self->m_interestRegions = answer.items;
                               self->updatedContentSignal().onNext(kHomeFeelInterest);
                           });
}

void JQXHomeFeelViewModel::requestAttention(const QVariantMap &params) {
    subscribeAttention(params, kHomeFeelAtention);
}

void JQXHomeFeelViewModel::requestCancleAttention(const QVariantMap &params) {
    subscribeAttention(params, kHomeFeelCancelAtention);
}

void JQXHomeFeelViewModel::subscribeAttention(const QVariantMap &params, const QString &tag) {
    // Each answer belongs to the community its own request named.
    const QString communityId = params.value(QStringLiteral("communityId")).toString();
    request<JQXAttentionSuccessModel, Self>(m_service.serviceRequestAttention(params), this,
                                            [communityId, tag](Self *self, const JQXAttentionSuccessModel &model) {
                                                self->followAnswered(communityId, model, tag);
                                            });
}

void JQXHomeFeelViewModel::followAnswered(const QString &communityId, const JQXAttentionSuccessModel &model,
                                          const QString &tag) {
    if (!model.mapped)
        return;
    m_successModel = model;
    m_successCommunityId = communityId;
    updatedContentSignal().onNext(tag);
}

void JQXHomeFeelViewModel::requestOthercommtiy(const QVariantMap &params) {
    request<JQXSendCommunity, Self>(m_service.serviceOtherComment(params), this,
                                    [](Self *self, const JQXSendCommunity &model) {
                                        self->m_postSuccess = model;
                                        self->updatedContentSignal().onNext(QVariant());
                                    });
}

void JQXHomeFeelViewModel::clearAttentionList() {
    ++m_attentionTicket;
    m_attentionArray.clear();
}

bool JQXHomeFeelViewModel::removeCommunity(QList<JQXHomeFeelAttentionModel> &list, const QString &aid) {
    return list.removeIf([&aid](const JQXHomeFeelAttentionModel &m) { return m.aid == aid; }) > 0;
}
