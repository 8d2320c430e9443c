/*
 * Loads a picture file's bytes under a size bound and runs a decoder on them, rewording the
 * decoder's errors so that they name the file. ReadPictureFile accepts only a regular file and
 * compares its size with MaxPictureFileBytes before reading it whole. DecodePictureFile calls it,
 * then the decoder, and rethrows each error in its file-named form.
 */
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

QByteArray ReadPictureFile(const QString& fileName, const TInputLimits& limits)
{
    // Only regular files: opening a FIFO would block, a device may never end.
    if (!QFileInfo(fileName).isFile())
        ThrowCannotOpen(fileName);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowCannotOpen(fileName);
    const qint64 most = MaxPictureFileBytes(limits);
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > most)
        throw EInvalidGraphic(QStringLiteral("Picture %1 is too large: %2 bytes (at most %3 bytes)")
                                  .arg(fileName, QString::number(file.size()), QString::number(most)));

    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowCannotOpen(fileName);
    return data;
}

QImage DecodePictureFile(const QString& fileName, const TInputLimits& limits, const PictureDecoder& decode)
{
    const QByteArray data = ReadPictureFile(fileName, limits);
    try {
        return decode(data);
    } catch (const EPictureTooLarge& error) {
        throw EPictureTooLarge(QStringLiteral("Picture %1 is too large: %2")
                                   .arg(fileName, TooLargeText(error.Width(), error.Height(), error.MaxPixels())),
                               error.Width(), error.Height(), error.MaxPixels());
    } catch (const EInvalidGraphic& error) {
        ThrowPictureError(fileName, error.Message());
    }
}

void ThrowPictureError(const QString& fileName, const QString& reason)
{
    throw EInvalidGraphic(QStringLiteral("Picture %1 cannot be loaded: %2").arg(fileName, reason));
}
