/*
 * Turns a post page's calls into service requests, keeps the latest answer in a member and then
 * emits a tag, so a listener reads the member when it hears the tag. Replies reach the shown list
 * by two paths: paging through pageStream, or showReplies, which swaps in the whole list after a
 * sent reply was accepted or found on the server. Sending runs from requestComment through
 * m_reply, which either lets sendComment go out or hands over the replies it found.
 * requestCommentList has to come before any loadMore, because pageStream builds on the parameters
 * it stores.
 */
#include "posts/JQXCommunityDetailViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "posts/JQXListPages.h"

namespace {
using Self = JQXCommunityDetailViewModel;
} // namespace

// replyWays() runs during construction; it just wraps this in lambdas and reads no member itself.
JQXCommunityDetailViewModel::JQXCommunityDetailViewModel(QObject *parent)
    : PagedViewModel(kDefaultPageSize, parent), m_reply(replyWays()) {}

JQXCommunityDetailViewModel::~JQXCommunityDetailViewModel() = default;

void JQXCommunityDetailViewModel::requestCommentList(const QVariantMap &params) {
    // pageStream is handed mere numbers, so the post id and token of every later page come from
    // this copy.
    m_listParams = params;
    // The number just picks the direction: 3 asks for the next page, not for page 3. A missing or
    // non-numeric value converts to 0 and refreshes, as 1 does.
    if (params.value(kPageNumberKey).toInt() > 1)
        loadMore();
    else
        refresh();
}

rx::Observable<QList<JQXCommentModel>> JQXCommunityDetailViewModel::pageStream(int pageNumber, int pageSize) {
    QVariantMap params = m_listParams;
    // insert() replaces what the caller stored under these keys, so the list's own page number and
    // size win.
    params.insert(kPageNumberKey, pageNumber);
    params.insert(QStringLiteral("pageSize"), QString::number(pageSize));
    return rowsOf(m_service.serviceRequestCommentList(params));
}

namespace {

// An empty addressee and "0" count as equal, so a reply sent with touid "0" matches one that comes
// back with an empty to_uid.
QString toUidOf(const QString &to) {
    return to.isEmpty() ? QStringLiteral("0") : to;
}

// More pages than a post's replies fill; the reading stops there.
constexpr int kMaxReplyPages = 100;

// The post's replies from `pageNumber` on, after those `read` before.
rx::Observable<QList<JQXCommentModel>> repliesFrom(JQXCommunitService &service, const QString &topicId, int pageNumber,
                                                   const QList<JQXCommentModel> &read) {
    const QVariantMap params{
        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
        {QStringLiteral("id"), topicId},
        {QStringLiteral("pageSize"), QString::number(PagedViewModel<JQXCommentModel>::kDefaultPageSize)},
        {PagedViewModel<JQXCommentModel>::kPageNumberKey, pageNumber}};
    // The service is captured by reference and has to outlive the whole reading; the pages are
    // asked for one after the other.
    return rowsOf(service.serviceRequestCommentList(params))
        .flatMap([&service, topicId, pageNumber, read](const QList<JQXCommentModel> &page) {
            const QList<JQXCommentModel> all = read + page;
            // A page that is not full is the last one. With a page size of 10, 23 replies come as
            // 10, 10 and 3; exactly 20 need a third, empty page to end. At the page limit the
            // replies read so far are returned as the result.
            if (page.size() < PagedViewModel<JQXCommentModel>::kDefaultPageSize || pageNumber >= kMaxReplyPages)
                return rx::Observable<QList<JQXCommentModel>>::just(all);
            return repliesFrom(service, topicId, pageNumber + 1, all);
        });
}

} // namespace

LostWrite<JQXCommentModel>::Ways JQXCommunityDetailViewModel::replyWays() {
    return LostWrite<JQXCommentModel>::Ways{
        [this](const QVariantMap &reply) {
            // Starts at page 1 whatever the shown list has loaded, since the result may replace
            // that list as a whole.
            return repliesFrom(m_service, reply.value(QStringLiteral("topicid")).toString(), 1, {});
        },
        [](const JQXCommentModel &reply) { return reply.aid; },
        // The same post, text and addressee, by the caller.
        [](const QVariantMap &sent, const JQXCommentModel &reply) {
            // An older reply with the same text matches here too; the ids gathered in the last
            // function are there to tell it from the new one.
            return reply.uid == JQXUserInfoManagerShared::sharedInstance().readUid() &&
                   reply.content == sent.value(QStringLiteral("content")).toString() &&
                   toUidOf(reply.to_uid) == toUidOf(sent.value(QStringLiteral("touid")).toString());
        },
        [](const QVariantMap &a, const QVariantMap &b) {
            // The token is left out, so the same text sent again under a renewed token is still
            // the same write.
            return sameWrite(a, b, {"topicid", "content", "touid"});
        },
        [this] {
            QSet<QString> ids;
            for (const JQXCommentModel &reply : dataArray())
                ids.insert(reply.aid);
            return ids;
        }};
}

void JQXCommunityDetailViewModel::requestComment(const QVariantMap &params) {
    // The guarded pointer turns null when the view model is destroyed, so a late callback does
    // nothing.
    QPointer<Self> self(this);
    m_reply.send(
        params,
        [self, params] {
            if (self)
                self->sendComment(params);
        },
        [self](const QList<JQXCommentModel> &replies) {
            if (self)
                self->replyTaken(replies);
        },
        [self](const rx::Error &error) {
            if (self)
                self->errorSignal().onNext(error);
        });
}

