// Text files of every kind (hotspot files, lists, scores). Untouched lines
// round-trip byte for byte: writing the lines read, in the encoding they
// were read in, gives the file back with only its line ends made CR LF and
// one added after a last line that had none. So a file that already has
// that form (CR LF after every line, a UTF-8 byte-order mark or not) comes
// back whole, and reading what was written gives the same lines again.
// The distinct lines of a file are its lines with repeats taken out, in
// the order of their first line; their counts and order give the file's
// lines back.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "core/TextFile.h"

#include <vector>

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

    const DistinctLines distinct = DecodeDistinctLines(bytes, LineOrder::With);
    FUZZ_CHECK(distinct.Encoding == read.Encoding);
    FUZZ_CHECK(distinct.Counts.size() == size_t(distinct.Lines.size()));
    FUZZ_CHECK(distinct.Order.size() == size_t(read.Lines.size()));
    std::vector<quint32> counts(distinct.Counts.size(), 0);
    quint32 firstUnseen = 0;
    for (size_t i = 0; i < distinct.Order.size(); ++i) {
        const quint32 index = distinct.Order[i];
        FUZZ_CHECK(index < distinct.Lines.size() && index <= firstUnseen);
        FUZZ_CHECK(distinct.Lines[index] == read.Lines[qsizetype(i)]);
        if (index == firstUnseen)
            ++firstUnseen; // each text first comes in its own order
        ++counts[index];
    }
    FUZZ_CHECK(counts == distinct.Counts);
    for (qsizetype i = 0; i < distinct.Lines.size(); ++i)
        for (qsizetype k = 0; k < i && distinct.Lines.size() < 64; ++k)
            FUZZ_CHECK(distinct.Lines[i] != distinct.Lines[k]);
    return 0;
}
