/*
 * Keeps one process-wide function and asks it anew for each token, so a login change shows at
 * once.
 */
#include "kits/common/SessionSource.h"

namespace kits {

namespace {
std::function<QString()> &tokenSource() {
    static std::function<QString()> source;
    return source;
}
} // namespace

void setSessionTokenSource(std::function<QString()> source) {
    tokenSource() = std::move(source);
}

QString sessionToken() {
    const auto &source = tokenSource();
    return source ? source() : QString();
}

} // namespace kits
