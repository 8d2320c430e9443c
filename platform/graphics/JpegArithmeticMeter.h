#pragma once
// Counts the work of libjpeg's arithmetic decoder while it decodes (see
// JpegBudget.h): the decisions of every block of an AC scan, told from the
// coefficients decoded there (JpegDecisions.h), and stops the decoder at
// the first block beyond what the picture may spend by then. libjpeg has
// no hook at that depth, so the meter stands in for the entropy decoder's
// two methods (declared in jpegint.h, the same since libjpeg 6b) and calls
// the decoder's own. Deterministic: the same file costs the same count on
// any machine and under any load.

#include "graphics/JpegBudget.h"

#include <QtGlobal>

#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

class JpegArithmeticMeter {
public:
    // What the decode may cost and what is known before it starts.
    struct Plan {
        qint64 Budget = 0; // JpegWorkBudget
        qint64 Fixed = 0; // the frame, and the fixed part of every scan at its most
        qint64 MostCounted = 0; // the counted part of every scan at its most
    };
    // Leaves libjpeg: must not return.
    using Stop = void (*)(j_common_ptr info);

    // Starts with the frame's work spent.
    JpegArithmeticMeter(const Plan& plan, qint64 frameWork, Stop stop);
    JpegArithmeticMeter(const JpegArithmeticMeter&) = delete;
    JpegArithmeticMeter& operator=(const JpegArithmeticMeter&) = delete;

    // Stands in for the entropy decoder of info, an arithmetic-coded
    // decompressor whose jpeg_start_decompress has set up the first scan
    // and decoded nothing yet: from the first call of its progress monitor.
    // Uses info->client_data.
    void Attach(j_decompress_ptr info);
    bool Attached() const { return FDecodeMcu != nullptr; }

    // The work counted so far.
    qint64 Spent() const { return FSpent; }

private:
    enum class ScanKind { Dc, First, Refinement, Sequential };

    static JpegArithmeticMeter& Of(j_decompress_ptr info);
    static void StartPass(j_decompress_ptr info);
    static boolean DecodeMcu(j_decompress_ptr info, JBLOCKROW* blocks);
    void BeginScan(j_decompress_ptr info);
    boolean Decode(j_decompress_ptr info, JBLOCKROW* blocks);
    // Decodes a first AC scan's block before the point transform, so that
    // its values are whole, then shifts them into place as libjpeg does.
    boolean DecodeFirst(j_decompress_ptr info, JBLOCKROW* blocks, qint64& decisions);
    void Spend(j_decompress_ptr info, qint64 work, qint64 covered);

    Plan FPlan;
    Stop FStop;
    qint64 FSpent;
    qint64 FCovered = 0; // the counted scans' most for the blocks decoded so far
    double FShare; // of the budget beyond the fixed part, per unit covered
    qint64 FAllowed = 0; // what the decoder may spend with what it has covered
    void (*FStartPass)(j_decompress_ptr) = nullptr;
    boolean (*FDecodeMcu)(j_decompress_ptr, JBLOCKROW*) = nullptr;
    // The scan being decoded.
    JpegScanKind FScan;
    ScanKind FKind = ScanKind::Dc;
    qint64 FMostDecisions = 0; // per block
    unsigned FRestartInterval = 0;
    qint64 FMcus = 0;
    JBLOCK FScratch{};
};
