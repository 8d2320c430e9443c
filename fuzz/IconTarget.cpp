// Windows icons of map sets, through Qt's reader.

#include "FuzzTargets.h"
#include "PictureCheck.h"
#include "graphics/BitmapDecoder.h"

int FuzzIcon(const std::uint8_t* data, std::size_t size)
{
    CheckPictureDecoder(data, size, DecodeIcon);
    return 0;
}
