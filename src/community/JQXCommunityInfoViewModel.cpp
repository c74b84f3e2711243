/*
 * Turns three kinds of post list into one stream of pages and turns a praise, report, delete or
 * profile answer into a stored model plus a tag on the content signal. A list request records its
 * source and parameters, then the base class asks pageStream for a page, which picks the service
 * call from that record. Praise takes a longer way: an answer that fails to arrive is checked
 * against the post's praisers before an error is shown. Callbacks written here hold a QPointer,
 * since an answer may outlive the view model.
 */
#include "community/JQXCommunityInfoViewModel.h"

#include "core/net/ClientMapping.h"
#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"

#include <QPointer>

namespace {

using Posts = QList<JQXCommunityInfoModel>;

// An accepted page gives its posts; a refusal fails the page with the service's words.
template <typename Answer>
rx::Observable<Posts> postsOf(const rx::Observable<Answer> &answers, std::function<Posts(const Answer &)> posts) {
    // The refusal becomes an error in the stream, so the paging code sees one kind of failure
    // whether the service said no or the call itself failed.
    return answers.flatMap([posts](const Answer &answer) {
        if (!answer.accepted)
            return rx::Observable<Posts>::error(answer.failure());
        return rx::Observable<Posts>::just(posts(answer));
    });
}

} // namespace

JQXCommunityInfoViewModel::JQXCommunityInfoViewModel(QObject *parent) : PagedViewModel(kDefaultPageSize, parent) {}

JQXCommunityInfoViewModel::~JQXCommunityInfoViewModel() = default;

void JQXCommunityInfoViewModel::requestCommunitInfoList(const QVariantMap &params) {
    requestList(Source::Community, params);
}

void JQXCommunityInfoViewModel::requestCircleInfoList(const QVariantMap &params) {
    requestList(Source::Circle, params);
}

void JQXCommunityInfoViewModel::requestPersonalCommunitInfoList(const QVariantMap &params) {
    requestList(Source::Personal, params);
}

// Source and parameters are stored before paging starts because pageStream reads both. Asking for
// page 3 of the list already shown loads the next page; asking for page 3 after a switch from
// Circle to Community refreshes instead, since the posts listed belong to another source. A
// missing or unreadable pageNumber converts to 0 and refreshes too.
void JQXCommunityInfoViewModel::requestList(Source source, const QVariantMap &params) {
    const bool sameList = source == m_source;
    m_source = source;
    m_listParams = params;
    if (params.value(QStringLiteral("pageNumber")).toInt() > 1 && sameList)
        loadMore();
    else
        refresh();
}

// Works on a copy of the stored parameters, and the paging values passed in replace the caller's
// own pageNumber and pageSize. The page number goes in as an int, the size as a string.
rx::Observable<Posts> JQXCommunityInfoViewModel::pageStream(int pageNumber, int pageSize) {
    QVariantMap params = m_listParams;
    params.insert(QStringLiteral("pageNumber"), pageNumber);
    params.insert(QStringLiteral("pageSize"), QString::number(pageSize));
    switch (m_source) {
    case Source::Community: {
        // The id comes from the list as it stands before this page is added. With posts ending in
        // aid "57", page 2 sends "57"; page 1, or a later page asked while the list is empty,
        // sends "0".
        const Posts &shown = dataArray();
        params.insert(QStringLiteral("lastTopicId"),
                      pageNumber > 1 && !shown.isEmpty() ? shown.last().aid : QStringLiteral("0"));
        QPointer<Self> self(this);
        const auto pages = m_service.serviceRequestCommunitInfoList(params).doOnNext([self](const JQXPostPage &page) {
            // The rights stay through a refusal.
            if (self && page.header)
                self->m_topicmodel = page.header;
        });
        return postsOf<JQXPostPage>(pages, [](const JQXPostPage &page) { return page.posts; });
    }
    case Source::Circle:
        return postsOf<JQXCommunitService::Posts>(m_service.serviceRequestCircleInfoList(params),
                                                  [](const JQXCommunitService::Posts &a) { return a.items; });
    case Source::Personal:
        return postsOf<JQXCommunitService::Posts>(m_service.serviceRequestPersonalCommunitInfoList(params),
                                                  [](const JQXCommunitService::Posts &a) { return a.items; });
    // Before a list is named the answer is one empty page, not an error.
    case Source::None:
        break;
    }
    return rx::Observable<Posts>::just({});
}

// The post id is taken from the parameters now, because the answer handler needs it to say which
// post was praised. A refusal is final and goes straight to the error signal; another error leaves
// the outcome unknown and leads to lookForPraise.
void JQXCommunityInfoViewModel::requestPraise(const QVariantMap &params) {
    const QString postId = params.value(QStringLiteral("id")).toString();
    QPointer<Self> self(this);
    addDisposeSignal(m_service.serviceRequestPraise(params).subscribe(
        [self, postId](const JQXPraiseModel &model) {
            if (self && model.mapped)
                self->praised(postId, model);
        },
        [self, postId](const rx::Error &error) {
            if (!self)
                return;
            if (mapping::isRefusal(error))
                return self->errorSignal().onNext(error);
            self->lookForPraise(postId, error);
        }));
}

// Model and post id are set before the signal, so a listener that reads praiseModel() and
// praisedPostId() on kPraise gets a matching pair.
void JQXCommunityInfoViewModel::praised(const QString &postId, const JQXPraiseModel &model) {
    m_praiseModel = model;
    m_praisedPostId = postId;
    updatedContentSignal().onNext(kPraise);
}

// A praise whose answer was lost may have counted all the same: the post's praisers say
// whether the caller is among them, and the count to show.
void JQXCommunityInfoViewModel::lookForPraise(const QString &postId, const rx::Error &lost) {
    const QString me = JQXUserInfoManagerShared::sharedInstance().readNickName();
    QPointer<Self> self(this);
    addDisposeSignal(m_service.serviceRequestPraisers(postId).subscribe(
        [self, postId, me, lost](const JQXPraiseModel &now) {
            if (!self)
                return;
            // Names are compared whole after the split: in "ann,bob" the caller "ann" is found but
            // "an" is not. Without a nickname or a count nothing can be confirmed, and the first
            // error is reported.
            if (!now.isSuccess() || now.num.isEmpty() || me.isEmpty() ||
                !now.nikenames.split(QLatin1Char(',')).contains(me))
                return self->errorSignal().onNext(lost);
            self->praised(postId, now);
        },
        [self, lost](const rx::Error &) {
            if (self)
                self->errorSignal().onNext(lost);
        }));
}

void JQXCommunityInfoViewModel::requestReportPosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestReportPosts(params), &Self::m_reportSuccessModel, QVariant(kReport));
}

void JQXCommunityInfoViewModel::requestDeletePosts(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestDeletePosts(params), &Self::m_deleteSuccessModel, QVariant(kDelete));
}

void JQXCommunityInfoViewModel::requestPersonalInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestPersonalInfo(params), &Self::m_personalInfoModel, QVariant(kPersonal));
}

// Finds the first match by walking the list, so the row holds just until the list changes. An
// empty id is turned away first, or it would match a post that has no id.
int JQXCommunityInfoViewModel::indexOfPost(const QString &aid) const {
    if (aid.isEmpty())
        return -1;
    const Posts &posts = dataArray();
    for (int i = 0; i < posts.size(); ++i) {
        if (posts.at(i).aid == aid)
            return i;
    }
    return -1;
}
