/*
 * Sends the add-friend request and publishes its mapped answer. The model is stored before the
 * signal fires, so a subscriber reading successModel() sees the new answer; an unmapped one keeps
 * the old model and sends no signal.
 */
#include "friends/JQXIMViewModel.h"

JQXIMViewModel::JQXIMViewModel(QObject *parent) : BaseViewModel(parent) {}

void JQXIMViewModel::requestAddFriend(const QVariantMap &params) {
    request<JQXIMAddFriendSuccessModel, JQXIMViewModel>(m_service.serviceRequestAddFriend(params), this,
                                                        [](JQXIMViewModel *self, const JQXIMAddFriendSuccessModel &m) {
                                                            if (!m.mapped)
                                                                return;
                                                            self->m_successModel = m;
                                                            self->updatedContentSignal().onNext(QVariant());
                                                        });
}
