#include "TextFile.h"

#include "AtomicFile.h"
#include "Exceptions.h"
#include "LargeMemory.h"
#include "Utf8Text.h"

#include <QFile>
#include <QHashFunctions>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";
constexpr char16_t kBomChar = 0xFEFF;

// 0x80..0x9F of Windows-1252. The five bytes it leaves undefined map to the
// C1 control with the same number, so they still round-trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Hands each line of file content to f in turn, cut on its CR and LF
// bytes: in UTF-8 as in Windows-1252 those bytes stand only for themselves.
// Lines are walked again rather than held: a list of them would be fresh
// memory, which is what a first load in a new process pays for.
template <class F>
void ForEachLine(QByteArrayView bytes, F&& f)
{
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            f(bytes.sliced(start, i - start));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        f(bytes.sliced(start));
}

bool IsAscii(QByteArrayView bytes)
{
    // No early exit, so the compiler may take many bytes at a time.
    unsigned char high = 0;
    for (const char b : bytes)
        high |= static_cast<unsigned char>(b);
    return high < 0x80;
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return text;
}

bool EncodeWindows1252(const QString& text, QByteArray& out)
{
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (kHigh[static_cast<size_t>(k)] == c) {
                found = k;
                break;
            }
        if (found < 0)
            return false;
        out[i] = static_cast<char>(0x80 + found);
    }
    return true;
}

namespace {

// Whether every line is UTF-8, checked without making their text, and how
// many lines there are.
bool AllUtf8(QByteArrayView bytes, qsizetype& lines)
{
    lines = 0;
    if (IsAscii(bytes)) {
        // Nearly every file: ASCII is UTF-8, looked at in one sweep.
        ForEachLine(bytes, [&lines](QByteArrayView) { ++lines; });
        return true;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString buffer;
    bool valid = true;
    lines = 0;
    ForEachLine(bytes, [&](QByteArrayView line) {
        ++lines;
        if (!valid || IsAscii(line))
            return;
        if (buffer.size() < line.size())
            buffer.resize(line.size());
        utf8.appendToBuffer(buffer.data(), line);
        valid = !utf8.hasError();
    });
    return valid;
}

} // namespace

namespace {

// File content split into the file's byte-order mark and the text of its
// lines, with the encoding of that text.
struct TextBody {
    QByteArrayView Text;
    TextEncoding Encoding;
};

TextBody BodyOf(QByteArrayView bytes, qsizetype& utf8Lines)
{
    const bool bom = bytes.startsWith(kBom);
    // Only the first mark is the file's; any other is text and stays.
    const QByteArrayView text = bytes.sliced(bom ? kBom.size() : 0);
    if (AllUtf8(text, utf8Lines))
        return {text, bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8};
    return {bytes, TextEncoding::Windows1252};
}

// Lines are decoded one by one, so the file's text is never held whole
// beside its lines. count hears the number of lines first.
TextEncoding DecodeLines(const QByteArray& bytes, const std::function<void(qsizetype count)>& count,
                         const std::function<void(QString line)>& visit)
{
    qsizetype lines = 0;
    const TextBody body = BodyOf(bytes, lines);
    if (body.Encoding == TextEncoding::Windows1252) {
        lines = 0;
        ForEachLine(body.Text, [&lines](QByteArrayView) { ++lines; });
    }
    count(lines);
    ForEachLine(body.Text, [&](QByteArrayView line) { visit(DecodeTextLine(line, body.Encoding)); });
    return body.Encoding;
}

// Where a distinct line lies in the text, and how many lines carry it.
struct LineSpan {
    qsizetype Start;
    qsizetype Size;
    quint32 Hash;
    quint32 Count;
};
using LineSpans = std::vector<LineSpan, LargeAllocator<LineSpan>>;
using SpanTable = std::vector<quint32, LargeAllocator<quint32>>; // span index + 1; 0 is free

void PlaceSpan(SpanTable& table, quint32 hash, quint32 entry)
{
    const std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    while (table[i] != 0)
        i = (i + 1) & mask;
    table[i] = entry;
}

// The distinct lines of text, in the order of their first line: a table
// of spans looked up by a hash of the bytes (seeded per process, so no file
// can be made to collide), at most half full.
LineSpans DistinctSpans(QByteArrayView text, std::vector<quint32>* order)
{
    const size_t seed = QHashSeed::globalSeed();
    LineSpans spans;
    SpanTable table(64, 0);
    std::size_t previous = 0; // the span of the line before + 1; 0 for none
    ForEachLine(text, [&](QByteArrayView line) {
        // A line like the one before (a file of one line repeated) is
        // counted without being looked up.
        if (previous != 0) {
            LineSpan& span = spans[previous - 1];
            if (span.Size == line.size() &&
                std::memcmp(text.data() + span.Start, line.data(), static_cast<size_t>(line.size())) == 0) {
                if (span.Count < std::numeric_limits<quint32>::max())
                    ++span.Count;
                if (order)
                    order->push_back(quint32(previous - 1));
                return;
            }
        }
        const auto hash = static_cast<quint32>(qHash(line, seed));
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const quint32 entry = table[i];
            if (entry == 0) {
                if (spans.size() >= std::numeric_limits<quint32>::max() / 2)
                    throw std::length_error("DistinctLines: too many lines");
                spans.push_back(LineSpan{line.data() - text.data(), line.size(), hash, 1});
                table[i] = static_cast<quint32>(spans.size());
                previous = spans.size();
                if (order)
                    order->push_back(table[i] - 1);
                if (spans.size() * 2 > table.size()) {
                    SpanTable larger(table.size() * 2, 0);
                    for (std::size_t k = 0; k < spans.size(); ++k)
                        PlaceSpan(larger, spans[k].Hash, static_cast<quint32>(k + 1));
                    table = std::move(larger);
                }
                return;
            }
            LineSpan& span = spans[entry - 1];
            if (span.Hash == hash && span.Size == line.size() &&
                std::memcmp(text.data() + span.Start, line.data(), static_cast<size_t>(line.size())) == 0) {
                if (span.Count < std::numeric_limits<quint32>::max())
                    ++span.Count;
                previous = entry;
                if (order)
                    order->push_back(entry - 1);
                return;
            }
        }
    });
    return spans;
}

TextEncoding VisitDistinct(QByteArrayView bytes, const DistinctLineVisit& visit, std::vector<quint32>* order)
{
    qsizetype lines = 0;
    const TextBody body = BodyOf(bytes, lines);
    if (order) {
        order->clear();
        order->reserve(size_t(lines));
    }
    for (const LineSpan& span : DistinctSpans(body.Text, order))
        visit(body.Text.sliced(span.Start, span.Size), span.Count, body.Encoding);
    return body.Encoding;
}

DistinctLines DistinctOf(QByteArrayView bytes, LineOrder order)
{
    qsizetype lines = 0;
    const TextBody body = BodyOf(bytes, lines);
    DistinctLines result;
    if (order == LineOrder::With)
        result.Order.reserve(size_t(lines));
    const LineSpans spans = DistinctSpans(body.Text, order == LineOrder::With ? &result.Order : nullptr);
    result.Encoding = body.Encoding;
    result.Lines.reserve(qsizetype(spans.size()));
    result.Counts.reserve(spans.size());
    for (const LineSpan& span : spans) {
        result.Lines.push_back(DecodeTextLine(body.Text.sliced(span.Start, span.Size), body.Encoding));
        result.Counts.push_back(span.Count);
    }
    return result;
}

} // namespace

