/*
 * Holds one process-wide string in a function-local static, empty until set.
 */
#include "core/session/PushToken.h"

namespace {

QString &token() {
    static QString value;
    return value;
}

} // namespace

QString PushToken::current() {
    return token();
}

void PushToken::set(const QString &value) {
    token() = value;
}
