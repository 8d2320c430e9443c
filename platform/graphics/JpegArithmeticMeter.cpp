#include "graphics/JpegArithmeticMeter.h"

#include "graphics/JpegDecisions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

#include <jpegint.h> // struct jpeg_entropy_decoder

static_assert(std::is_same_v<JCOEF, qint16>, "JpegDecisions reads 16-bit coefficients");

JpegArithmeticMeter::JpegArithmeticMeter(const Plan& plan, qint64 frameWork, Stop stop)
    : FPlan(plan), FStop(stop), FSpent(frameWork),
      FShare(plan.MostCounted > 0 ? double(std::max<qint64>(plan.Budget - plan.Fixed, 0)) / double(plan.MostCounted)
                                  : std::numeric_limits<double>::infinity())
{
}

void JpegArithmeticMeter::Attach(j_decompress_ptr info)
{
    info->client_data = this;
    FStartPass = info->entropy->start_pass;
    info->entropy->start_pass = StartPass;
    BeginScan(info); // libjpeg started the first scan before its first progress call
}

JpegArithmeticMeter& JpegArithmeticMeter::Of(j_decompress_ptr info)
{
    return *static_cast<JpegArithmeticMeter*>(info->client_data);
}

void JpegArithmeticMeter::StartPass(j_decompress_ptr info)
{
    JpegArithmeticMeter& meter = Of(info);
    meter.FStartPass(info);
    meter.BeginScan(info);
}

boolean JpegArithmeticMeter::DecodeMcu(j_decompress_ptr info, JBLOCKROW* blocks)
{
    return Of(info).Decode(info, blocks);
}

// The entropy decoder's start_pass has chosen its decode_mcu for the scan:
// ours goes before it, and the scan's fixed part is charged.
void JpegArithmeticMeter::BeginScan(j_decompress_ptr info)
{
    FDecodeMcu = info->entropy->decode_mcu;
    info->entropy->decode_mcu = DecodeMcu;
    FScan = {bool(info->progressive_mode), true, info->Ss, info->Se, info->Ah};
    if (!FScan.Progressive)
        FKind = ScanKind::Sequential;
    else if (FScan.Ss == 0)
        FKind = ScanKind::Dc;
    else
        FKind = FScan.Ah == 0 ? ScanKind::First : ScanKind::Refinement;
    FMostDecisions = (JpegScanBlockWork(FScan) - JpegScanFixedBlockWork(FScan)) / JpegDecisionWork;
    FRestartInterval = info->restart_interval;
    FMcus = 0;
    qint64 blocks = 0;
    for (int i = 0; i < info->comps_in_scan; ++i)
        blocks += qint64(info->cur_comp_info[i]->width_in_blocks) * info->cur_comp_info[i]->height_in_blocks;
    Spend(info, blocks * JpegScanFixedBlockWork(FScan), 0);
}

namespace {

bool IsRestartMarker(int code)
{
    return code >= 0xD0 && code <= 0xD7;
}

// The bytes of the restart marker next in the source (fill bytes and its
// code), or 0 when another byte comes first.
qint64 RestartMarkerAhead(j_decompress_ptr info)
{
    const JOCTET* at = info->src->next_input_byte;
    const size_t left = info->src->bytes_in_buffer;
    size_t fill = 0;
    while (fill < left && at[fill] == 0xFF)
        ++fill;
    return fill > 0 && fill < left && IsRestartMarker(at[fill]) ? qint64(fill) + 1 : 0;
}

// Of the bytes the decoder consumes, restart markers are passed over by
// the marker reader, not decoded bit by bit: the restart pays for them.
// The decoder meets the marker while it decodes the interval's last blocks,
// or the restart reads it. The source before a block:
struct SourceMark {
    const JOCTET* Next = nullptr;
    qint64 Unread = 0;
    qint64 RestartAhead = 0; // bytes of the marker a restart is about to read
};

SourceMark MarkSource(j_decompress_ptr info, bool restart)
{
    const qint64 ahead = restart && info->unread_marker == 0 ? RestartMarkerAhead(info) : 0;
    return {info->src->next_input_byte, qint64(info->src->bytes_in_buffer), ahead};
}

qint64 DecodedBytesSince(j_decompress_ptr info, const SourceMark& mark)
{
    const qint64 consumed = mark.Unread - qint64(info->src->bytes_in_buffer);
    // The source hands out a fake end marker from a buffer of its own when
    // the data runs out: then the count says nothing.
    const JOCTET* next = info->src->next_input_byte;
    if (consumed <= 0 || reinterpret_cast<quintptr>(next) != reinterpret_cast<quintptr>(mark.Next) + quint64(consumed))
        return std::max<qint64>(consumed, 0);
    qint64 markers = mark.RestartAhead;
    if (consumed - markers >= 2 && IsRestartMarker(info->unread_marker) && next[-1] == info->unread_marker && next[-2] == 0xFF)
        markers += 2; // met while decoding
    return std::max<qint64>(consumed - markers, 0);
}

} // namespace

