#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/BaseViewModel.h"
#include "posts/JQXOwnPosts.h"

#include <QStringList>

// Sends a new post: into a community ("topic/add", the compose page) or into the
// friend circle ("friends/publishtopic", the circle's composer). The pictures went to
// the media store before; their addresses travel in the parameters' "urls". Every
// answer that is an object is kept in sendPostModel() and announced with nil,
// whatever its code; a failure, or an answer that is no object, reaches errorSignal.
//
// A post whose answer is lost is looked for among the writer's newest posts
// (LostWrite): found, it is announced as taken ("发布成功"); not there, or not
// readable, the failure reaches errorSignal and the post stays unsettled, so that the
// same post sent again first looks once more.
class JQXSendPostViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXSendPostViewModel(QObject *parent = nullptr);
    ~JQXSendPostViewModel() override;

    JQXCommunitService &service() { return m_service; }
    // {"token", "content", "type" "1", "location", "communityId", "urls" (with pictures)};
    // `images` (the addresses) and `imgaeName` ("urls") are not sent apart from them.
    void requestSendPosts(const QVariantMap &params, const QStringList &images = {}, const QString &imgaeName = {});
    // {"token", "content", "type" "1", "urls" (with pictures)}.
    void requestPosted(const QVariantMap &params, const QStringList &images = {}, const QString &imgaeName = {});
    const JQXSendPostModel &sendPostModel() const { return m_sendPostModel; }
    // A post sent whose fate is not known yet.
    bool postUnsettled() const { return m_post.unsettled(); }

private:
    void send(const QVariantMap &params, const rx::Observable<JQXSendPostModel> &call);
    void taken();

    JQXSendPostModel m_sendPostModel;
    JQXCommunitService m_service;
    own_posts::LostPost m_post; // after the service it reads through
};
