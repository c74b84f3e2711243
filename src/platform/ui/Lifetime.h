#pragma once

#include <QObject>

#include <functional>

namespace ui {

// Deletes the object on the next turn of the main queue, when nothing of the current
// call chain can still be running inside it. `keep`, when given, is asked first: an
// object that someone took meanwhile stays.
void deleteSoon(QObject *object, std::function<bool(QObject *)> keep = {});

} // namespace ui
