#include "community/JQXCommunityInfoViewModel.h"

#include "app/ModelRequest.h"
#include "community/JQXLatestRequest.h"
#include "community/JQXRefusal.h"

namespace {
using Self = JQXCommunityInfoViewModel;


constexpr qint64 kDefaultPageSize = 10;

qint64 pageOf(const QVariantMap &params) {
    const qint64 page = params.value(QStringLiteral("pageNumber")).toLongLong();
    return page > 0 ? page : 1;
}

qint64 pageSizeOf(const QVariantMap &params) {
    const qint64 size = params.value(QStringLiteral("pageSize")).toLongLong();
    return size > 0 ? size : kDefaultPageSize;
}
} // namespace

JQXCommunityInfoViewModel::JQXCommunityInfoViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXCommunityInfoViewModel::~JQXCommunityInfoViewModel() = default;

void JQXCommunityInfoViewModel::requestCommunitInfoList(const QVariantMap &params) {
    requestPage(m_service.serviceRequestCommunitInfoList(params), params);
}

void JQXCommunityInfoViewModel::requestCircleInfoList(const QVariantMap &params) {
    requestPage(m_service.serviceRequestCircleInfoList(params), params);
}

void JQXCommunityInfoViewModel::requestPersonalCommunitInfoList(const QVariantMap &params) {
    requestPage(m_service.serviceRequestPersonalCommunitInfoList(params), params);
}

template <typename Answer>
void JQXCommunityInfoViewModel::requestPage(const rx::Observable<Answer> &stream, const QVariantMap &params) {
    const qint64 page = pageOf(params);
    const qint64 size = pageSizeOf(params);
    startLatest<Answer, Self>(this, m_listRequest, stream, [page, size](Self *self, const Answer &answer) {
        if constexpr (std::is_same_v<Answer, JQXPostPage>) {
            if (answer.header)
                self->m_topicmodel = answer.header;
            self->pageAnswered(page, size, answer, answer.posts);
        } else {
            self->pageAnswered(page, size, answer, answer.items);
        }
    });
}

void JQXCommunityInfoViewModel::pageAnswered(qint64 page, qint64 pageSize, const JQXAnswerStatus &status,
                                             const QList<JQXCommunityInfoModel> &posts) {
    if (!status.accepted) {
        errorSignal().onNext(JQXRefusal::error(status.code, status.message));
        return;
    }
    if (page == 1)
        m_dataArray.clear();
    m_dataArray.append(posts);
    m_pageNO = page;
    setIsNoMoreData(posts.size() < pageSize);
    updatedContentSignal().onNext(QVariant());
}

void JQXCommunityInfoViewModel::requestPraise(const QVariantMap &params) {
    const QString postId = params.value(QStringLiteral("id")).toString();
    request<JQXPraiseModel, Self>(m_service.serviceRequestPraise(params), this,
                                  [postId](Self *self, const JQXPraiseModel &model) {
                                      if (!model.mapped)
                                          return;
                                      self->m_praiseModel = model;
                                      self->m_praisedPostId = postId;
                                      self->updatedContentSignal().onNext(kPraise);
                                  });
}

void JQXCommunityInfoViewModel::requestReportPosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestReportPosts(params), &Self::m_reportSuccessModel, QVariant(kReport));
}

void JQXCommunityInfoViewModel::requestDeletePosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestDeletePosts(params), &Self::m_deleteSuccessModel, QVariant(kDelete));
}

void JQXCommunityInfoViewModel::requestPersonalInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestPersonalInfo(params), &Self::m_personalInfoModel,
                 QVariant(kPersonal));
}

int JQXCommunityInfoViewModel::indexOfPost(const QString &aid) const {
    if (aid.isEmpty())
        return -1;
    for (int i = 0; i < m_dataArray.size(); ++i) {
        if (m_dataArray.at(i).aid == aid)
            return i;
    }
    return -1;
}
