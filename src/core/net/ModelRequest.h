#pragma once

#include "platform/rx/Observable.h"

#include <QVariant>

// The view-model side of a one-model call: an answer that came as a JSON object is kept
// in `slot` and announced with `tag` on updatedContentSignal; anything else is dropped;
// a failure goes to errorSignal.
template <typename Model, typename ViewModel>
void requestModel(ViewModel *viewModel, const rx::Observable<Model> &stream, Model ViewModel::*slot,
                  const QVariant &tag = QVariant()) {
    viewModel->template request<Model, ViewModel>(stream, viewModel, [slot, tag](ViewModel *self, const Model &model) {
        if (!model.mapped)
            return;
        self->*slot = model;
        self->updatedContentSignal().onNext(tag);
    });
}
