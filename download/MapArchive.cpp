/*
 * Unpacks a zip archive of map files in two passes. CheckEntries reads the central directory and
 * refuses the whole archive at the first entry that breaks a rule or a limit, before anything is
 * written. Then each entry, in archive order, becomes a folder or a file through
 * TArchiveDestination. Each refusal thrown here is an EArchiveRefused and ends as Ok false with
 * its Message; a failure while writing first rolls back what was made. libzip is reached only
 * through the ZipLibrary object.
 */
#include "MapArchive.h"

#include "ArchiveDestination.h"
#include "ArchiveEntryName.h"
#include "ShownText.h"
#include "ZipLibrary.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString LibzipError(const ZipLibrary& zip, int code)
{
    // The error struct is initialised from zip_open's code and finalised once its text has been
    // copied.
    zip_error_t error;
    zip.zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip.zip_error_strerror(&error));
    zip.zip_error_fini(&error);
    return text;
}

struct ArchiveCloser {
    const ZipLibrary* Zip;
    // zip_discard closes the archive without writing anything back, which is all a read-only
    // archive needs.
    void operator()(zip_t* archive) const { Zip->zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser {
    const ZipLibrary* Zip;
    void operator()(zip_file_t* file) const { Zip->zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryFileCloser>;

// One entry as checked in the first pass.
struct Entry {
    zip_uint64_t Index = 0;
    QString Path;
    bool Folder = false;
    zip_uint64_t Size = 0;
};

// The file-type bits of a Unix mode, with the values for a regular file, a folder and a symbolic
// link.
constexpr quint32 kFileTypeMask = 0170000;
constexpr quint32 kRegularFile = 0100000;
constexpr quint32 kDirectory = 0040000;
constexpr quint32 kSymbolicLink = 0120000;

// The Unix file type stored with an entry, 0 when none is stored.
quint32 StoredFileType(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip.zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return 0;
    if (system != ZIP_OPSYS_UNIX)
        return 0;
    // A Unix mode is kept in the upper 16 bits of the external attributes.
    return (attributes >> 16) & kFileTypeMask;
}

std::vector<Entry> CheckEntries(const ZipLibrary& zip, zip_t* archive, const TArchiveLimits& limits)
{
    const zip_int64_t count = zip.zip_get_num_entries(archive, 0);
    if (count < 0)
        throw EArchiveRefused(QStringLiteral("The archive cannot be read."));
    // The count is checked before reserve, so a hostile count cannot size the vector.
    if (count > limits.MaxEntries)
        throw EArchiveRefused(QStringLiteral("The archive holds %1 entries; a map set may have at most %2.").arg(count).arg(limits.MaxEntries));
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    // Paths as they will be written: "a/b" and "a\b" are one file.
    QSet<QString> paths;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip.zip_stat_init(&st);
        if (zip.zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw EArchiveRefused(QStringLiteral("The archive is damaged: entry %1 cannot be read (%2).")
                                      .arg(i + 1)
                                      .arg(QString::fromUtf8(zip.zip_strerror(archive))));
        const QString name = QString::fromUtf8(st.name);
        const auto refuse = [&](const QString& why) {
            return EArchiveRefused(QStringLiteral("The archive holds an entry that may not be unpacked: \"%1\" (%2).").arg(ShownEntryName(name), why));
        };
        const TEntryName checked = CheckEntryName(name);
        if (!checked.Accepted()) {
            // "./" and the like: the destination itself.
            if (checked.Result == TEntryName::Verdict::Empty && checked.Folder)
                continue;
            throw refuse(EntryNameVerdictText(checked.Result));
        }
        // A map set is a folder or two of a few files: a long name or a
        // deep one is no map set, and each folder level costs work.
        if (static_cast<qint64>(std::strlen(st.name)) > limits.MaxNameBytes)
            throw refuse(QStringLiteral("a name longer than %1 bytes").arg(limits.MaxNameBytes));
        const quint32 type = StoredFileType(zip, archive, i);
        if (type == kSymbolicLink)
            throw refuse(QStringLiteral("a symbolic link"));
        // Type 0, meaning no Unix type is stored, passes as an ordinary entry.
        if (type != 0 && type != kRegularFile && type != kDirectory)
            throw refuse(QStringLiteral("a device or other special file"));
        Entry entry;
        entry.Index = i;
        entry.Path = checked.Path;
        entry.Folder = checked.Folder || type == kDirectory;
        // A file counts its slashes, and a folder counts one more. With a limit of 2, the file
        // "a/b/c" passes and the folder "a/b/c" is refused.
        if (entry.Path.count(u'/') + (entry.Folder ? 1 : 0) > limits.MaxFolderDepth)
            throw refuse(QStringLiteral("more than %1 folders deep").arg(limits.MaxFolderDepth));
        if (paths.contains(entry.Path))
            throw EArchiveRefused(QStringLiteral("The archive holds two entries named \"%1\".").arg(ShownEntryName(entry.Path)));
        paths.insert(entry.Path);
        if (!entry.Folder) {
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                throw refuse(QStringLiteral("encrypted"));
            if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip.zip_compression_method_supported(st.comp_method, 0))
                throw refuse(QStringLiteral("packed with a method this program cannot read"));
            if (!(st.valid & ZIP_STAT_SIZE))
                throw refuse(QStringLiteral("no size stored"));
            entry.Size = st.size;
            // The first test keeps the cast to qint64 within range; the second adds up every file
            // so far. With a limit of 100 MB, files of 60 MB and 50 MB are refused at the second.
            if (st.size > static_cast<zip_uint64_t>(limits.MaxUnpackedBytes)
                || total + static_cast<qint64>(st.size) > limits.MaxUnpackedBytes)
                throw EArchiveRefused(QStringLiteral("The archive unpacks to more than %1 MB; a map set may take at most that.")
                                          .arg(limits.MaxUnpackedBytes / (1024 * 1024)));
            total += static_cast<qint64>(st.size);
        }
        entries.push_back(std::move(entry));
    }
    // A file where another entry has a folder ("a" beside "a/b") is two
    // entries of one path as well, in either order.
    QSet<QStringView> folders;
    for (const Entry& entry : entries) {
        const QStringView path(entry.Path);
        // Every prefix before a slash is a folder: "a/b/c" adds "a" and "a/b". The views point
        // into entries, which no longer changes.
        for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1))
            folders.insert(path.left(slash));
    }
    for (const Entry& entry : entries)
        if (!entry.Folder && folders.contains(QStringView(entry.Path)))
            throw EArchiveRefused(QStringLiteral("The archive holds two entries named \"%1\".").arg(ShownEntryName(entry.Path)));
    return entries;
}

void WriteAll(int fd, const char* data, std::size_t size, const QString& shown)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A write interrupted by a signal is retried. A short write goes on from where it stopped,
        // and a write of nothing counts as EIO.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EArchiveRefused(QStringLiteral("Cannot write the file %1: %2").arg(shown, SystemError(written < 0 ? errno : EIO)));
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void UnpackFile(const ZipLibrary& zip, zip_t* archive, const Entry& entry, TArchiveDestination& destination, TArchiveOutcome& outcome,
                std::vector<char>& buffer, const std::function<void()>& idle)
{
    QStringList parts = entry.Path.split(u'/');
    const QString name = parts.takeLast();
    const TArchiveDestination::TFolder folder = destination.EnterFolders(parts, parts.size());
    TFileDescriptor file = destination.CreateFile(folder, name, entry.Path);
    // When the destination gives no file, the path is listed in Kept and nothing is written for
    // it.
    if (!file.Valid()) {
        outcome.Kept << entry.Path;
        return;
    }
    const QString shown = ShownText(destination.Folder() + entry.Path);
    const auto damaged = [&](const QString& why) {
        return EArchiveRefused(QStringLiteral("The archive is damaged: %1 cannot be unpacked (%2).").arg(ShownText(entry.Path), why));
    };
    EntryFile source(zip.zip_fopen_index(archive, entry.Index, 0), EntryFileCloser{&zip});
    if (!source)
        throw damaged(QString::fromUtf8(zip.zip_strerror(archive)));
    zip_uint64_t unpacked = 0;
    for (;;) {
        const zip_int64_t read = zip.zip_fread(source.get(), buffer.data(), buffer.size());
        if (read < 0)
            throw damaged(QString::fromUtf8(zip.zip_file_strerror(source.get())));
        if (read == 0)
            break;
        unpacked += static_cast<zip_uint64_t>(read);
        // More than the size the check allowed for.
        if (unpacked > entry.Size)
            throw damaged(QStringLiteral("more data than its stored size"));
        WriteAll(file.Get(), buffer.data(), static_cast<std::size_t>(read), shown);
        if (idle)
            idle();
    }
    if (unpacked != entry.Size)
        throw damaged(QStringLiteral("less data than its stored size"));
    // Close can still fail and is reported as a failed write.
    if (file.Close() != 0)
        throw EArchiveRefused(QStringLiteral("Cannot write the file %1: %2").arg(shown, SystemError(errno)));
}

} // namespace

