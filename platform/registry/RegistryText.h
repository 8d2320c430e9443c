#pragma once
// The store file: REGEDIT4 text in UTF-8.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Brightmoor]
//   "UserName"="Ann \"the\" C:\\x"
//   @=dword:0000000f
//   "Blob"=hex(7):61,00,00
//
// Every key is written with its own header, also an empty one and every
// key above a deeper one; a root gets a header only when it holds values
// or comments.
// Strings escape \ and " only; a string holding a line break or another
// control character (a zero too) is written as hex(1) bytes: UTF-8 and a
// closing zero. hex(1) bytes of that form read back as a string, as any
// string in the file does; other hex(1) bytes (no closing zero, not UTF-8)
// stay raw and are written back as they were. So a tree written and read
// back is the same tree, and a file read, written and read again keeps
// every value, name and key.
//
// A ";" comment line belongs to the key header or value line that follows
// it (after any other comments and skipped lines), and is written again,
// as it was read (less any CRs at its end, which go with the line end),
// just before that entry; comments after the last entry
// stay at the end of the file. So a comment keeps its place when the file
// is rewritten, moves with its entry when the writer's order (roots in a
// fixed order, each key followed by the keys below it) differs from the
// file's, and goes when the program deletes its entry. Blank lines are
// not kept: the writer puts one after each key.
//
// Reading is forgiving: CR LF or LF line ends, a UTF-8 byte-order mark,
// blank lines, any letter case in names, "dword:" and "hex" prefixes and
// hex digits, blanks around "=", a backslash before any other character
// kept as is, and hex data continued on the next line with a trailing
// backslash (a line that cannot continue it is read on its own).
// A line that does not parse is skipped and its number reported; everything
// else is kept. Repeated keys merge; a repeated value takes the later data
// (and the later comments are added to the earlier ones).
//
// What a file may cost is bounded: keys at most RegistryTree::MaxDepth
// deep, and headers that add keys whose headers, as a rewrite writes them,
// would together take more than the file's size plus
// RegistryHeaderAllowance are skipped like lines that do not parse. A file
// written from a tree always fits: it holds those very headers.

#include "registry/RegistryTree.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <optional>

struct RegistryParseResult {
    RegistryTree Tree;
    QList<int> UnparsableLines; // 1-based; the first line of a continued entry
    // Value lines that gave an earlier value of the same name other data,
    // which a rewrite would therefore lose (1-based, as above).
    QList<int> ReplacingLines;
};

// The most a store file may hold, read or written.
inline constexpr qint64 MaxRegistryFileSize = qint64(64) << 20;
inline constexpr qint64 RegistryHeaderAllowance = qint64(64) << 10;

RegistryParseResult ParseRegistryText(QByteArrayView text);
// The same, read from device a piece at a time. Nothing when reading fails
// or the device gives more than MaxRegistryFileSize bytes, and error says
// why.
std::optional<RegistryParseResult> ReadRegistryText(QIODevice& device, QString& error);
QByteArray FormatRegistryText(const RegistryTree& tree);
