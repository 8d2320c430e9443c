#pragma once
// Line-oriented text files in the program's formats: CR LF written; CR, LF
// or CR LF read, and a last line without an end. A file is decoded as UTF-8
// when it is valid UTF-8, otherwise as Windows-1252, and written back in the
// encoding it was read in, so untouched lines round-trip byte for byte:
// byte-order marks (only a leading one is the file's, any other is text),
// zero bytes and every Windows-1252 byte included. What changes is line
// ends only: a lone CR or LF becomes CR LF (CR CR LF is two line ends), and
// the last line gets one when it had none.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AtomicFileBatch;

enum class TextEncoding {
    Utf8,        // new files, and files that were valid UTF-8
    Utf8Bom,     // valid UTF-8 that began with a byte-order mark
    Windows1252, // anything else (the old ANSI files)
};

struct TextLines {
    QStringList Lines;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// Splits and decodes file content.
TextLines DecodeTextLines(const QByteArray& bytes);
// The same, handing each line to visit in turn instead of holding them
// all; returns the encoding.
TextEncoding VisitTextLines(const QByteArray& bytes, const std::function<void(QString line)>& visit);
// Encodes lines, each followed by CR LF. Windows-1252 lines that hold
// characters it cannot represent, or whose bytes would read back as UTF-8,
// are written as UTF-8 instead; UTF-8 gets a byte-order mark when the first
// line starts with U+FEFF. So the lines read back as written (as long as
// they hold no CR, LF or unpaired surrogate).
QByteArray EncodeTextLines(const QStringList& lines, TextEncoding encoding);

QString DecodeWindows1252(QByteArrayView bytes);
// False when a character has no Windows-1252 byte.
bool EncodeWindows1252(const QString& text, QByteArray& out);

// No bound on the size of a file read.
inline constexpr qint64 kAnyFileSize = -1;

// Throws EFOpenError "Cannot open file <name>", and EFileTooLarge, before
// reading anything, for a file of more than maxBytes (unless kAnyFileSize).
TextLines ReadTextLines(const QString& fileName, qint64 maxBytes = kAnyFileSize);
// ReadTextLines handing each line to visit; returns the encoding.
TextEncoding VisitTextFileLines(const QString& fileName, qint64 maxBytes, const std::function<void(QString line)>& visit);
// The distinct lines of a file: each text once, in the order of its first
// line, with the number of lines that carry it. Equal lines are told apart
// from their bytes before any text is made of them, so a file of many
// equal lines costs what its distinct lines cost.
struct DistinctLines {
    QStringList Lines;
    std::vector<quint32> Counts; // per line of Lines; at most 2^32 - 1
    // Asked for: the file's lines in order, each as its place in Lines.
    std::vector<quint32> Order;
    TextEncoding Encoding = TextEncoding::Utf8;
};
enum class LineOrder { Without, With };
DistinctLines DecodeDistinctLines(const QByteArray& bytes, LineOrder order = LineOrder::Without);
// As ReadTextLines.
DistinctLines ReadDistinctLines(const QString& fileName, qint64 maxBytes = kAnyFileSize,
                                LineOrder order = LineOrder::Without);
// Each distinct line of a file as its bytes, in the order of its first
// line, with its count and the file's encoding; nothing is decoded
// (DecodeTextLine does that). The bytes live until visit returns. As
// ReadTextLines otherwise; returns the encoding.
// Asked for (order), the file's lines in order, each as the number of its
// distinct line in the order visit saw them.
using DistinctLineVisit = std::function<void(QByteArrayView line, quint32 count, TextEncoding encoding)>;
TextEncoding VisitDistinctFileLines(const QString& fileName, qint64 maxBytes, const DistinctLineVisit& visit,
                                    std::vector<quint32>* order = nullptr);
// The text of one line's bytes in a file of that encoding. "/", "=" and
// the other ASCII characters are single bytes in every encoding, so a part
// of a line cut at one of them decodes as that part of the line's text.
QString DecodeTextLine(QByteArrayView line, TextEncoding encoding);

// Atomic: the old file stays whole until the new one is complete.
// Throws EFCreateError "Cannot create file <name>: <reason>", the old file
// left as it was.
void WriteTextLines(const QString& fileName, const QStringList& lines,
                    TextEncoding encoding = TextEncoding::Utf8);

// True when the file can be read and gives exactly these lines (whatever its
// line ends and encoding): writing them would change nothing it says.
bool FileHoldsLines(const QString& fileName, const QStringList& lines);
// WriteTextLines, unless FileHoldsLines: a file that would not change is
// not written, so an unchanged file never fails for want of disk space.
void UpdateTextLines(const QString& fileName, const QStringList& lines,
                     TextEncoding encoding = TextEncoding::Utf8);
// Files saved together (see AtomicFileBatch): the lines of one file are
// written beside it, unless FileHoldsLines. Throws EFCreateError "Cannot
// create file <name>: <reason>" with nothing changed.
void PrepareTextLines(AtomicFileBatch& batch, const QString& fileName, const QStringList& lines,
                      TextEncoding encoding = TextEncoding::Utf8);
// Puts the prepared files in place. Throws EFCreateError naming the file
// that could not be; see AtomicFileBatch::Commit for the others.
void CommitTextFiles(AtomicFileBatch& batch);