TArchiveOutcome ExtractMapArchive(const QString& archivePath, const QString& destination, const TArchiveLimits& limits,
                                  const std::function<void()>& idle)
{
    TArchiveOutcome outcome;
    try {
        QString noLibrary;
        const ZipLibrary* const zip = ZipLibrary::System(&noLibrary);
        if (!zip)
            throw EArchiveRefused(QStringLiteral("Archives cannot be unpacked here: %1").arg(noLibrary));
        // Read by its central directory alone: libzip's comparison of each
        // local header with it (ZIP_CHECKCONS) refuses what Info-ZIP writes
        // to a pipe or with -fz (data descriptors, differing "version
        // needed"), and guards nothing this unpacking relies on: names,
        // kinds and sizes come from the central directory and are checked
        // here, names twice among them included; the data must match its
        // stored size and checksum.
        int error = 0;
        Archive archive(zip->zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error), ArchiveCloser{zip});
        if (!archive)
            throw EArchiveRefused(QStringLiteral("The download is not a map set: it is no zip archive, or a damaged one (%1).")
                                      .arg(LibzipError(*zip, error)));
        const std::vector<Entry> entries = CheckEntries(*zip, archive.get(), limits);
        TArchiveDestination target(destination);
        // One 256 KiB buffer serves every file.
        std::vector<char> buffer(std::size_t(1) << 18);
        try {
            for (const Entry& entry : entries) {
                if (idle)
                    idle();
                if (entry.Folder)
                    target.EnterFolders(entry.Path.split(u'/'), entry.Path.count(u'/') + 1);
                else
                    UnpackFile(*zip, archive.get(), entry, target, outcome, buffer, idle);
            }
        } catch (...) {
            target.RollBack();
            outcome.Kept.clear();
            throw;
        }
        // Created and Ok are set only after every entry has been unpacked.
        outcome.Created = target.Created();
        outcome.Ok = true;
    } catch (const EArchiveRefused& refusal) {
        outcome.Ok = false;
        outcome.Message = refusal.Message();
    }
    return outcome;
}
