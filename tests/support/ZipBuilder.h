#pragma once
// Zip archives for tests, made with libzip: plain files and folders, and
// the hostile kinds a downloaded archive may hold (symbolic links and
// devices as Unix attributes, names that climb out of their folder).
// Test programs that include this link libzip.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <deque>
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
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot create test archive %s (%d)", qPrintable(path), error);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.Type == ZipEntry::Kind::Folder) {
            index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at zip_close: the entry keeps it.
            zip_source_t* source = zip_source_buffer(archive, entry.Data.data(), entry.Data.size(), 0);
            index = source ? zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0 && source)
                zip_source_free(source);
        }
        if (index < 0)
            qFatal("cannot add %s to a test archive: %s", entry.Name.c_str(), zip_strerror(archive));
        const auto at = static_cast<zip_uint64_t>(index);
        if (entry.Stored)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        zip_uint32_t mode = 0;
        if (entry.Type == ZipEntry::Kind::SymbolicLink)
            mode = S_IFLNK | 0777;
        else if (entry.Type == ZipEntry::Kind::Device)
            mode = S_IFCHR | 0644;
        if (mode)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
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
