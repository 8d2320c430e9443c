#pragma once
// Arithmetic-coded JPEG scan bombs, written from coefficients by libjpeg's
// own encoder (jpeg_write_coefficients) and spliced: a scan repeated has
// the decoder go over every block again. Each bomb's data covers its
// first realRows rows of pixels; the frame then claims side x side pixels,
// and libjpeg decodes the rest of every scan from the zeros it feeds once
// the scan's data ends, along the same lines. With realRows == side every
// block has real data, which costs the decoder the most; then `costly`
// can keep the costly blocks to some rows of blocks and leave the others
// flat. `padding` zeros after the first scan's data are data to libjpeg
// (they decode as the fed zeros do) and pay for the pixels.

#include "JpegEncode.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdio> // before jpeglib.h
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include <jpeglib.h>

namespace jpeg_bombs {

// Coefficients of component c's block (bx, by), zeroed before the call.
using CoefficientFill = std::function<void(int c, int bx, int by, JCOEF* block)>;

// The rows of blocks From..To - 1 hold a bomb's costly blocks, the others
// are flat (no coefficient set).
struct CostlyRows {
    int From = 0;
    int To = std::numeric_limits<int>::max();
    bool Holds(int by) const { return by >= From && by < To; }
};

// A CMYK picture of width x height, every component at full resolution,
// arithmetic-coded with the given progressive script (sequential when it
// is empty).
inline QByteArray WriteCmykCoefficients(int width, int height, const std::vector<jpeg_scan_info>& script,
                                        const CoefficientFill& fill)
{
    const auto configure = [&script](jpeg_compress_struct& info) {
        info.arith_code = TRUE;
        info.scan_info = script.empty() ? nullptr : script.data();
        info.num_scans = int(script.size());
    };
    // libjpeg keeps a pointer to the arrays until the compression finishes.
    std::vector<jvirt_barray_ptr> arrays;
    return CompressToMemory(width, height, 4, JCS_CMYK, configure, [&](jpeg_compress_struct& info) {
        const JDIMENSION across = JDIMENSION((width + 7) / 8), down = JDIMENSION((height + 7) / 8);
        for (int c = 0; c < 4; ++c)
            arrays.push_back(info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE, across, down, 1));
        info.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&info));
        for (int c = 0; c < 4; ++c)
            for (JDIMENSION by = 0; by < down; ++by) {
                JBLOCKARRAY row = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[size_t(c)], by, 1, TRUE);
                for (JDIMENSION bx = 0; bx < across; ++bx)
                    fill(c, int(bx), int(by), row[0][bx]);
            }
        jpeg_write_coefficients(&info, arrays.data());
    });
}

// The part before the first scan, then each scan with the tables before
// it up to the end of its data. No fill bytes are expected.
struct JpegParts {
    QByteArray Head;
    std::vector<QByteArray> Scans;
};

