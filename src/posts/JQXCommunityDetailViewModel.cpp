#include "posts/JQXCommunityDetailViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "posts/JQXListPages.h"

namespace {
using Self = JQXCommunityDetailViewModel;
} // namespace

JQXCommunityDetailViewModel::JQXCommunityDetailViewModel(QObject *parent) : PagedViewModel(kDefaultPageSize, parent) {}

JQXCommunityDetailViewModel::~JQXCommunityDetailViewModel() = default;

void JQXCommunityDetailViewModel::requestCommentList(const QVariantMap &params) {
    m_listParams = params;
    if (params.value(kPageNumberKey).toInt() > 1)
        loadMore();
    else
        refresh();
}

rx::Observable<QList<JQXCommentModel>> JQXCommunityDetailViewModel::pageStream(int pageNumber, int pageSize) {
    QVariantMap params = m_listParams;
    params.insert(kPageNumberKey, pageNumber);
    params.insert(QStringLiteral("pageSize"), QString::number(pageSize));
    return rowsOf(m_service.serviceRequestCommentList(params));
}

namespace {

// The same reply again: same post, same text, to the same person.
bool sameReply(const QVariantMap &a, const QVariantMap &b) {
    for (const char *key : {"topicid", "content", "touid"}) {
        if (a.value(QLatin1String(key)).toString() != b.value(QLatin1String(key)).toString())
            return false;
    }
    return true;
}

QString toUidOf(const QVariantMap &params) {
    const QString to = params.value(QStringLiteral("touid")).toString();
    return to.isEmpty() ? QStringLiteral("0") : to;
}

// More pages than a post's replies fill; the reading stops there.
constexpr int kMaxReplyPages = 100;

} // namespace

void JQXCommunityDetailViewModel::requestComment(const QVariantMap &params) {
    if (!m_unsettledReply || !sameReply(m_unsettledReply->params, params)) {
        sendComment(params);
        return;
    }
    QPointer<Self> self(this);
    settleReply(
        [self, params] {
            if (self)
                self->sendComment(params);
        },
        [self](const rx::Error &error) {
            if (self)
                self->errorSignal().onNext(error);
        });
}

void JQXCommunityDetailViewModel::sendComment(const QVariantMap &params) {
    UnsettledReply sent{params, {}};
    for (const JQXCommentModel &reply : dataArray())
        sent.known.insert(reply.aid);
    QPointer<Self> self(this);
    // What the service did with a reply whose answer is lost is read from the post.
    auto lost = [self](const rx::Error &error) {
        if (!self)
            return;
        self->settleReply(
            [self, error] {
                if (self)
                    self->errorSignal().onNext(error);
            },
            [self, error](const rx::Error &) {
                if (self)
                    self->errorSignal().onNext(error);
            });
    };
    addDisposeSignal(m_service.serviceRequestComment(params).subscribe(
        [self, sent, lost](const JQXCommunitService::Comments &answer) {
            if (!self)
                return;
            if (answer.unreadable) {
                self->m_unsettledReply = sent;
                lost(answer.failure());
                return;
            }
            self->m_unsettledReply.reset();
            self->m_commentAnswer = answer;
            if (answer.accepted) {
                self->showReplies(answer.items);
                return;
            }
            self->updatedContentSignal().onNext(kComment);
        },
        [self, sent, lost](const rx::Error &error) {
            if (!self)
                return;
            if (mapping::isRefusal(error)) {
                self->m_unsettledReply.reset();
                self->errorSignal().onNext(error);
                return;
            }
            self->m_unsettledReply = sent;
            lost(error);
        }));
}

void JQXCommunityDetailViewModel::settleReply(const std::function<void()> &missing,
                                              const std::function<void(const rx::Error &)> &unknown) {
    if (!m_unsettledReply)
        return missing();
    const UnsettledReply unsettled = *m_unsettledReply;
    const QString me = JQXUserInfoManagerShared::sharedInstance().readUid();
    QPointer<Self> self(this);
    readReplies(
        unsettled.params.value(QStringLiteral("topicid")).toString(), 1, {},
        [self, unsettled, me, missing](const QList<JQXCommentModel> &replies) {
            if (!self)
                return;
            const QString content = unsettled.params.value(QStringLiteral("content")).toString();
            const QString to = toUidOf(unsettled.params);
            for (const JQXCommentModel &reply : replies) {
                if (!unsettled.known.contains(reply.aid) && reply.uid == me && reply.content == content &&
                    (reply.to_uid.isEmpty() ? QStringLiteral("0") : reply.to_uid) == to) {
                    self->m_unsettledReply.reset();
                    self->m_commentAnswer = JQXAnswerStatus{};
                    self->m_commentAnswer.accepted = true;
                    self->m_commentAnswer.code = 10000;
                    self->showReplies(replies);
                    return;
                }
            }
            missing();
        },
        unknown);
}

void JQXCommunityDetailViewModel::readReplies(const QString &topicId, int pageNumber, QList<JQXCommentModel> read,
                                              const std::function<void(const QList<JQXCommentModel> &)> &done,
                                              const std::function<void(const rx::Error &)> &failed) {
    QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                       {QStringLiteral("id"), topicId},
                       {QStringLiteral("pageSize"), QString::number(kDefaultPageSize)},
                       {kPageNumberKey, pageNumber}};
    QPointer<Self> self(this);
    addDisposeSignal(
        rowsOf(m_service.serviceRequestCommentList(params))
            .subscribe(
                [self, topicId, pageNumber, read, done, failed](const QList<JQXCommentModel> &page) mutable {
                    if (!self)
                        return;
                    read += page;
                    if (page.size() < kDefaultPageSize || pageNumber >= kMaxReplyPages)
                        return done(read);
                    self->readReplies(topicId, pageNumber + 1, read, done, failed);
                },
                [self, failed](const rx::Error &error) {
                    if (self)
                        failed(error);
                }));
}

void JQXCommunityDetailViewModel::showReplies(const QList<JQXCommentModel> &replies) {
    // The whole list: what paging was on its way is stale, and nothing is left to ask for.
    resetPages();
    dataArray() = replies;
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
    if (aid.isEmpty())
        return -1;
    const QList<JQXCommentModel> &replies = dataArray();
    for (int i = 0; i < replies.size(); ++i) {
        if (replies.at(i).aid == aid)
            return i;
    }
    return -1;
}
