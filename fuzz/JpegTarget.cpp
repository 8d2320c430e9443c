// JPEG pictures of map sets, through libjpeg-turbo.

#include "FuzzTargets.h"
#include "PictureCheck.h"
#include "graphics/JpegDecoder.h"

int FuzzJpeg(const std::uint8_t* data, std::size_t size)
{
    // The wrapper adds one check to the shared picture checks: every image DecodeJpeg returns must
    // be in 32-bit RGB format.
    CheckPictureDecoder(data, size, [](const QByteArray& bytes, const TInputLimits& limits) {
        QImage image = DecodeJpeg(bytes, limits);
        FUZZ_CHECK(image.format() == QImage::Format_RGB32);
        return image;
    });
    return 0;
}
