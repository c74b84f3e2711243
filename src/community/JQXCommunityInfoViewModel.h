#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/PagedViewModel.h"

#include <QList>

#include <optional>

// The paged post list behind a community's page, the friend circle and a personal
// space, with the actions those pages take on a listed post.
//
// The page names the list once (requestCommunitInfoList, requestCircleInfoList or
// requestPersonalCommunitInfoList, with the call's parameters) and then pages it
// through refresh() and loadMore(): page 1 replaces, later pages append, a failure or
// a refusal leaves list and page alone (a refusal reaches errorSignal as a
// Failure::refusal with the service's message), a newer request drops an older answer, a
// short page ends the list. A community page sends the last listed post's id as
// "lastTopicId" ("0" for page 1), as the service wrote it.
class JQXCommunityInfoViewModel : public PagedViewModel<JQXCommunityInfoModel> {
    Q_OBJECT
public:
    static inline const QString kPraise = QStringLiteral("JQXPraise");
    static inline const QString kReport = QStringLiteral("JQXReport");
    static inline const QString kDelete = QStringLiteral("JQXDelete");
    static inline const QString kPersonal = QStringLiteral("JQXPersonal");

    explicit JQXCommunityInfoViewModel(QObject *parent = nullptr);
    ~JQXCommunityInfoViewModel() override;

    const std::optional<JQXToppicsModel> &topicmodel() const { return m_topicmodel; }
    const JQXPraiseModel &praiseModel() const { return m_praiseModel; }
    // The post the last praise answer is about.
    const QString &praisedPostId() const { return m_praisedPostId; }
    const JQXReportSuccessModel &reportSuccessModel() const { return m_reportSuccessModel; }
    const JQXDeletePostSuccessModel &deleteSuccessModel() const { return m_deleteSuccessModel; }
    const JQXPersonalModel &personalInfoModel() const { return m_personalInfoModel; }
    JQXCommunitService &service() { return m_service; }

    // Names the list and asks for the page in "pageNumber": 1 from the top, any other
    // the page after the last one listed.
    // "community/detail": {"token", "id", "pageSize", "pageNumber", "lastTopicId"}.
    void requestCommunitInfoList(const QVariantMap &params);
    // "topic/friendTopics": {"token", "pageSize", "pageNumber", "source", "accountId"}.
    void requestCircleInfoList(const QVariantMap &params);
    // "community/usercommunity": {"token", "uid", "pageSize", "pageNumber", "type"}.
    void requestPersonalCommunitInfoList(const QVariantMap &params);

    // {"token", "id", "type" "1"}: kPraise. After a lost answer the post's praisers are
    // read: kPraise with their count when the caller is among them, else the failure.
    void requestPraise(const QVariantMap &params);
    // {"token", "topicId"}: kReport.
    void requestReportPosts(const QVariantMap &params);
    // {"token", "topicid"}: kDelete.
    void requestDeletePosts(const QVariantMap &params);
    // {"uid"}: kPersonal.
    void requestPersonalInfo(const QVariantMap &params);

    // The row of the post with that id in the list now, or -1.
    int indexOfPost(const QString &aid) const;

protected:
    rx::Observable<QList<JQXCommunityInfoModel>> pageStream(int pageNumber, int pageSize) override;

private:
    using Self = JQXCommunityInfoViewModel;
    enum class Source { None, Community, Circle, Personal };
    void requestList(Source source, const QVariantMap &params);
    void praised(const QString &postId, const JQXPraiseModel &model);
    void lookForPraise(const QString &postId, const rx::Error &lost);

    Source m_source = Source::None;
    QVariantMap m_listParams;
    std::optional<JQXToppicsModel> m_topicmodel;
    JQXPraiseModel m_praiseModel;
    QString m_praisedPostId;
    JQXReportSuccessModel m_reportSuccessModel;
    JQXDeletePostSuccessModel m_deleteSuccessModel;
    JQXPersonalModel m_personalInfoModel;
    JQXCommunitService m_service;
};