inline JpegParts SplitScans(const QByteArray& jpeg)
{
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const auto next = [&](qsizetype marker) { return marker + 2 + qFromBigEndian<quint16>(bytes + marker + 2); };
    JpegParts parts;
    qsizetype start = 2;
    while (start + 4 <= jpeg.size() && bytes[start + 1] != 0xDA)
        start = next(start);
    parts.Head = jpeg.left(start);
    bool inData = true;
    for (qsizetype at = next(start); at + 1 < jpeg.size(); at = next(at)) {
        while (at + 1 < jpeg.size() && (bytes[at] != 0xFF || bytes[at + 1] == 0 || (bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
            ++at;
        if (inData) {
            parts.Scans.push_back(jpeg.mid(start, at - start));
            start = at;
        }
        if (at + 1 >= jpeg.size() || bytes[at + 1] == 0xD9)
            break;
        inData = bytes[at + 1] == 0xDA;
    }
    return parts;
}

// The head with its frame claiming height rows (an arithmetic-coded
// frame: SOF10 progressive, SOF9 sequential).
inline QByteArray WithHeight(QByteArray head, int height)
{
    qsizetype frame = head.indexOf("\xFF\xCA");
    if (frame < 0)
        frame = head.indexOf("\xFF\xC9");
    if (frame > 0)
        qToBigEndian<quint16>(quint16(height), head.data() + frame + 5);
    return head;
}

// 4 components at full resolution, the DC values alternating block by
// block between +-16384 (the largest difference, every decision of it
// spent), the DC scan over all four repeated `scans` times.
inline QByteArray AlternatingDcBomb(int side, int realRows, int scans, qsizetype padding = 0)
{
    const std::vector<jpeg_scan_info> script{{4, {0, 1, 2, 3}, 0, 0, 0, 0}};
    const JpegParts parts = SplitScans(WriteCmykCoefficients(side, realRows, script, [](int, int bx, int by, JCOEF* block) {
        block[0] = JCOEF((bx + by) % 2 ? 16384 : -16384);
    }));
    QByteArray bomb = WithHeight(parts.Head, side);
    for (int i = 0; i < scans; ++i)
        bomb += parts.Scans.at(0) + QByteArray(i == 0 ? padding : 0, '\0');
    return bomb + QByteArray("\xFF\xD9", 2);
}

// 4 components at full resolution whose blocks have their last
// coefficient set, so an arithmetic-coded refinement of 1..63 decides
// every position of every block: the DC scan, a first scan of coefficients
// firstSs..63 of each component, then `rounds` refinements of 1..63 of the
// first `refined` components. With firstSs 63 the refinements are written
// for coefficient 63 alone and their headers then say 1..63 (a first scan
// of all coefficients costs more than any refinement).
inline QByteArray LastCoefficientBomb(int side, int realRows, int rounds, qsizetype padding = 0, int firstSs = 1, int refined = 4,
                                      CostlyRows costly = {})
{
    std::vector<jpeg_scan_info> script{{4, {0, 1, 2, 3}, 0, 0, 0, 0}};
    for (int c = 0; c < 4; ++c)
        script.push_back({1, {c}, firstSs, 63, 0, 1});
    for (int c = 0; c < refined; ++c)
        script.push_back({1, {c}, firstSs, 63, 1, 0});
    const JpegParts parts = SplitScans(WriteCmykCoefficients(side, realRows, script, [costly](int, int, int by, JCOEF* block) {
        if (costly.Holds(by))
            block[63] = 2;
    }));
    QByteArray bomb = WithHeight(parts.Head, side);
    bomb += parts.Scans.at(0) + QByteArray(padding, '\0');
    for (size_t i = 1; i < 5; ++i)
        bomb += parts.Scans.at(i);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 5; i < parts.Scans.size(); ++i) {
            QByteArray scan = parts.Scans[i];
            const qsizetype header = scan.indexOf("\xFF\xDA");
            if (header >= 0)
                scan[header + 7] = 1; // Ss of a one-component scan
            bomb += scan;
        }
    return bomb + QByteArray("\xFF\xD9", 2);
}

// One sequential scan of 4 components at full resolution in which every
// coefficient takes the most decisions: the DC values alternating between
// +-16384, every AC coefficient 16385.
inline QByteArray SequentialArithmeticBomb(int side, int realRows, qsizetype padding = 0, CostlyRows costly = {})
{
    const JpegParts parts = SplitScans(WriteCmykCoefficients(side, realRows, {}, [costly](int, int bx, int by, JCOEF* block) {
        if (!costly.Holds(by))
            return;
        block[0] = JCOEF((bx + by) % 2 ? 16384 : -16384);
        for (int k = 1; k < 64; ++k)
            block[k] = 16385;
    }));
    return WithHeight(parts.Head, side) + parts.Scans.at(0) + QByteArray(padding, '\0') + QByteArray("\xFF\xD9", 2);
}

// A progressive file of 4 components at full resolution: the DC scan, then
// a first scan of coefficients 1..63 of each component in which every
// coefficient is as large as it gets (33 decisions each).
inline QByteArray LargestCoefficientsBomb(int side, int realRows, CostlyRows costly = {})
{
    std::vector<jpeg_scan_info> script{{4, {0, 1, 2, 3}, 0, 0, 0, 0}};
    for (int c = 0; c < 4; ++c)
        script.push_back({1, {c}, 1, 63, 0, 0});
    const JpegParts parts = SplitScans(WriteCmykCoefficients(side, realRows, script, [costly](int, int, int by, JCOEF* block) {
        if (costly.Holds(by))
            for (int k = 1; k < 64; ++k)
                block[k] = 16385;
    }));
    QByteArray bomb = WithHeight(parts.Head, side);
    for (const QByteArray& scan : parts.Scans)
        bomb += scan;
    return bomb + QByteArray("\xFF\xD9", 2);
}

} // namespace jpeg_bombs
