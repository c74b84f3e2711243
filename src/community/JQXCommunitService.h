/*
 * Passes requests for communities, posts, comments, gifts and profiles on to a client object
 * created with the service. Arguments go through untouched, so nothing here checks or completes
 * the keys of a parameter map; whatever the request needs must be in it before the call. The
 * returned observable is the client's own, with no operators added, so threading and error
 * handling stay with the client and the subscriber. The list types are aliases of the client's, so
 * a change to them there reaches the callers through these names.
 */
#pragma once

#include "community/JQXCommunitClient.h"
#include "core/net/LoadDataService.h"

#include <memory>

// The one way of the community, post, gift and friend-circle view models to the
// community host: each method answers its client call's stream unchanged. Every view
// model makes its own service.
class JQXCommunitService : public LoadDataService {
public:
    using Communities = JQXCommunitClient::Communities;
    using Regions = JQXCommunitClient::Regions;
    using Posts = JQXCommunitClient::Posts;
    using Comments = JQXCommunitClient::Comments;
    using Gifts = JQXCommunitClient::Gifts;

    // The client exists from construction on, which is why the methods below dereference m_client
    // without a null check.
    JQXCommunitService() : m_client(std::make_shared<JQXCommunitClient>()) {}

    // A const service still hands out a mutable client, since const covers the pointer and not the
    // object behind it. Don't keep the reference beyond the life of the service.
    JQXCommunitClient &client() const { return *m_client; }

    rx::Observable<Communities> serviceRequestAttentionList(const QVariantMap &p) {
        return m_client->clientRequestAttentionList(p);
    }
    rx::Observable<Regions> serviceRequestInterestList(const QVariantMap &p) {
        return m_client->clientRequestInterestList(p);
    }
    rx::Observable<JQXAttentionSuccessModel> serviceRequestAttention(const QVariantMap &p) {
        return m_client->clientRequestAttention(p);
    }
    rx::Observable<JQXSendFlowerSuccessModel> serviceRequestSendFlower(const QVariantMap &p) {
        return m_client->clientRequestSendFlower(p);
    }
    rx::Observable<JQXReportSuccessModel> serviceRequestReportPosts(const QVariantMap &p) {
        return m_client->clientRequestReportPosts(p);
    }
    // The pictures travel beside the map, with a single name string for the whole list.
    rx::Observable<JQXSendPostModel> serviceRequestSendPosts(const QVariantMap &p, const QList<QImage> &images,
                                                             const QString &imgaeName) {
        return m_client->clientRequestSendPosts(p, images, imgaeName);
    }
    // Takes the same arguments and answers the same type as serviceRequestSendPosts but makes a
    // different client call, so the compiler won't notice if the two are swapped.
    rx::Observable<JQXSendPostModel> serviceRequestPosted(const QVariantMap &p, const QList<QImage> &images,
                                                          const QString &imgaeName) {
        return m_client->clientRequestPosted(p, images, imgaeName);
    }
    rx::Observable<Gifts> serviceRequestFlowerDetailList(const QVariantMap &p) {
        return m_client->clientRequestFlowerDetailList(p);
    }
    rx::Observable<Gifts> serviceRequestUserFlowerDetailList(const QVariantMap &p) {
        return m_client->clientRequestUserFlowerDetailList(p);
    }
    rx::Observable<Posts> serviceRequestCircleInfoList(const QVariantMap &p) {
        return m_client->clientRequestCircleInfoList(p);
    }
    rx::Observable<JQXPostPage> serviceRequestCommunitInfoList(const QVariantMap &p) {
        return m_client->clientRequestCommunitInfoList(p);
    }
    rx::Observable<Posts> serviceRequestPersonalCommunitInfoList(const QVariantMap &p) {
        return m_client->clientRequestPersonalCommunitInfoList(p);
    }
    rx::Observable<Comments> serviceRequestCommentList(const QVariantMap &p) {
        return m_client->clientRequestCommentList(p);
    }
    rx::Observable<Comments> serviceRequestComment(const QVariantMap &p) { return m_client->clientRequestComment(p); }
    rx::Observable<JQXPraiseModel> serviceRequestPraise(const QVariantMap &p) {
        return m_client->clientRequestPraise(p);
    }
    // Takes the bare post id instead of a map, and answers the same model as serviceRequestPraise.
    rx::Observable<JQXPraiseModel> serviceRequestPraisers(const QString &postId) {
        return m_client->clientRequestPraisers(postId);
    }
    rx::Observable<Communities> serviceRequestRecommendList(const QVariantMap &p) {
        return m_client->clientRequestRecommendList(p);
    }
    rx::Observable<JQXDeletePostSuccessModel> serviceRequestDeletePosts(const QVariantMap &p) {
        return m_client->clientRequestDeletePosts(p);
    }
    rx::Observable<JQXDeleteCommentSuccessModel> serviceRequestDeleteComment(const QVariantMap &p) {
        return m_client->clientRequestDeleteComment(p);
    }
    // The client method has a different name here, so a search by the usual service/client name
    // pair won't find it.
    rx::Observable<JQXSendCommunity> serviceOtherComment(const QVariantMap &p) {
        return m_client->clientRequestToCommunity(p);
    }
    rx::Observable<JQXPersonalModel> serviceRequestPersonalInfo(const QVariantMap &p) {
        return m_client->clientRequestPersonalInfo(p);
    }

private:
    std::shared_ptr<JQXCommunitClient> m_client;
};
