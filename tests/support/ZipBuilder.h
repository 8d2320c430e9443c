#pragma once
// Zip archives for tests, made with libzip: plain files and folders, and
// the hostile kinds a downloaded archive may hold (symbolic links and
// devices as Unix attributes, names that climb out of their folder).
// libzip is opened when the first archive is made, as the program opens
// it, not linked: a test program can then still check when the program
// opens it, or what the program does without it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "core/DynamicLibrary.h"

#include <deque>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

struct ZipEntry {
    enum class Kind { File, Folder, SymbolicLink, Device };
    std::string Name;
    std::string Data;
    Kind Type = Kind::File;
    // Stored without compression (so its bytes can be found in the archive).
    bool Stored = false;
};

// libzip's functions for writing archives.
struct ZipWriter {
    DynamicLibrary Library;
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_dir_add) zip_dir_add = nullptr;
    decltype(&::zip_source_buffer) zip_source_buffer = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_file_add) zip_file_add = nullptr;
    decltype(&::zip_set_file_compression) zip_set_file_compression = nullptr;
    decltype(&::zip_file_set_external_attributes) zip_file_set_external_attributes = nullptr;
    decltype(&::zip_strerror) zip_strerror = nullptr;
    decltype(&::zip_close) zip_close = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
};

// Opened once, on the first archive; aborts the test program without it.
inline const ZipWriter& TestZipWriter()
{
    static const std::unique_ptr<const ZipWriter> writer = [] {
        QString failure;
        auto made = LoadDynamicLibrary(
            [] {
                auto w = std::make_unique<ZipWriter>();
                w->Library = DynamicLibrary::Open("libzip.so.4");
                ZARN_RESOLVE(w->Library, *w, zip_open);
                ZARN_RESOLVE(w->Library, *w, zip_dir_add);
                ZARN_RESOLVE(w->Library, *w, zip_source_buffer);
                ZARN_RESOLVE(w->Library, *w, zip_source_free);
                ZARN_RESOLVE(w->Library, *w, zip_file_add);
                ZARN_RESOLVE(w->Library, *w, zip_set_file_compression);
                ZARN_RESOLVE(w->Library, *w, zip_file_set_external_attributes);
                ZARN_RESOLVE(w->Library, *w, zip_strerror);
                ZARN_RESOLVE(w->Library, *w, zip_close);
                ZARN_RESOLVE(w->Library, *w, zip_discard);
                return std::unique_ptr<const ZipWriter>(std::move(w));
            },
            &failure);
        if (!made)
            qFatal("cannot make test archives: %s", qPrintable(failure));
        return made;
    }();
    return *writer;
}

inline ZipEntry ZipFile(std::string name, std::string data, bool stored = false)
{
    return {std::move(name), std::move(data), ZipEntry::Kind::File, stored};
}
inline ZipEntry ZipFolder(std::string name)
{
    return {std::move(name), {}, ZipEntry::Kind::Folder, false};
}

// Writes the archive; aborts the test program when libzip refuses.
inline void WriteZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    const ZipWriter& z = TestZipWriter();
    int error = 0;
    zip_t* archive = z.zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot create test archive %s (%d)", qPrintable(path), error);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.Type == ZipEntry::Kind::Folder) {
            index = z.zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at zip_close: the entry keeps it.
            zip_source_t* source = z.zip_source_buffer(archive, entry.Data.data(), entry.Data.size(), 0);
            index = source ? z.zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0 && source)
                z.zip_source_free(source);
        }
        if (index < 0)
            qFatal("cannot add %s to a test archive: %s", entry.Name.c_str(), z.zip_strerror(archive));
        const auto at = static_cast<zip_uint64_t>(index);
        if (entry.Stored)
            z.zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        zip_uint32_t mode = 0;
        if (entry.Type == ZipEntry::Kind::SymbolicLink)
            mode = S_IFLNK | 0777;
        else if (entry.Type == ZipEntry::Kind::Device)
            mode = S_IFCHR | 0644;
        if (mode)
            z.zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    if (z.zip_close(archive) != 0) {
        const std::string why = z.zip_strerror(archive);
        z.zip_discard(archive);
        qFatal("cannot write test archive %s: %s", qPrintable(path), why.c_str());
    }
}

// The archive's bytes.
inline QByteArray ZipBytes(const std::vector<ZipEntry>& entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.zip"));
    WriteZip(path, entries);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read test archive back");
    return file.readAll();
}

// The archive with the bytes of data (stored uncompressed) changed, so
// that reading that entry fails its checksum.
inline QByteArray WithDamagedData(QByteArray archive, const std::string& data)
{
    const qsizetype at = archive.indexOf(QByteArray::fromStdString(data));
    if (at < 0)
        qFatal("test archive does not hold the data to damage");
    archive[at] = static_cast<char>(archive[at] ^ 0x55);
    return archive;
}

