/*
 * Decodes what a request carries: URL-encoded pairs from a query or form, and the parts of a
 * multipart body. The boundary is first read from the content type with the same parameter
 * splitter that later reads each part's name and file name. The parsers keep no state between
 * calls, and they answer nullopt for input that breaks a cap or does not follow the boundary,
 * never a partial list.
 */
#include "server/Request.h"

#include <limits>

namespace server {

namespace {

// Plus signs turn into spaces before the percent-escapes are decoded, so an escaped plus survives:
// "a%2Bb+c" becomes "a+b c".
QString decodeComponent(QByteArray text) {
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Splits a header value such as `form-data; name="a;b"; filename=x.jpg` at the
// semicolons outside quotes.
QList<QByteArray> splitParameters(const QByteArray &value) {
    QList<QByteArray> out;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // Inside quotes a backslash is dropped and the next character taken literally, so an
        // escaped quote does not end the quoted text.
        if (c == '\\' && quoted && i + 1 < value.size()) {
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            out.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    out.append(current.trimmed());
    return out;
}

QByteArray unquote(QByteArray value) {
    value = value.trimmed();
    // The size check keeps a lone quote, which both starts and ends the value, from counting as a
    // pair.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The named parameter of a header value (case-insensitive name), unquoted.
std::optional<QByteArray> parameter(const QByteArray &headerValue, const QByteArray &name) {
    const QList<QByteArray> pieces = splitParameters(headerValue);
    // Piece 0 is the value itself, such as form-data, so parameters start at 1.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq < 0)
            continue;
        if (pieces[i].left(eq).trimmed().toLower() == name)
            return unquote(pieces[i].mid(eq + 1));
    }
    return std::nullopt;
}

void readPartHeaders(const QByteArray &block, RecordedRequest::Part &part) {
    part.contentType = "text/plain";
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    for (const QByteArray &line : block.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            part.name = QString::fromUtf8(parameter(value, "name").value_or(QByteArray()));
            part.fileName = QString::fromUtf8(parameter(value, "filename").value_or(QByteArray()));
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
}

} // namespace

std::optional<NameValues> parseUrlEncoded(const QByteArray &text, const FormCaps &caps) {
    NameValues out;
    qsizetype fields = 0;
    qsizetype start = 0;
    // The bound includes the end of the text so that a last empty piece is counted too: "a=1&"
    // makes two pieces, and an empty text makes one.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('&', start);
        if (end < 0)
            end = text.size();
        // Empty pieces count too: two million "&" cost as much to walk as two million fields.
        if (++fields > caps.maxFields)
            return std::nullopt;
        const QByteArrayView piece(text.constData() + start, end - start);
        // The cap measures the whole piece before decoding, its name and "=" included.
        if (piece.size() > caps.maxValueBytes)
            return std::nullopt;
        if (!piece.isEmpty()) {
            // Only the first "=" separates, so "a=b=c" gives the name "a" and the value "b=c"; a
            // piece without one becomes a name with an empty value.
            const qsizetype eq = piece.indexOf('=');
            if (eq < 0)
                out.append({decodeComponent(piece.toByteArray()), QString()});
            else
                out.append({decodeComponent(piece.first(eq).toByteArray()),
                            decodeComponent(piece.sliced(eq + 1).toByteArray())});
        }
        start = end + 1;
    }
    return out;
}

NameValues parseUrlEncoded(const QByteArray &text) {
    FormCaps unbounded;
    unbounded.maxFields = std::numeric_limits<qsizetype>::max();
    unbounded.maxValueBytes = std::numeric_limits<qsizetype>::max();
    return parseUrlEncoded(text, unbounded).value_or(NameValues());
}

QByteArray multipartBoundary(const QByteArray &contentType) {
    // Only the type check works on a lowered copy; the boundary is read from the original because
    // its case matters when matching the body.
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return {};
    return parameter(contentType, "boundary").value_or(QByteArray());
}

std::optional<QList<RecordedRequest::Part>> parseMultipart(const QByteArray &body, const QByteArray &boundary,
                                                           qsizetype maxParts) {
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    // Anything before the first delimiter is skipped as preamble.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    pos += delimiter.size();

    QList<RecordedRequest::Part> parts;
    for (;;) {
        // At the top of each round pos stands just past a delimiter. Two dashes there mark the
        // closing one, and whatever follows it is ignored.
        if (body.mid(pos, 2) == "--")
            return parts;
        while (pos < body.size() && (body.at(pos) == ' ' || body.at(pos) == '\t'))
            ++pos; // transport padding after a delimiter
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;

        RecordedRequest::Part part;
        qsizetype dataStart = 0;
        if (body.mid(pos, 2) == "\r\n") {
            dataStart = pos + 2; // a part without headers
        } else {
            const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
            if (headerEnd < 0)
                return std::nullopt;
            readPartHeaders(body.mid(pos, headerEnd - pos), part);
            dataStart = headerEnd + 4;
        }
        // The search starts two bytes early because the line break ending the headers may also
        // open the next delimiter. For an empty part that delimiter is then found at dataStart -
        // 2, and the check below yields empty data instead of a negative length.
        const qsizetype next = body.indexOf(nextDelimiter, dataStart - 2);
        if (next < 0)
            return std::nullopt;
        part.data = next > dataStart ? body.mid(dataStart, next - dataStart) : QByteArray();
        parts.append(std::move(part));
        // Checked after appending, so exactly maxParts parts still pass and one more refuses the
        // body.
        if (parts.size() > maxParts)
            return std::nullopt;
        pos = next + nextDelimiter.size();
    }
}

} // namespace server
