#include "posts/JQXSendPostViewModel.h"

#include "posts/JQXAnswerRequest.h"

JQXSendPostViewModel::JQXSendPostViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXSendPostViewModel::~JQXSendPostViewModel() = default;

// The service's picture arguments are for pictures at hand; these went to the media
// store already, so none go with the call.
void JQXSendPostViewModel::requestSendPosts(const QVariantMap &params, const QStringList &, const QString &imgaeName) {
    requestAnswer(this, m_service.serviceRequestSendPosts(params, {}, imgaeName),
                  &JQXSendPostViewModel::m_sendPostModel);
}

void JQXSendPostViewModel::requestPosted(const QVariantMap &params, const QStringList &, const QString &imgaeName) {
    requestAnswer(this, m_service.serviceRequestPosted(params, {}, imgaeName), &JQXSendPostViewModel::m_sendPostModel);
}