// The archive with every copy of an entry's name (in its local header and
// in the central directory) replaced by another of the same length: libzip
// will not write two entries of one name.
inline QByteArray WithRenamedEntry(QByteArray archive, const std::string& from, const std::string& to)
{
    if (from.size() != to.size() || archive.count(QByteArray::fromStdString(from)) != 2)
        qFatal("test archive cannot be renamed so");
    return archive.replace(QByteArray::fromStdString(from), QByteArray::fromStdString(to));
}

// Archives as Info-ZIP's zip writes them, which libzip does not write:
// Pipe as "zip - files | ..." does (each entry's checksum and compressed
// size follow its data in a data descriptor; the local header holds only
// the uncompressed size), Zip64 as "zip -fz" does (local headers of
// version 4.5 with their sizes in a Zip64 field, while the central
// directory gives folders version 1.0 and plain sizes). Entries are
// stored, not compressed; files and folders only.
enum class InfoZipStyle { Pipe, Zip64 };

inline quint32 ZipCrc32(const std::string& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray InfoZipBytes(const std::vector<ZipEntry>& entries, InfoZipStyle style)
{
    const auto put16 = [](QByteArray& out, quint32 value) {
        out.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
    };
    const auto put32 = [&](QByteArray& out, quint32 value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    };
    const auto put64 = [&](QByteArray& out, quint64 value) {
        put32(out, static_cast<quint32>(value));
        put32(out, static_cast<quint32>(value >> 32));
    };
    const quint32 dosTime = 0x5D920633; // some day in 2026
    QByteArray archive;
    QByteArray central;
    for (const ZipEntry& entry : entries) {
        if (entry.Type != ZipEntry::Kind::File && entry.Type != ZipEntry::Kind::Folder)
            qFatal("InfoZipBytes writes files and folders only");
        const bool folder = entry.Type == ZipEntry::Kind::Folder;
        const quint32 crc = ZipCrc32(entry.Data);
        const auto size = static_cast<quint32>(entry.Data.size());
        const quint32 offset = static_cast<quint32>(archive.size());
        const bool described = style == InfoZipStyle::Pipe && !folder;
        // Local header, data, data descriptor.
        put32(archive, 0x04034b50);
        put16(archive, style == InfoZipStyle::Zip64 ? 45 : (folder ? 10 : 20));
        put16(archive, described ? 0x0008 : 0);
        put16(archive, 0); // stored
        put32(archive, dosTime);
        if (style == InfoZipStyle::Pipe) {
            put32(archive, described ? 0 : crc);
            put32(archive, described ? 0 : size);
            put32(archive, size);
        } else {
            put32(archive, crc);
            put32(archive, 0xFFFFFFFFu);
            put32(archive, 0xFFFFFFFFu);
        }
        put16(archive, static_cast<quint32>(entry.Name.size()));
        put16(archive, style == InfoZipStyle::Zip64 ? 20 : 0);
        archive.append(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
        if (style == InfoZipStyle::Zip64) {
            put16(archive, 0x0001);
            put16(archive, 16);
            put64(archive, size);
            put64(archive, size);
        }
        archive.append(entry.Data.data(), static_cast<qsizetype>(entry.Data.size()));
        if (described) {
            put32(archive, 0x08074b50);
            put32(archive, crc);
            put32(archive, size);
            put32(archive, size);
        }
        // Its central directory entry.
        put32(central, 0x02014b50);
        put16(central, 0x031E); // made by Unix, 3.0
        put16(central, style == InfoZipStyle::Zip64 ? (folder ? 10 : 45) : (folder ? 10 : 20));
        put16(central, described ? 0x0008 : 0);
        put16(central, 0);
        put32(central, dosTime);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<quint32>(entry.Name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, (folder ? 0040755u : 0100644u) << 16);
        put32(central, offset);
        central.append(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
    }
    const auto centralOffset = static_cast<quint32>(archive.size());
    archive.append(central);
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<quint32>(entries.size()));
    put16(archive, static_cast<quint32>(entries.size()));
    put32(archive, static_cast<quint32>(central.size()));
    put32(archive, centralOffset);
    put16(archive, 0);
    return archive;
}

// Every file and folder below root, relative, sorted ("a/", "a/b.txt").
inline QStringList TreeBelow(const QString& root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        names << QDir(root).relativeFilePath(path) + (info.isDir() && !info.isSymLink() ? QStringLiteral("/") : QString());
    }
    names.sort();
    return names;
}
