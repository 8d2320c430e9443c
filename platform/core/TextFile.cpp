#include "TextFile.h"

#include "AtomicFile.h"
#include "Exceptions.h"
#include "Utf8Text.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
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

// The lines of file content, cut on its CR and LF bytes: in UTF-8 as in
// Windows-1252 those bytes stand only for themselves.
std::vector<QByteArrayView> SplitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(bytes.sliced(start, i - start));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(bytes.sliced(start));
    return lines;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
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

// Whether every line is UTF-8, checked without making their text.
bool AllUtf8(const std::vector<QByteArrayView>& lines)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString buffer;
    for (const QByteArrayView line : lines) {
        if (buffer.size() < line.size())
            buffer.resize(line.size());
        utf8.appendToBuffer(buffer.data(), line);
        if (utf8.hasError())
            return false;
    }
    return true;
}

} // namespace

TextEncoding VisitTextLines(const QByteArray& bytes, const std::function<void(QString line)>& visit)
{
    // Lines are cut first and decoded one by one, so the file's text is
    // never held whole beside its lines.
    const bool bom = bytes.startsWith(kBom);
    // Only the first mark is the file's; any other is text and stays.
    const std::vector<QByteArrayView> lines = SplitLines(QByteArrayView(bytes).sliced(bom ? kBom.size() : 0));
    if (AllUtf8(lines)) {
        for (const QByteArrayView line : lines)
            visit(DecodeUtf8Exactly(line).value_or(QString()));
        return bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
    }
    for (const QByteArrayView line : SplitLines(bytes))
        visit(DecodeWindows1252(line));
    return TextEncoding::Windows1252;
}

TextLines DecodeTextLines(const QByteArray& bytes)
{
    TextLines result;
    result.Encoding = VisitTextLines(bytes, [&result](QString line) { result.Lines.push_back(std::move(line)); });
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

// The file's bytes, but no more than one byte beyond maxBytes: a pipe or a
// device tells no size, and a buffer of maxBytes would cost that much even
// for a small file.
QByteArray ReadUpTo(QFile& file, qint64 maxBytes)
{
    if (maxBytes < 0)
        return file.readAll();
    QByteArray bytes;
    bytes.reserve(std::min(file.size(), maxBytes) + 1);
    char chunk[65536];
    while (bytes.size() <= maxBytes) {
        const qint64 got = file.read(chunk, std::min<qint64>(sizeof chunk, maxBytes + 1 - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(chunk, got);
    }
    return bytes;
}

} // namespace

namespace {

QByteArray ReadTextFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    if (maxBytes >= 0 && file.size() > maxBytes)
        ThrowTooLarge(fileName, file.size(), maxBytes);
    QByteArray bytes = ReadUpTo(file, maxBytes);
    if (maxBytes >= 0 && bytes.size() > maxBytes)
        ThrowTooLarge(fileName, bytes.size(), maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    return bytes;
}

} // namespace

TextLines ReadTextLines(const QString& fileName, qint64 maxBytes)
{
    return DecodeTextLines(ReadTextFile(fileName, maxBytes));
}

TextEncoding VisitTextFileLines(const QString& fileName, qint64 maxBytes, const std::function<void(QString line)>& visit)
{
    return VisitTextLines(ReadTextFile(fileName, maxBytes), visit);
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