QString DecodeTextLine(QByteArrayView line, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return DecodeWindows1252(line);
    return IsAscii(line) ? QString::fromLatin1(line) : DecodeUtf8Exactly(line).value_or(QString());
}

DistinctLines DecodeDistinctLines(const QByteArray& bytes, LineOrder order)
{
    return DistinctOf(bytes, order);
}

TextEncoding VisitTextLines(const QByteArray& bytes, const std::function<void(QString line)>& visit)
{
    return DecodeLines(bytes, [](qsizetype) {}, visit);
}

TextLines DecodeTextLines(const QByteArray& bytes)
{
    TextLines result;
    result.Encoding = DecodeLines(
        bytes, [&result](qsizetype count) { result.Lines.reserve(count); },
        [&result](QString line) { result.Lines.push_back(std::move(line)); });
    return result;
}

QByteArray EncodeTextLines(const QStringList& lines, TextEncoding encoding)
{
    QByteArray out;
    if (encoding == TextEncoding::Windows1252) {
        QByteArray line;
        bool ok = true;
        for (const QString& text : lines) {
            if (!EncodeWindows1252(text, line)) {
                ok = false;
                break;
            }
            out += line;
            out += "\r\n";
        }
        // Bytes that are also UTF-8 would read back as other text; plain
        // ASCII reads the same either way.
        if (ok && (IsAscii(out) || !DecodeUtf8Exactly(out)))
            return out;
        out.clear();
        encoding = TextEncoding::Utf8;
    }
    // Without a mark of its own, a first line starting with U+FEFF would
    // read back as a mark and lose that character.
    if (encoding == TextEncoding::Utf8 && !lines.isEmpty() && lines.front().startsWith(QChar(kBomChar)))
        encoding = TextEncoding::Utf8Bom;
    if (encoding == TextEncoding::Utf8Bom)
        out.append(kBom);
    for (const QString& text : lines) {
        out += text.toUtf8();
        out += "\r\n";
    }
    return out;
}

namespace {

QString Megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes % (1024 * 1024) == 0 ? 0 : 1);
}

