#include "posts/JQXCommunityDetailViewModel.h"

#include "core/net/ModelRequest.h"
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

void JQXCommunityDetailViewModel::requestComment(const QVariantMap &params) {
    request<JQXCommunitService::Comments, Self>(m_service.serviceRequestComment(params), this,
                                                [](Self *self, const JQXCommunitService::Comments &answer) {
                                                    self->m_commentAnswer = answer;
                                                    if (answer.accepted) {
                                                        // The whole list: what paging was on its way is
                                                        // stale, and nothing is left to ask for.
                                                        self->resetPages();
                                                        self->dataArray() = answer.items;
                                                        self->setIsNoMoreData(true);
                                                    }
                                                    self->updatedContentSignal().onNext(kComment);
                                                });
}

void JQXCommunityDetailViewModel::requestReportPosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestReportPosts(params), &Self::m_successModel, QVariant(kReport));
}

void JQXCommunityDetailViewModel::requestPraise(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestPraise(params), &Self::m_praiseModel, QVariant(kPraise));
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
