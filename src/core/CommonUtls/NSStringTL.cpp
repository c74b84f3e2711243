/*
 * Hands the conversion to the platform's pinyin function and keeps no state.
 */
#include "core/CommonUtls/NSStringTL.h"

#include "platform/foundation/Pinyin.h"

QString NSStringTL::pinyin(const QString &text) {
    return platform::pinyin(text);
}
