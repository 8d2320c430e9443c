// Text files of every kind (hotspot files, lists, scores). Untouched lines
// round-trip byte for byte: writing the lines read, in the encoding they
// were read in, gives the file back with only its line ends made CR LF and
// one added after a last line that had none. So a file that already has
// that form (CR LF after every line, a UTF-8 byte-order mark or not) comes
// back whole, and reading what was written gives the same lines again.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "core/TextFile.h"

namespace {

// bytes with CR, LF and CR LF line ends all made CR LF, and CR LF after a
// last line without an end. A UTF-8 byte-order mark is no line.
QByteArray WithCrLfLineEnds(const QByteArray& bytes)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const qsizetype start = bytes.startsWith(mark) ? mark.size() : 0;
    QByteArray out = bytes.first(start);
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    if (out.size() > start && !out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

} // namespace

int FuzzTextFile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TextLines read = DecodeTextLines(bytes);
    const QByteArray written = EncodeTextLines(read.Lines, read.Encoding);
    FUZZ_CHECK(written == WithCrLfLineEnds(bytes));

    const TextLines reread = DecodeTextLines(written);
    FUZZ_CHECK(reread.Lines == read.Lines);
    FUZZ_CHECK(reread.Encoding == read.Encoding);
    return 0;
}
