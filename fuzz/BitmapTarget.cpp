// Windows bitmaps of map sets: our layout check, then Qt's reader.

#include "FuzzTargets.h"
#include "PictureCheck.h"
#include "graphics/BitmapDecoder.h"

int FuzzBitmap(const std::uint8_t* data, std::size_t size)
{
    CheckPictureDecoder(data, size, DecodeBitmap);
    return 0;
}
