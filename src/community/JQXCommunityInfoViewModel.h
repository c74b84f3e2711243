#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"

#include <QList>

#include <optional>

// The paged post list behind a community's page, the friend circle and a personal
// space, with the actions those pages take on a listed post.
//
// Paging: the page asks for the page it wants ("pageNumber" in the parameters); an
// accepted answer replaces the list (page 1) or extends it, and only then becomes
// pageNO. A failure or a refusal leaves list and pageNO alone (a refusal reaches
// errorSignal as a JQXRefusal with the service's message). A newer list request
// drops the answer of the one before. A page shorter than "pageSize" ends the list.
class JQXCommunityInfoViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kPraise = QStringLiteral("JQXPraise");
    static inline const QString kReport = QStringLiteral("JQXReport");
    static inline const QString kDelete = QStringLiteral("JQXDelete");
    static inline const QString kPersonal = QStringLiteral("JQXPersonal");

    explicit JQXCommunityInfoViewModel(QObject *parent = nullptr);
    ~JQXCommunityInfoViewModel() override;

    // The page last shown, 1-based.
    qint64 pageNO() const { return m_pageNO; }
    QList<JQXCommunityInfoModel> &dataArray() { return m_dataArray; }
    const std::optional<JQXToppicsModel> &topicmodel() const { return m_topicmodel; }
    const JQXPraiseModel &praiseModel() const { return m_praiseModel; }
    // The post the last praise answer is about.
    const QString &praisedPostId() const { return m_praisedPostId; }
    const JQXReportSuccessModel &reportSuccessModel() const { return m_reportSuccessModel; }
    const JQXDeletePostSuccessModel &deleteSuccessModel() const { return m_deleteSuccessModel; }
    const JQXPersonalModel &personalInfoModel() const { return m_personalInfoModel; }
    JQXCommunitService &service() { return m_service; }

    // "community/detail": {"token", "id", "pageSize", "pageNumber", "lastTopicId"}.
    void requestCommunitInfoList(const QVariantMap &params);
    // "topic/friendTopics": {"token", "pageSize", "pageNumber", "source", "accountId"}.
    void requestCircleInfoList(const QVariantMap &params);
    // "community/usercommunity": {"token", "uid", "pageSize", "pageNumber", "type"}.
    void requestPersonalCommunitInfoList(const QVariantMap &params);

    // {"token", "id", "type" "1"}: kPraise.
    void requestPraise(const QVariantMap &params);
    // {"token", "topicId"}: kReport.
    void requestReportPosts(const QVariantMap &params);
    // {"token", "topicid"}: kDelete.
    void requestDeletePosts(const QVariantMap &params);
    // {"uid"}: kPersonal.
    void requestPersonalInfo(const QVariantMap &params);

    // The row of the post with that id in the list now, or -1.
    int indexOfPost(const QString &aid) const;

private:
    template <typename Answer>
    void requestPage(const rx::Observable<Answer> &stream, const QVariantMap &params);
    void pageAnswered(qint64 page, qint64 pageSize, const JQXAnswerStatus &status,
                      const QList<JQXCommunityInfoModel> &posts);

    qint64 m_pageNO = 1;
    QList<JQXCommunityInfoModel> m_dataArray;
    std::optional<JQXToppicsModel> m_topicmodel;
    JQXPraiseModel m_praiseModel;
    QString m_praisedPostId;
    JQXReportSuccessModel m_reportSuccessModel;
    JQXDeletePostSuccessModel m_deleteSuccessModel;
    JQXPersonalModel m_personalInfoModel;
    JQXCommunitService m_service;
    rx::Disposable m_listRequest;
};