boolean JpegArithmeticMeter::Decode(j_decompress_ptr info, JBLOCKROW* blocks)
{
    const bool restart = FRestartInterval != 0 && FMcus > 0 && FMcus % FRestartInterval == 0;
    if (restart)
        Spend(info, JpegRestartWork, 0);
    ++FMcus;
    const long warnings = info->err->num_warnings;
    const SourceMark mark = MarkSource(info, restart);
    qint64 decisions = 0;
    boolean result = TRUE;
    switch (FKind) {
    case ScanKind::Dc: // its decisions are charged at their most
        result = FDecodeMcu(info, blocks);
        break;
    case ScanKind::First:
        result = DecodeFirst(info, blocks, decisions);
        break;
    case ScanKind::Refinement:
        result = FDecodeMcu(info, blocks);
        decisions = JpegRefinementDecisions(blocks[0][0], FScan.Ss, FScan.Se); // one block per MCU
        break;
    case ScanKind::Sequential:
        result = FDecodeMcu(info, blocks);
        for (int i = 0; i < info->blocks_in_MCU; ++i)
            decisions += JpegFirstScanDecisions(blocks[i][0], 1, 63);
        break;
    }
    const qint64 most = FMostDecisions * info->blocks_in_MCU;
    // A block given up as corrupt (a warning) may have decided more than it
    // shows: charged at its most.
    if (info->err->num_warnings != warnings)
        decisions = most;
    const qint64 read = DecodedBytesSince(info, mark) * JpegReadByteWork;
    Spend(info, std::min(decisions, most) * JpegDecisionWork + read, most * JpegDecisionWork + read);
    return result;
}

boolean JpegArithmeticMeter::DecodeFirst(j_decompress_ptr info, JBLOCKROW* blocks, qint64& decisions)
{
    // An AC scan has one block per MCU, and writes only the coefficients it
    // decodes, all of them nonzero. The scratch block is clear between calls.
    JBLOCKROW scratch = &FScratch;
    const int shift = info->Al;
    info->Al = 0;
    const boolean result = FDecodeMcu(info, &scratch);
    info->Al = shift;
    decisions = JpegFirstScanDecisions(FScratch, FScan.Ss, FScan.Se);
    JCOEF* target = blocks[0][0];
    for (quint64 rest = JpegNonzeroCoefficients(FScratch); rest != 0; rest &= rest - 1) {
        const int at = std::countr_zero(rest);
        target[at] = JCOEF(unsigned(FScratch[at]) << shift);
        FScratch[at] = 0;
    }
    return result;
}

void JpegArithmeticMeter::Spend(j_decompress_ptr info, qint64 work, qint64 covered)
{
    FSpent += work;
    FCovered += covered;
    if (FSpent <= FAllowed)
        return;
    // Beyond the fixed part and a lead, the counted scans may spend the rest
    // of the budget as they cover their share of its worst case. What was
    // allowed stays allowed, so the sum is made again only when reached.
    FAllowed = qint64(std::min(double(FPlan.Budget), double(FPlan.Fixed) + double(JpegFreeWork) + FShare * double(FCovered)));
    if (FSpent > FAllowed)
        FStop(reinterpret_cast<j_common_ptr>(info));
}
