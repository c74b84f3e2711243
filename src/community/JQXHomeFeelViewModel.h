#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

#include <QList>

// The community lists of the home-feeling page and the community list page: the
// communities followed, the day's popular ones, the regions with their communities,
// and following or leaving a community. Each page makes its own.
//
// A list answer replaces the list on page 1 and extends it later; a refused list
// keeps what was shown and goes to errorSignal (Failure::refusal) with the service's
// message; the answer of an older request for the same list is dropped. A follow or
// leave whose answer is lost (none in time, one that cannot be read) is looked up in
// the caller's communities: done, it answers as the service would have.
class JQXHomeFeelViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kHomeFeelRecommend = QStringLiteral("HomeFeelRecommend");
    static inline const QString kHomeFeelInterest = QStringLiteral("HomeFeelInterest");
    static inline const QString kHomeFeelAtention = QStringLiteral("HomeFeelAtention");
    static inline const QString kHomeFeelCancelAtention = QStringLiteral("HomeFeelCancelAtention");

    explicit JQXHomeFeelViewModel(QObject *parent = nullptr);
    ~JQXHomeFeelViewModel() override;

    QList<JQXHomeFeelAttentionModel> &attentionArray() { return m_attentionArray; }
    // The day's popular communities (after requestRecommendList).
    QList<JQXHomeFeelAttentionModel> &interestArray() { return m_interestArray; }
    // The regions with their communities (after requestInterestList). Filling one of
    // the two interest lists empties the other.
    QList<JQXHFInterestModel> &interestRegions() { return m_interestRegions; }

    const JQXAttentionSuccessModel &successModel() const { return m_successModel; }
    // The community whose follow or leave answered last, whatever was tapped since.
    const QString &successCommunityId() const { return m_successCommunityId; }
    const JQXSendCommunity &postSuccess() const { return m_postSuccess; }

    qint64 pageNO() const { return m_pageNO; }
    void setPageNO(qint64 page) { m_pageNO = page; }
    JQXCommunitService &service() { return m_service; }

    // {"token", "pageSize" "1000", "pageNumber"}; emits nil.
    void requestAttentionList(const QVariantMap &params);
    // {"token" when logged in, "pageSize" "10", "pageNumber" 1}; emits kHomeFeelRecommend.
    void requestRecommendList(const QVariantMap &params);
    // {"token"} or {}; emits kHomeFeelInterest.
    void requestInterestList(const QVariantMap &params);
    // {"token", "communityId", "isattention" "1"}; emits kHomeFeelAtention.
    void requestAttention(const QVariantMap &params);
    // {"token", "communityId", "isattention" "2"}; emits kHomeFeelCancelAtention.
    void requestCancleAttention(const QVariantMap &params);
    // "topic/saveshare"; emits nil.
    void requestOthercommtiy(const QVariantMap &params);

    // Without a session nobody follows anything: the list empties and a pending
    // answer is dropped.
    void clearAttentionList();
    // Removes the community of that id from a list; false when it is not there.
    static bool removeCommunity(QList<JQXHomeFeelAttentionModel> &list, const QString &aid);

private:
    using Self = JQXHomeFeelViewModel;
    void followAnswered(const QString &communityId, const JQXAttentionSuccessModel &model, const QString &tag);
    void subscribeAttention(const QVariantMap &params, const QString &tag);
    void settleFollow(const QString &communityId, bool follow, const QString &tag, const rx::Error &error);

    QList<JQXHomeFeelAttentionModel> m_attentionArray;
    QList<JQXHomeFeelAttentionModel> m_interestArray;
    QList<JQXHFInterestModel> m_interestRegions;
    JQXAttentionSuccessModel m_successModel;
    QString m_successCommunityId;
    JQXSendCommunity m_postSuccess;
    qint64 m_pageNO = 1;
    JQXCommunitService m_service;
    // Only the answer of the latest request of a list counts; the popular list and the
    // regions share one.
    quint64 m_attentionTicket = 0;
    quint64 m_interestTicket = 0;
};
