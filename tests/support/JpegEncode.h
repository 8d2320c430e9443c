#pragma once
// libjpeg's encoder into memory, for fixtures and benchmarks: the compressor
// set up for width x height pixels of `components` in `space` with
// libjpeg's defaults, then configure(info) sets what differs, then
// write(info) writes the picture (scanlines after jpeg_start_compress, or
// jpeg_write_coefficients). An encoder error ends the process: a fixture
// that cannot be made is fatal anyway.

#include <QByteArray>

#include <cstdio> // before jpeglib.h
#include <cstdlib>

#include <jpeglib.h>

template <class Configure, class Write>
QByteArray CompressToMemory(int width, int height, int components, J_COLOR_SPACE space, Configure configure, Write write)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    write(info);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// The rows rowAt(y) gives, one at a time.
template <class Configure, class RowAt>
QByteArray CompressRows(int width, int height, int components, J_COLOR_SPACE space, Configure configure, RowAt rowAt)
{
    return CompressToMemory(width, height, components, space, configure, [&rowAt](jpeg_compress_struct& info) {
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = rowAt(int(info.next_scanline));
            jpeg_write_scanlines(&info, &row, 1);
        }
    });
}
