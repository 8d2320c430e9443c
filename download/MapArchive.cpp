#include "MapArchive.h"

#include "ArchiveEntryName.h"
#include "ZipLibrary.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <unistd.h>
#include <vector>

namespace {

// Ends the extraction with a message for the user.
struct Refusal {
    QString Message;
};

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString LibzipError(const ZipLibrary& zip, int code)
{
    zip_error_t error;
    zip.zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip.zip_error_strerror(&error));
    zip.zip_error_fini(&error);
    return text;
}

struct ArchiveCloser {
    const ZipLibrary* Zip;
    void operator()(zip_t* archive) const { Zip->zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser {
    const ZipLibrary* Zip;
    void operator()(zip_file_t* file) const { Zip->zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryFileCloser>;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : FFd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            FFd = other.FFd;
            other.FFd = -1;
        }
        return *this;
    }
    int Get() const { return FFd; }
    // close() of a written file reports late write errors.
    int Close()
    {
        const int fd = FFd;
        FFd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    void Reset()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    int FFd;
};

// One entry as checked in the first pass.
struct Entry {
    zip_uint64_t Index = 0;
    QString Path;
    bool Folder = false;
    zip_uint64_t Size = 0;
};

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
    return (attributes >> 16) & kFileTypeMask;
}

std::vector<Entry> CheckEntries(const ZipLibrary& zip, zip_t* archive, const TArchiveLimits& limits)
{
    const zip_int64_t count = zip.zip_get_num_entries(archive, 0);
    if (count < 0)
        throw Refusal{QStringLiteral("The archive cannot be read.")};
    if (count > limits.MaxEntries)
        throw Refusal{QStringLiteral("The archive holds %1 entries; a map set may have at most %2.")
                          .arg(count)
                          .arg(limits.MaxEntries)};
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip.zip_stat_init(&st);
        if (zip.zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw Refusal{QStringLiteral("The archive is damaged: entry %1 cannot be read (%2).")
                              .arg(i + 1)
                              .arg(QString::fromUtf8(zip.zip_strerror(archive)))};
        const QString name = QString::fromUtf8(st.name);
        const auto refuse = [&](const QString& why) {
            return Refusal{QStringLiteral("The archive holds an entry that may not be unpacked: \"%1\" (%2).").arg(ShownEntryName(name), why)};
        };
        const TEntryName checked = CheckEntryName(name);
        if (!checked.Accepted()) {
            // "./" and the like: the destination itself.
            if (checked.Result == TEntryName::Verdict::Empty && checked.Folder)
                continue;
            throw refuse(EntryNameVerdictText(checked.Result));
        }
        const quint32 type = StoredFileType(zip, archive, i);
        if (type == kSymbolicLink)
            throw refuse(QStringLiteral("a symbolic link"));
        if (type != 0 && type != kRegularFile && type != kDirectory)
            throw refuse(QStringLiteral("a device or other special file"));
        Entry entry;
        entry.Index = i;
        entry.Path = checked.Path;
        entry.Folder = checked.Folder || type == kDirectory;
        if (!entry.Folder) {
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                throw refuse(QStringLiteral("encrypted"));
            if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip.zip_compression_method_supported(st.comp_method, 0))
                throw refuse(QStringLiteral("packed with a method this program cannot read"));
            if (!(st.valid & ZIP_STAT_SIZE))
                throw refuse(QStringLiteral("no size stored"));
            entry.Size = st.size;
            if (st.size > static_cast<zip_uint64_t>(limits.MaxUnpackedBytes)
                || total + static_cast<qint64>(st.size) > limits.MaxUnpackedBytes)
                throw Refusal{QStringLiteral("The archive unpacks to more than %1 MB; a map set may take at most that.")
                                  .arg(limits.MaxUnpackedBytes / (1024 * 1024))};
            total += static_cast<qint64>(st.size);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A name stored twice, which libzip refuses to open with its consistency
// checks; found by opening the archive without them. Nothing when there is
// none or the archive cannot be read so.
std::optional<QString> RepeatedName(const ZipLibrary& zip, const QString& archivePath, const TArchiveLimits& limits)
{
    int error = 0;
    const Archive archive(zip.zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error), ArchiveCloser{&zip});
    if (!archive)
        return std::nullopt;
    const zip_int64_t count = zip.zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > limits.MaxEntries)
        return std::nullopt;
    std::unordered_set<std::string> seen;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip.zip_stat_init(&st);
        if (zip.zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return std::nullopt;
        if (!seen.insert(st.name).second)
            return QString::fromUtf8(st.name);
    }
    return std::nullopt;
}

// The destination and what this run made in it.
class Destination {
public:
    explicit Destination(const QString& folder) : FFolder(folder)
    {
        if (!FFolder.endsWith(u'/'))
            FFolder += u'/';
        FRoot = Descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (FRoot.Get() < 0)
            throw Refusal{QStringLiteral("Cannot open the folder %1: %2").arg(folder, SystemError(errno))};
    }

