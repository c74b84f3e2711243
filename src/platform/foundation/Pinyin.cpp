/*
 * Turns Chinese text into plain Latin letters with ICU's transliterator, then drops the spaces.
 * The ICU functions are looked up and the transliterator opened once, at the first call. If either
 * step fails, the text passes through with only its spaces removed.
 */
#include "platform/foundation/Pinyin.h"

#include "platform/foundation/Logging.h"

#include <unicode/utrans.h>

#include <dlfcn.h>

namespace {

// Two steps are needed: # does not expand its argument, so the outer macro first lets ICU's header
// rename the function to its versioned symbol, and the inner one then quotes that name.
#define YD_ICU_NAME2(x) #x
#define YD_ICU_NAME(x) YD_ICU_NAME2(x)

// ICU is already in the process (Qt Core is built on it), but nothing here links it:
// its transliterator is looked up by its versioned name at run time.
struct Icu {
    // decltype only takes the type of each function and never refers to its symbol, so no link to
    // ICU arises.
    decltype(&utrans_openU) open = nullptr;
    decltype(&utrans_transUChars) trans = nullptr;
    decltype(&utrans_close) close = nullptr;
    UTransliterator *toLatin = nullptr;

    Icu() {
        open = reinterpret_cast<decltype(open)>(dlsym(RTLD_DEFAULT, YD_ICU_NAME(utrans_openU)));
        trans = reinterpret_cast<decltype(trans)>(dlsym(RTLD_DEFAULT, YD_ICU_NAME(utrans_transUChars)));
        close = reinterpret_cast<decltype(close)>(dlsym(RTLD_DEFAULT, YD_ICU_NAME(utrans_close)));
        if (!open || !trans || !close) {
            qCWarning(lcUi) << "pinyin: ICU transliteration is not available";
            return;
        }
        // The first rule writes Han characters as Latin syllables with tone marks, the second
        // strips the marks.
        static const char16_t kId[] = u"Han-Latin; Latin-ASCII";
        UErrorCode status = U_ZERO_ERROR;
        toLatin = open(kId, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        if (U_FAILURE(status)) {
            qCWarning(lcUi) << "pinyin: no Han-Latin transliterator" << status;
            toLatin = nullptr;
        }
    }
    ~Icu() {
        if (toLatin)
            close(toLatin);
    }

    QString transliterate(const QString &text) const {
        if (!toLatin || text.isEmpty())
            return text;
        // Latin output is longer than the Han input; grow until it fits.
        for (qsizetype capacity = text.size() * 8 + 16;; capacity *= 2) {
            // ICU rewrites the buffer in place, so each try starts again from the original text.
            // Two characters get room for 2 * 8 + 16 = 32 units, then 64 after an overflow.
            std::u16string buffer(text.utf16(), text.utf16() + text.size());
            buffer.resize(std::size_t(capacity));
            int32_t length = int32_t(text.size());
            int32_t limit = length;
            UErrorCode status = U_ZERO_ERROR;
            trans(toLatin, buffer.data(), &length, int32_t(capacity), 0, &limit, &status);
            // Growth ends at 2^24 units; an overflow there counts as a failure, and the text is
            // returned unchanged.
            if (status == U_BUFFER_OVERFLOW_ERROR && capacity < (qsizetype(1) << 24))
                continue;
            if (U_FAILURE(status))
                return text;
            return QString::fromUtf16(buffer.data(), length);
        }
    }
};

const Icu &transliterator() {
    static const Icu instance;
    return instance;
}

} // namespace

QString platform::pinyin(const QString &text) {
    QString out = transliterator().transliterate(text);
    out.remove(QLatin1Char(' '));
    return out;
}
