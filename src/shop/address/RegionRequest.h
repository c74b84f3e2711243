#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/BaseViewModel.h"

#include <QList>
#include <QString>

// What the region choosers' view models do with a region list: the answer (possibly
// empty) replaces the list, then the tag goes out; a failure goes to errorSignal and
// leaves the list as it was.
template <typename ViewModel>
void requestRegionList(ViewModel *viewModel, const rx::Observable<QList<JQXOrderProvinceModel>> &stream,
                       QList<JQXOrderProvinceModel> ViewModel::*list, const QString &tag) {
    viewModel->template request<QList<JQXOrderProvinceModel>, ViewModel>(
        stream, viewModel, [list, tag](ViewModel *self, const QList<JQXOrderProvinceModel> &regions) {
            self->*list = regions;
            self->updatedContentSignal().onNext(tag);
        });
}