    // Makes the folder path (relative, "/" between parts) and every folder
    // above it that is missing; returns it opened.
    Descriptor MakeFolders(const QStringList& parts, qsizetype count)
    {
        Descriptor current(::dup(FRoot.Get()));
        if (current.Get() < 0)
            throw Refusal{QStringLiteral("Cannot open the folder %1: %2").arg(FFolder, SystemError(errno))};
        QString made;
        for (qsizetype i = 0; i < count; ++i) {
            made += (i ? QStringLiteral("/") : QString()) + parts[i];
            const QByteArray part = QFile::encodeName(parts[i]);
            if (::mkdirat(current.Get(), part.constData(), 0777) == 0)
                FCreatedFolders << made;
            else if (errno != EEXIST)
                throw Refusal{QStringLiteral("Cannot create the folder %1: %2").arg(FFolder + made, SystemError(errno))};
            // Never through a symbolic link: the folder must be a real one.
            Descriptor next(::openat(current.Get(), part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next.Get() < 0)
                throw Refusal{QStringLiteral("Cannot create the folder %1: %2").arg(FFolder + made, SystemError(errno))};
            current = std::move(next);
        }
        return current;
    }

    // Creates the file exclusively; an invalid descriptor when it exists.
    Descriptor CreateFile(const Descriptor& folder, const QString& name, const QString& path)
    {
        const QByteArray bytes = QFile::encodeName(name);
        Descriptor file(::openat(folder.Get(), bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            if (errno == EEXIST)
                return file;
            throw Refusal{QStringLiteral("Cannot create the file %1: %2").arg(FFolder + path, SystemError(errno))};
        }
        FCreatedFiles << path;
        return file;
    }

    const QString& Folder() const { return FFolder; }

    // Takes back what this run made: files first, then folders, deepest
    // first.
    void RollBack()
    {
        for (qsizetype i = FCreatedFiles.size() - 1; i >= 0; --i)
            ::unlinkat(FRoot.Get(), QFile::encodeName(FCreatedFiles[i]).constData(), 0);
        for (qsizetype i = FCreatedFolders.size() - 1; i >= 0; --i)
            ::unlinkat(FRoot.Get(), QFile::encodeName(FCreatedFolders[i]).constData(), AT_REMOVEDIR);
        FCreatedFiles.clear();
        FCreatedFolders.clear();
    }

    QStringList Created() const { return FCreatedFolders + FCreatedFiles; }

private:
    QString FFolder;
    Descriptor FRoot;
    QStringList FCreatedFolders;
    QStringList FCreatedFiles;
};

void WriteAll(int fd, const char* data, std::size_t size, const QString& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Refusal{QStringLiteral("Cannot write the file %1: %2").arg(path, SystemError(written < 0 ? errno : EIO))};
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void UnpackFile(const ZipLibrary& zip, zip_t* archive, const Entry& entry, Destination& destination, TArchiveOutcome& outcome,
                std::vector<char>& buffer)
{
    QStringList parts = entry.Path.split(u'/');
    const QString name = parts.takeLast();
    const Descriptor folder = destination.MakeFolders(parts, parts.size());
    Descriptor file = destination.CreateFile(folder, name, entry.Path);
    if (file.Get() < 0) {
        outcome.Kept << entry.Path;
        return;
    }
    const QString shown = destination.Folder() + entry.Path;
    const auto damaged = [&](const QString& why) {
        return Refusal{QStringLiteral("The archive is damaged: %1 cannot be unpacked (%2).").arg(entry.Path, why)};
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
    }
    if (unpacked != entry.Size)
        throw damaged(QStringLiteral("less data than its stored size"));
    if (file.Close() != 0)
        throw Refusal{QStringLiteral("Cannot write the file %1: %2").arg(shown, SystemError(errno))};
}

} // namespace

TArchiveOutcome ExtractMapArchive(const QString& archivePath, const QString& destination, const TArchiveLimits& limits)
{
    TArchiveOutcome outcome;
    try {
        QString noLibrary;
        const ZipLibrary* const zip = ZipLibrary::System(&noLibrary);
        if (!zip)
            throw Refusal{QStringLiteral("Archives cannot be unpacked here: %1").arg(noLibrary)};
        int error = 0;
        Archive archive(zip->zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error),
                        ArchiveCloser{zip});
        if (!archive) {
            if (error == ZIP_ER_EXISTS)
                if (const std::optional<QString> twice = RepeatedName(*zip, archivePath, limits))
                    throw Refusal{QStringLiteral("The archive holds two entries named \"%1\".").arg(ShownEntryName(*twice))};
            throw Refusal{QStringLiteral("The download is not a map set: it is no zip archive, or a damaged one (%1).")
                              .arg(LibzipError(*zip, error))};
        }
        const std::vector<Entry> entries = CheckEntries(*zip, archive.get(), limits);
        Destination target(destination);
        std::vector<char> buffer(std::size_t(1) << 18);
        try {
            for (const Entry& entry : entries) {
                if (entry.Folder)
                    target.MakeFolders(entry.Path.split(u'/'), entry.Path.count(u'/') + 1);
                else
                    UnpackFile(*zip, archive.get(), entry, target, outcome, buffer);
            }
        } catch (...) {
            target.RollBack();
            outcome.Kept.clear();
            throw;
        }
        outcome.Created = target.Created();
        outcome.Ok = true;
    } catch (const Refusal& refusal) {
        outcome.Ok = false;
        outcome.Message = refusal.Message;
    }
    return outcome;
}
