#pragma once
// What every picture decoder promises for any bytes: an EInvalidGraphic
// that the error box can show, or a picture of at least one pixel and no
// more than the program reads by default (hostile headers must not make it
// allocate more).

#include "FuzzCheck.h"
#include "core/Exceptions.h"
#include "core/InputLimits.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

template <class Decode>
void CheckPictureDecoder(const std::uint8_t* data, std::size_t size, Decode decode)
{
    const TInputLimits limits;
    QImage image;
    try {
        image = decode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), limits);
    } catch (const EInvalidGraphic& error) {
        FUZZ_CHECK(!error.Message().isEmpty());
        return;
    }
    FUZZ_CHECK(!image.isNull() && image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(qint64(image.width()) * image.height() <= limits.MaxPicturePixels);
}
