#pragma once

#include <QObject>
#include <QPointer>

// A page owns its view model: a new one replaces (and deletes) the one it had.
template <typename T> void replaceOwned(QObject *owner, QPointer<T> &slot, T *next) {
    if (slot == next)
        return;
    delete slot.data();
    slot = next;
    if (next)
        next->setParent(owner);
}