[[noreturn]] void ThrowTooLarge(const QString& fileName, qint64 size, qint64 maxBytes)
{
    throw EFileTooLarge(QStringLiteral("File %1 is too large (%2 MB); files of more than %3 MB are not read.")
                            .arg(fileName, Megabytes(size), Megabytes(maxBytes)));
}

using FileBytes = std::vector<char, LargeAllocator<char>>;

// The file's bytes, but no more than one byte beyond maxBytes (unless
// kAnyFileSize): a pipe or a device tells no size, and a buffer of maxBytes
// would cost that much even for a small file. Read straight into a buffer
// of the file's size, which a first load in a new process pays for in page
// faults (see LargeMemory.h).
FileBytes ReadUpTo(QFile& file, qint64 maxBytes)
{
    const qint64 cap = maxBytes < 0 ? std::numeric_limits<qint64>::max() : maxBytes + 1;
    FileBytes bytes;
    // The size a file tells, and a byte more to see that it ends there.
    bytes.resize(static_cast<size_t>(std::min(std::max<qint64>(file.size(), 0) + 1, cap)));
    qint64 filled = 0;
    while (filled < cap) {
        if (qint64(bytes.size()) == filled)
            bytes.resize(static_cast<size_t>(std::min(std::max<qint64>(filled * 2, 65536), cap)));
        const qint64 got = file.read(bytes.data() + filled, qint64(bytes.size()) - filled);
        if (got <= 0)
            break;
        filled += got;
    }
    bytes.resize(static_cast<size_t>(filled));
    return bytes;
}

FileBytes ReadTextFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    if (maxBytes >= 0 && file.size() > maxBytes)
        ThrowTooLarge(fileName, file.size(), maxBytes);
    FileBytes bytes = ReadUpTo(file, maxBytes);
    if (maxBytes >= 0 && qint64(bytes.size()) > maxBytes)
        ThrowTooLarge(fileName, qint64(bytes.size()), maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    return bytes;
}

// The bytes as DecodeLines takes them, without a copy.
QByteArray Borrow(const FileBytes& bytes)
{
    return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

TextLines ReadTextLines(const QString& fileName, qint64 maxBytes)
{
    const FileBytes bytes = ReadTextFile(fileName, maxBytes);
    return DecodeTextLines(Borrow(bytes));
}

TextEncoding VisitTextFileLines(const QString& fileName, qint64 maxBytes, const std::function<void(QString line)>& visit)
{
    const FileBytes bytes = ReadTextFile(fileName, maxBytes);
    return VisitTextLines(Borrow(bytes), visit);
}

DistinctLines ReadDistinctLines(const QString& fileName, qint64 maxBytes, LineOrder order)
{
    const FileBytes bytes = ReadTextFile(fileName, maxBytes);
    return DistinctOf(QByteArrayView(bytes.data(), qsizetype(bytes.size())), order);
}

TextEncoding VisitDistinctFileLines(const QString& fileName, qint64 maxBytes, const DistinctLineVisit& visit,
                                    std::vector<quint32>* order)
{
    const FileBytes bytes = ReadTextFile(fileName, maxBytes);
    return VisitDistinct(QByteArrayView(bytes.data(), qsizetype(bytes.size())), visit, order);
}

namespace {

[[noreturn]] void ThrowCannotCreate(const QString& fileName, const QString& reason)
{
    throw EFCreateError(QStringLiteral("Cannot create file %1: %2").arg(fileName, reason));
}

} // namespace

void WriteTextLines(const QString& fileName, const QStringList& lines, TextEncoding encoding)
{
    if (const std::optional<QString> reason = SaveFileAtomically(fileName, EncodeTextLines(lines, encoding)))
        ThrowCannotCreate(fileName, *reason);
}

bool FileHoldsLines(const QString& fileName, const QStringList& lines)
{
    // Each character takes at most 3 bytes in either encoding, and each
    // line at most 2 for its end: a larger file holds other lines, and is
    // not read.
    qint64 most = 3; // a byte-order mark
    for (const QString& line : lines)
        most += 3 * line.size() + 2;
    try {
        return ReadTextLines(fileName, most).Lines == lines;
    } catch (const Exception&) {
        return false;
    }
}

void UpdateTextLines(const QString& fileName, const QStringList& lines, TextEncoding encoding)
{
    if (!FileHoldsLines(fileName, lines))
        WriteTextLines(fileName, lines, encoding);
}

void PrepareTextLines(AtomicFileBatch& batch, const QString& fileName, const QStringList& lines, TextEncoding encoding)
{
    if (FileHoldsLines(fileName, lines))
        return;
    if (const std::optional<QString> reason = batch.Prepare(fileName, EncodeTextLines(lines, encoding)))
        ThrowCannotCreate(fileName, *reason);
}

void CommitTextFiles(AtomicFileBatch& batch)
{
    if (const std::optional<AtomicFileBatch::Failure> failure = batch.Commit())
        ThrowCannotCreate(failure->Path, failure->Reason);
}
