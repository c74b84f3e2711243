#pragma once

#include "community/JQXAttentionSuccessModel.h"
#include "community/JQXCommentModel.h"
#include "community/JQXCommunityInfoModel.h"
#include "community/JQXDeleteCommentSuccessModel.h"
#include "community/JQXDeletePostSuccessModel.h"
#include "community/JQXFlowerDetailModel.h"
#include "community/JQXHFInterestModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "community/JQXPersonalModel.h"
#include "community/JQXPostPage.h"
#include "community/JQXPraiseModel.h"
#include "community/JQXReportSuccessModel.h"
#include "community/JQXSendCommunity.h"
#include "community/JQXSendFlowerSuccessModel.h"
#include "community/JQXSendPostModel.h"
#include "core/net/JQXListAnswer.h"
#include "platform/rx/Observable.h"

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QVariantMap>

// Every call of the community features to the community host. Parameters go out as
// the caller built them; each answer is mapped as a list (JQXListAnswer: a page only
// on code 10000), a post page (JQXPostPage), or one model from the whole answer
// (an empty model when the answer is not an object). Transport failures pass through.
class JQXCommunitClient {
public:
    using Communities = JQXListAnswer<JQXHomeFeelAttentionModel>;
    using Regions = JQXListAnswer<JQXHFInterestModel>;
    using Posts = JQXListAnswer<JQXCommunityInfoModel>;
    using Comments = JQXListAnswer<JQXCommentModel>;
    using Gifts = JQXListAnswer<JQXFlowerDetailModel>;

    rx::Observable<Communities> clientRequestAttentionList(const QVariantMap &params);
    rx::Observable<Regions> clientRequestInterestList(const QVariantMap &params);
    rx::Observable<Communities> clientRequestRecommendList(const QVariantMap &params);
    rx::Observable<JQXAttentionSuccessModel> clientRequestAttention(const QVariantMap &params);

    rx::Observable<JQXPostPage> clientRequestCommunitInfoList(const QVariantMap &params);
    rx::Observable<Posts> clientRequestCircleInfoList(const QVariantMap &params);
    rx::Observable<Posts> clientRequestPersonalCommunitInfoList(const QVariantMap &params);
    rx::Observable<JQXPersonalModel> clientRequestPersonalInfo(const QVariantMap &params);

    // The pictures are uploaded before these calls and travel as "urls": neither the
    // pictures nor their field name are sent.
    rx::Observable<JQXSendPostModel> clientRequestSendPosts(const QVariantMap &params, const QList<QImage> &images,
                                                            const QString &imageName);
    rx::Observable<JQXSendPostModel> clientRequestPosted(const QVariantMap &params, const QList<QImage> &images,
                                                         const QString &imageName);

    rx::Observable<JQXPraiseModel> clientRequestPraise(const QVariantMap &params);
    // "praise/praisenicknames" {"id"}: the post's praise count and praisers as they stand.
    rx::Observable<JQXPraiseModel> clientRequestPraisers(const QString &postId);
    rx::Observable<JQXReportSuccessModel> clientRequestReportPosts(const QVariantMap &params);
    rx::Observable<JQXDeletePostSuccessModel> clientRequestDeletePosts(const QVariantMap &params);

    rx::Observable<Comments> clientRequestCommentList(const QVariantMap &params);
    rx::Observable<Comments> clientRequestComment(const QVariantMap &params);
    rx::Observable<JQXDeleteCommentSuccessModel> clientRequestDeleteComment(const QVariantMap &params);

    rx::Observable<JQXSendFlowerSuccessModel> clientRequestSendFlower(const QVariantMap &params);
    rx::Observable<Gifts> clientRequestUserFlowerDetailList(const QVariantMap &params);
    rx::Observable<Gifts> clientRequestFlowerDetailList(const QVariantMap &params);

    rx::Observable<JQXSendCommunity> clientRequestToCommunity(const QVariantMap &params);

    // The community host followed by the path.
    static QString urlFor(const char *path);
};
