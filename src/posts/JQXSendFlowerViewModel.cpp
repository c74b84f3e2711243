#include "posts/JQXSendFlowerViewModel.h"

#include "posts/JQXAnswerRequest.h"

JQXSendFlowerViewModel::JQXSendFlowerViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXSendFlowerViewModel::~JQXSendFlowerViewModel() = default;

void JQXSendFlowerViewModel::requestSendFlower(const QVariantMap &params) {
    requestAnswer(this, m_service.serviceRequestSendFlower(params), &JQXSendFlowerViewModel::m_successModel);
}
