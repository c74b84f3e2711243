#pragma once

#include "core/net/NetworkCall.h"
#include "platform/rx/Observable.h"

#include <QVariant>

// A one-model call whose every outcome reaches the page, which waits on it with its
// overlay up: an object answer (a refusal too) is kept in `slot` and announced with
// nil; an answer that is no object fails like a broken answer of the network.
template <typename Model, typename ViewModel>
void requestAnswer(ViewModel *viewModel, const rx::Observable<Model> &stream, Model ViewModel::*slot) {
    viewModel->template request<Model, ViewModel>(stream, viewModel, [slot](ViewModel *self, const Model &model) {
        if (!model.mapped) {
            self->errorSignal().onNext(
                rx::Error{net::kErrorDomain, net::kNotJson, QStringLiteral("answer is no object")});
            return;
        }
        self->*slot = model;
        self->updatedContentSignal().onNext(QVariant());
    });
}
