/*
 * Both requests build a service call and pass it to send(), which hands LostPost three closures:
 * one that starts the call, one for a post that was found after all, one for a failure. Success by
 * either route fills m_sendPostModel before updatedContentSignal fires, so a listener can read the
 * result at once.
 */
#include "posts/JQXSendPostViewModel.h"

#include "core/net/NetworkCall.h"

#include <QPointer>

JQXSendPostViewModel::JQXSendPostViewModel(QObject *parent)
    : BaseViewModel(parent), m_post(own_posts::postWays(m_service)) {}

JQXSendPostViewModel::~JQXSendPostViewModel() = default;

// The service's picture arguments are for pictures at hand; these went to the media
// store already, so none go with the call.
void JQXSendPostViewModel::requestSendPosts(const QVariantMap &params, const QStringList &, const QString &imgaeName) {
    send(params, m_service.serviceRequestSendPosts(params, {}, imgaeName));
}

void JQXSendPostViewModel::requestPosted(const QVariantMap &params, const QStringList &, const QString &imgaeName) {
    send(params, m_service.serviceRequestPosted(params, {}, imgaeName));
}

void JQXSendPostViewModel::send(const QVariantMap &params, const rx::Observable<JQXSendPostModel> &call) {
    // The closures hold the view model weakly, since a late answer may come after it is gone.
    QPointer<JQXSendPostViewModel> self(this);
    auto found = [self](const QList<JQXCommunityInfoModel> &) {
        if (self)
            self->taken();
    };
    auto failed = [self](const rx::Error &error) {
        if (self)
            self->errorSignal().onNext(error);
    };
    auto lost = [self, params, found, failed](const rx::Error &error) {
        if (self)
            self->m_post.lost(params, error, found, failed);
    };
    // The call is subscribed only when this runs, so LostPost can look for an earlier unsettled
    // post first.
    auto go = [self, call, lost] {
        if (!self)
            return;
        self->addDisposeSignal(call.subscribe(
            [self, lost](const JQXSendPostModel &answer) {
                if (!self)
                    return;
                // An unreadable answer doesn't prove the post failed, so it takes the same path as
                // a lost one.
                if (!answer.mapped)
                    return lost(rx::Error{net::kErrorDomain, net::kNotJson, QStringLiteral("answer is no object")});
                self->m_post.answered();
                self->m_sendPostModel = answer;
                self->updatedContentSignal().onNext(QVariant());
            },
            lost));
    };
    m_post.send(params, go, found, failed);
}

// The post arrived though its answer was lost.
void JQXSendPostViewModel::taken() {
    // Listeners get a filled-in answer here, so they need no separate case for a post that was
    // found.
    JQXSendPostModel answer;
    answer.mapped = true;
    answer.code = 10000;
    answer.message = QStringLiteral("发布成功");
    m_sendPostModel = answer;
    updatedContentSignal().onNext(QVariant());
}
