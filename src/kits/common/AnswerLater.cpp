/*
 * Guards the callback when it is scheduled, then leaves the timing to the current clock.
 */
#include "kits/common/AnswerLater.h"

#include "platform/foundation/Clock.h"

namespace kits {

void answerLater(const platform::LifeToken &token, std::function<void()> fn, qint64 ms) {
    platform::Clock::current().after(ms, token.guard(std::move(fn)));
}

} // namespace kits
