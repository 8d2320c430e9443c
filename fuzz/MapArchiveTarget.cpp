// ExtractMapArchive on any bytes taken as a downloaded archive: nothing is
// ever written outside the destination, a refused or failed archive
// leaves the destination as it was, and what an accepted one made is
// within the limits and holds no symbolic link. No name made, and no
// message, holds a control character (a line break would split a line of
// the list files, or forge one in a message).

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "MapArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool HasControl(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Every entry below root, relative; sizes of the files added up.
QStringList Entries(const QString& root, qint64* bytes = nullptr)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        FUZZ_CHECK(!info.isSymLink());
        if (bytes && info.isFile())
            *bytes += info.size();
        names << QDir(root).relativeFilePath(info.filePath());
    }
    return names;
}

} // namespace

int FuzzMapArchive(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir scratch;
    FUZZ_CHECK(scratch.isValid());
    const QString program = scratch.filePath(QStringLiteral("program"));
    FUZZ_CHECK(QDir().mkpath(program + QStringLiteral("/Kept")));
    QFile kept(program + QStringLiteral("/Kept/kept.hsf"));
    FUZZ_CHECK(kept.open(QIODevice::WriteOnly) && kept.write("kept\r\n") == 6);
    kept.close();
    const QString archive = scratch.filePath(QStringLiteral("download.zip"));
    QFile file(archive);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
    file.close();

    TArchiveLimits limits;
    limits.MaxEntries = 200;
    limits.MaxUnpackedBytes = 4 * 1024 * 1024;
    const TArchiveOutcome outcome = ExtractMapArchive(archive, program, limits);

    // Beside the destination only the archive, as it was.
    QStringList outside = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    outside.sort();
    FUZZ_CHECK(outside == (QStringList{QStringLiteral("download.zip"), QStringLiteral("program")}));
    FUZZ_CHECK(QFileInfo(archive).size() == static_cast<qint64>(size));
    QFile keptAgain(program + QStringLiteral("/Kept/kept.hsf"));
    FUZZ_CHECK(keptAgain.open(QIODevice::ReadOnly) && keptAgain.readAll() == "kept\r\n");

    FUZZ_CHECK(!HasControl(outcome.Message));
    qint64 bytes = 0;
    const QStringList inside = Entries(program, &bytes);
    for (const QString& name : inside)
        FUZZ_CHECK(!HasControl(name));
    if (!outcome.Ok) {
        FUZZ_CHECK(!outcome.Message.isEmpty());
        FUZZ_CHECK(outcome.Created.isEmpty());
        FUZZ_CHECK(inside == (QStringList{QStringLiteral("Kept"), QStringLiteral("Kept/kept.hsf")}));
        return 0;
    }
    FUZZ_CHECK(outcome.Message.isEmpty());
    FUZZ_CHECK(bytes - 6 <= limits.MaxUnpackedBytes);
    for (const QString& made : outcome.Created)
        FUZZ_CHECK(inside.contains(made));
    return 0;
}