void JQXCommunityDetailViewModel::sendComment(const QVariantMap &params) {
    QPointer<Self> self(this);
    // What the service did with a reply whose answer is lost is read from the post.
    auto lost = [self, params](const rx::Error &error) {
        if (!self)
            return;
        self->m_reply.lost(
            params, error,
            [self](const QList<JQXCommentModel> &replies) {
                if (self)
                    self->replyTaken(replies);
            },
            [self](const rx::Error &failure) {
                if (self)
                    self->errorSignal().onNext(failure);
            });
    };
    addDisposeSignal(m_service.serviceRequestComment(params).subscribe(
        [self, lost](const JQXCommunitService::Comments &answer) {
            if (!self)
                return;
            // Tested before answered(): an answer that cannot be read does not tell whether the
            // reply was stored, so the send must stay open.
            if (answer.unreadable)
                return lost(answer.failure());
            self->m_reply.answered();
            self->m_commentAnswer = answer;
            // A reply that was not accepted also emits kComment, with the list untouched; the
            // listener tells the two apart by commentAnswer().
            if (answer.accepted) {
                self->showReplies(answer.items);
                return;
            }
            self->updatedContentSignal().onNext(kComment);
        },
        [self, lost](const rx::Error &error) {
            if (!self)
                return;
            // A refusal is a definite answer and settles the send. Other errors leave its fate
            // open and go through lost().
            if (mapping::isRefusal(error)) {
                self->m_reply.answered();
                self->errorSignal().onNext(error);
                return;
            }
            lost(error);
        }));
}

// The reply arrived though its answer was lost: taken, with the list it is in.
void JQXCommunityDetailViewModel::replyTaken(const QList<JQXCommentModel> &replies) {
    // Starting from a fresh status drops the message and flags of an earlier answer.
    m_commentAnswer = JQXAnswerStatus{};
    m_commentAnswer.accepted = true;
    m_commentAnswer.code = 10000;
    showReplies(replies);
}

void JQXCommunityDetailViewModel::showReplies(const QList<JQXCommentModel> &replies) {
    // The whole list: what paging was on its way is stale, and nothing is left to ask for.
    resetPages();
    dataArray() = replies;
    // Set before the tag goes out, because a listener may read isNoMoreData() to decide whether
    // the list is complete.
    setIsNoMoreData(true);
    updatedContentSignal().onNext(kComment);
}

void JQXCommunityDetailViewModel::requestReportPosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestReportPosts(params), &Self::m_successModel, QVariant(kReport));
}

void JQXCommunityDetailViewModel::requestPraise(const QVariantMap &params) {
    QPointer<Self> self(this);
    addDisposeSignal(m_service.serviceRequestPraise(params).subscribe(
        [self](const JQXPraiseModel &model) {
            if (!self)
                return;
            // Without a readable model, or with a success that lacks the count, there is no number
            // to show, so m_praiseModel keeps its earlier value. A readable answer that is no
            // success still goes out as kPraise.
            if (!model.mapped || (model.isSuccess() && model.num.isEmpty())) {
                self->updatedContentSignal().onNext(kPraiseUnsettled);
                return;
            }
            self->m_praiseModel = model;
            self->updatedContentSignal().onNext(kPraise);
        },
        [self](const rx::Error &error) {
            if (!self)
                return;
            if (mapping::isRefusal(error))
                self->errorSignal().onNext(error);
            else
                self->updatedContentSignal().onNext(kPraiseUnsettled);
        }));
}

// The id is stored together with the model when the answer arrives, not when the request starts,
// so with two requests under way the slot and the id belong to the same answer. The tag comes last
// because listeners read both. An unmapped answer changes nothing and emits nothing.
template <typename Model>
void JQXCommunityDetailViewModel::requestAbout(const rx::Observable<Model> &stream, Model Self::*slot,
                                               QString Self::*about, const QString &id, const QString &tag) {
    request<Model, Self>(stream, this, [slot, about, id, tag](Self *self, const Model &model) {
        if (!model.mapped)
            return;
        self->*slot = model;
        self->*about = id;
        self->updatedContentSignal().onNext(tag);
    });
}

void JQXCommunityDetailViewModel::requestListPraise(const QVariantMap &params) {
    requestAbout(m_service.serviceRequestPraise(params), &Self::m_praiseListModel, &Self::m_praisedReplyId,
                 params.value(QStringLiteral("id")).toString(), kPraiseList);
}

void JQXCommunityDetailViewModel::requestDeletePosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestDeletePosts(params), &Self::m_deleteSuccessModel, QVariant(kDelete));
}

void JQXCommunityDetailViewModel::requestDeleteComment(const QVariantMap &params) {
    requestAbout(m_service.serviceRequestDeleteComment(params), &Self::m_deleteCommentSuccessModel,
                 &Self::m_deletedReplyId, params.value(QStringLiteral("id")).toString(), kDeleteComment);
}

int JQXCommunityDetailViewModel::indexOfReply(const QString &aid) const {
    // Without this test an empty id would match the first reply that has no id itself.
    if (aid.isEmpty())
        return -1;
    const QList<JQXCommentModel> &replies = dataArray();
    for (int i = 0; i < replies.size(); ++i) {
        if (replies.at(i).aid == aid)
            return i;
    }
    return -1;
}
