/*
 * Keeps the community lists and the latest follow result, and announces changes through
 * updatedContentSignal and failures through errorSignal. List requests carry a ticket, so an
 * answer overtaken by a newer request is dropped. Following and leaving share one path: a clear
 * answer is reported at once, while a lost one is checked against the caller's followed
 * communities first. Results are stored before the signal goes out, so listeners can read them
 * straight away.
 */
#include "community/JQXHomeFeelViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"

#include <QPointer>

namespace {
using Communities = JQXCommunitService::Communities;
using Regions = JQXCommunitService::Regions;

// A refused list keeps what is shown; the page hears why.
template <typename Answer> bool refused(JQXHomeFeelViewModel *self, const Answer &answer) {
    // A true result means the failure has already been sent and the caller must leave its list
    // alone.
    if (answer.accepted)
        return false;
    self->errorSignal().onNext(answer.failure());
    return true;
}
} // namespace

JQXHomeFeelViewModel::JQXHomeFeelViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXHomeFeelViewModel::~JQXHomeFeelViewModel() = default;

void JQXHomeFeelViewModel::requestAttentionList(const QVariantMap &params) {
    // If requests 1 and 2 are both under way, answer 1 finds the counter at 2 and is ignored.
    const quint64 ticket = ++m_attentionTicket;
    request<Communities, Self>(m_service.serviceRequestAttentionList(params), this,
                               [ticket](Self *self, const Communities &answer) {
                                   // The ticket is tested first, so a refusal of an outdated
                                   // request is not reported either.
                                   if (ticket != self->m_attentionTicket || refused(self, answer))
                                       return;
                                   // Page 1 replaces the list and later pages add to it. The page
                                   // number is read when the answer arrives, so it must still be
                                   // the one this request was made for.
                                   if (self->m_pageNO == 1)
                                       self->m_attentionArray.clear();
                                   self->m_attentionArray.append(answer.items);
                                   self->updatedContentSignal().onNext(QVariant());
                               });
}

void JQXHomeFeelViewModel::requestRecommendList(const QVariantMap &params) {
    // The same counter serves requestInterestList, so of the popular and regional lists the one
    // asked for last wins.
    const quint64 ticket = ++m_interestTicket;
    request<Communities, Self>(m_service.serviceRequestRecommendList(params), this,
                               [ticket](Self *self, const Communities &answer) {
                                   if (ticket != self->m_interestTicket || refused(self, answer))
                                       return;
                                   if (self->m_pageNO == 1)
                                       self->m_interestArray.clear();
                                   // Popular communities and regions are never held together:
                                   // filling one empties the other.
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
                               // Regions replace the old ones whatever the page number is.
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
    // The tag also gives the direction, which settleFollow compares with the state it finds.
    const bool follow = tag == kHomeFeelAtention;
    QPointer<Self> self(this);
    // Shared by the two cases with an unknown outcome: an answer that cannot be read and an error
    // that is not a refusal.
    auto lost = [self, communityId, follow, tag](const rx::Error &error) {
        if (self)
            self->settleFollow(communityId, follow, tag, error);
    };
    addDisposeSignal(m_service.serviceRequestAttention(params).subscribe(
        [self, communityId, tag, lost](const JQXAttentionSuccessModel &model) {
            if (!self)
                return;
            if (!model.mapped)
                return lost(mapping::unreadable());
            self->followAnswered(communityId, model, tag);
        },
        [self, lost](const rx::Error &error) {
            if (!self)
                return;
            // A refusal is a definite no from the service, so it is passed on without a check.
            if (mapping::isRefusal(error))
                self->errorSignal().onNext(error);
            else
                lost(error);
        }));
}

// A follow or leave whose answer was lost may have been done all the same: the caller's
// communities, read again, tell. Done, it is answered as the service would have; not
// done, or not known, the failure stands.
void JQXHomeFeelViewModel::settleFollow(const QString &communityId, bool follow, const QString &tag,
                                        const rx::Error &error) {
    // Asks for one large page so that a single request can settle the question. The answer is used
    // only for the check; the shown list and its ticket stay untouched.
    const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("pageSize"), QStringLiteral("1000")},
                             {QStringLiteral("pageNumber"), 1}};
    QPointer<Self> self(this);
    addDisposeSignal(m_service.serviceRequestAttentionList(params).subscribe(
        [self, communityId, follow, tag, error](const Communities &answer) {
            if (!self)
                return;
            bool followed = false;
            for (const JQXHomeFeelAttentionModel &community : answer.items)
                followed = followed || community.aid == communityId;
            // For a follow the community must be in the list, for a leave it must be absent. A
            // leave that still finds it has followed true and follow false, so it failed. A list
            // that was not accepted proves nothing.
            if (!answer.accepted || followed != follow) {
                // The listener gets the error of the follow or leave itself, here and when the
                // check fails too.
                self->errorSignal().onNext(error);
                return;
            }
            JQXAttentionSuccessModel done;
            done.mapped = true;
            done.code = 10000;
            self->followAnswered(communityId, done, tag);
        },
        [self, error](const rx::Error &) {
            if (self)
                self->errorSignal().onNext(error);
        }));
}

void JQXHomeFeelViewModel::followAnswered(const QString &communityId, const JQXAttentionSuccessModel &model,
                                          const QString &tag) {
    if (!model.mapped)
        return;
    // Model and community are stored together before the signal, so a listener knows which
    // community the result is for even when several requests overlap.
    m_successModel = model;
    m_successCommunityId = communityId;
    updatedContentSignal().onNext(tag);
}

void JQXHomeFeelViewModel::requestOthercommtiy(const QVariantMap &params) {
    request<JQXSendCommunity, Self>(m_service.serviceOtherComment(params), this,
                                    [](Self *self, const JQXSendCommunity &model) {
                                        // Stored first, so a listener woken by the signal finds
                                        // the new result in place.
                                        self->m_postSuccess = model;
                                        self->updatedContentSignal().onNext(QVariant());
                                    });
}

void JQXHomeFeelViewModel::clearAttentionList() {
    // Moving the ticket on makes a request still under way stale, so its answer cannot refill the
    // emptied list. No signal is sent.
    ++m_attentionTicket;
    m_attentionArray.clear();
}

bool JQXHomeFeelViewModel::removeCommunity(QList<JQXHomeFeelAttentionModel> &list, const QString &aid) {
    // Removes all entries with this id, duplicates included, and tells whether there were any; an
    // unknown id or an empty list gives false.
    return list.removeIf([&aid](const JQXHomeFeelAttentionModel &m) { return m.aid == aid; }) > 0;
}
