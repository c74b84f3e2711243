/*
 * Keeps a mapped reward answer and then announces it, or reports an answer that did not map as an
 * error, which leaves the previous boxModel() in place.
 */
#include "shake/JQXShakeAdvViewModel.h"

JQXShakeAdvViewModel::JQXShakeAdvViewModel(QObject *parent)
    : BaseViewModel(parent), m_service(std::make_unique<JQXShakeService>()) {}

JQXShakeAdvViewModel::~JQXShakeAdvViewModel() = default;

void JQXShakeAdvViewModel::requestBoxMoney(const QVariantMap &params) {
    request<JQXShakeBoxModel, JQXShakeAdvViewModel>(
        m_service->serviceRequestBoxMoney(params), this, [](JQXShakeAdvViewModel *self, const JQXShakeBoxModel &model) {
            if (!model.mapped) {
                // The page has nothing to wait for after such an answer.
                self->errorSignal().onNext(rx::Error{kUnusableAnswerDomain, 0, QStringLiteral("not an object")});
                return;
            }
            // Stored before the signal goes out, so a listener that reads boxModel() in its
            // handler gets this answer.
            self->m_boxModel = model;
            self->updatedContentSignal().onNext(QVariant());
        });
}
