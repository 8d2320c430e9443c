#include "graphics/PictureFile.h"

#include "core/Exceptions.h"
#include "graphics/PictureLimits.h"

#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void ThrowCannotOpen(const QString& fileName)
{
    throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
}

} // namespace

QByteArray ReadPictureFile(const QString& fileName)
{
    // Only regular files: opening a FIFO would block, a device may never end.
    if (!QFileInfo(fileName).isFile())
        ThrowCannotOpen(fileName);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowCannotOpen(fileName);
    if (file.size() > MaxPictureFileBytes)
        throw EInvalidGraphic(QStringLiteral("Picture file %1 is too large (%2 bytes)").arg(fileName).arg(file.size()));

    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowCannotOpen(fileName);
    return data;
}
