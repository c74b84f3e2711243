#pragma once

#include "core/net/BaseViewModel.h"

// One request per slot: starting a new one cancels the one before, so an older
// answer never lands after a newer request of the same list. Otherwise the view
// model's own request(): handlers only while it lives, failures to errorSignal.
template <typename T, typename VM>
void startLatest(VM *vm, rx::Disposable &slot, const rx::Observable<T> &stream,
                 std::function<void(VM *, const T &)> onValue) {
    slot.dispose();
    vm->template request<T, VM>(stream, vm, std::move(onValue));
    slot = vm->getDisposeArray().back();
}
