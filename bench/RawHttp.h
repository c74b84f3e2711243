#pragma once

#include <QByteArray>

#include <optional>

namespace bench {

// One answer as a keep-alive client reads it off the line.
struct RawAnswer {
    int status = 0;
    QByteArray head; // status line and headers, as they came
    QByteArray body;

    // The value of a header, by its name in lower case.
    QByteArray header(const QByteArray &name) const {
        const QByteArray lower = head.toLower();
        const qsizetype at = lower.indexOf("\r\n" + name + ':');
        if (at < 0)
            return {};
        const qsizetype start = at + 3 + name.size();
        const qsizetype end = head.indexOf('\r', start);
        return head.mid(start, end < 0 ? -1 : end - start).trimmed();
    }
};

// Takes the first whole answer off the front of `buffer`; none while it is not whole.
inline std::optional<RawAnswer> takeAnswer(QByteArray &buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    RawAnswer answer;
    answer.head = buffer.left(end);
    const qint64 length = answer.header("content-length").toLongLong();
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    answer.status = answer.head.mid(9, 3).toInt();
    answer.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    return answer;
}

} // namespace bench
