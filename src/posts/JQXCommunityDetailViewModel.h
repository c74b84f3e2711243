#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/LostWrite.h"
#include "core/net/PagedViewModel.h"

// A post's detail: its replies page by page, and what the page does to the post and
// its replies. Each answer is announced by its tag on updatedContentSignal; a page of
// replies announces nil.
//
// The replies page through the core's paged list: the page names the post once
// (requestCommentList with "pageNumber" 1) and asks for more with "pageNumber" above 1
// (or loadMore()); a refused page keeps the replies shown and reaches errorSignal as a
// Failure::refusal. A reply that the service takes answers with the post's whole reply list,
// which replaces the one shown.
//
// A reply whose answer is lost is looked for in the post's replies, read again page by
// page (LostWrite, the replies on show being the ones known before): when it is there
// it counts as taken (kComment, accepted, with the whole list); when it is not, or the
// reading fails too, the failure reaches errorSignal and the reply stays unsettled, so
// that sending the same text again first looks whether the first one arrived, and sends
// nothing when it did.
class JQXCommunityDetailViewModel : public PagedViewModel<JQXCommentModel> {
    Q_OBJECT
public:
    static inline const QString kComment = QStringLiteral("CommunityComment");
    static inline const QString kReport = QStringLiteral("CommunityReport");
    static inline const QString kPraise = QStringLiteral("CommunityPraise");
    static inline const QString kPraiseList = QStringLiteral("CommunityPraiseList");
    // A praise of the post whose answer was lost (none in time, one that cannot be read):
    // the page asks the post's praisers what became of it.
    static inline const QString kPraiseUnsettled = QStringLiteral("CommunityPraiseUnsettled");
    static inline const QString kDelete = QStringLiteral("CommunityDelete");
    static inline const QString kDeleteComment = QStringLiteral("CommunityDeleteComment");

    explicit JQXCommunityDetailViewModel(QObject *parent = nullptr);
    ~JQXCommunityDetailViewModel() override;

    JQXCommunitService &service() { return m_service; }

    // "reply/getreplies": {"token", "id", "pageSize", "pageNumber"}.
    void requestCommentList(const QVariantMap &params);
    // "reply/add": {"token", "topicid", "content", "touid"}: kComment. The list changes
    // only when the service took the reply (commentAnswer().accepted).
    void requestComment(const QVariantMap &params);
    // "report/add": {"token", "topicId"}: kReport.
    void requestReportPosts(const QVariantMap &params);
    // "topic/praise" of the post: {"token", "id", "type" "1"}: kPraise, or kPraiseUnsettled.
    void requestPraise(const QVariantMap &params);
    // "topic/praise" of a reply: {"token", "id" (the reply), "type" "2"}: kPraiseList.
    void requestListPraise(const QVariantMap &params);
    // "topic/deltopic": {"token", "topicid"}: kDelete.
    void requestDeletePosts(const QVariantMap &params);
    // "reply/delreply": {"token", "id"}: kDeleteComment.
    void requestDeleteComment(const QVariantMap &params);

    const JQXAnswerStatus &commentAnswer() const { return m_commentAnswer; }
    // A reply sent whose fate is not known yet.
    bool replyUnsettled() const { return m_reply.unsettled(); }
    const JQXReportSuccessModel &successModel() const { return m_successModel; }
    const JQXPraiseModel &praiseModel() const { return m_praiseModel; }
    const JQXPraiseModel &praiseListModel() const { return m_praiseListModel; }
    // The reply the last reply praise answer is about.
    const QString &praisedReplyId() const { return m_praisedReplyId; }
    const JQXDeletePostSuccessModel &deleteSuccessModel() const { return m_deleteSuccessModel; }
    const JQXDeleteCommentSuccessModel &deleteCommentSuccessModel() const { return m_deleteCommentSuccessModel; }
    // The reply the last delete answer is about.
    const QString &deletedReplyId() const { return m_deletedReplyId; }

    // The row of the reply with that id in the list now, or -1.
    int indexOfReply(const QString &aid) const;

protected:
    rx::Observable<QList<JQXCommentModel>> pageStream(int pageNumber, int pageSize) override;

private:
    LostWrite<JQXCommentModel>::Ways replyWays();
    void sendComment(const QVariantMap &params);
    void replyTaken(const QList<JQXCommentModel> &replies);
    void showReplies(const QList<JQXCommentModel> &replies);

    template <typename Model>
    void requestAbout(const rx::Observable<Model> &stream, Model JQXCommunityDetailViewModel::*slot,
                      QString JQXCommunityDetailViewModel::*about, const QString &id, const QString &tag);

    QVariantMap m_listParams;
    JQXAnswerStatus m_commentAnswer;
    JQXReportSuccessModel m_successModel;
    JQXPraiseModel m_praiseModel;
    JQXPraiseModel m_praiseListModel;
    QString m_praisedReplyId;
    JQXDeletePostSuccessModel m_deleteSuccessModel;
    JQXDeleteCommentSuccessModel m_deleteCommentSuccessModel;
    QString m_deletedReplyId;
    JQXCommunitService m_service;
    LostWrite<JQXCommentModel> m_reply; // after the service it reads through
};
