/*
 * Implements the case-blind hash and an open-addressing numbering table. CaselessHash folds each
 * UTF-16 unit the way the comparison does. CaselessNumbering keeps the views in FTexts in arrival
 * order, plus a power-of-two array of slots holding the number plus one and the 32-bit hash,
 * probed linearly. Add grows the array before probing; Find only probes.
 */
#include "CaselessText.h"

#include <QChar>
#include <bit>
#include <stdexcept>

std::size_t CaselessHash::operator()(QStringView text) const noexcept
{
    // FNV-1a over the folded values compare() sees at each place.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    char32_t last = 0;
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        char32_t folded;
        // ASCII is folded inline: only A to Z change, by 0x20.
        if (c < 0x80) {
            folded = c >= u'A' && c <= u'Z' ? c + 0x20 : c;
        } else {
            char32_t code = c;
            // A low surrogate that follows a high one is folded as the whole code point, as the
            // comparison treats the pair.
            if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
                code = QChar::surrogateToUcs4(char16_t(last), c);
            folded = QChar::toCaseFolded(code);
        }
        last = c;
        hash = (hash ^ folded) * 0x100000001b3ULL;
    }
    // Mixes high bits into the low ones, since slots are chosen by the low bits of the hash.
    return std::size_t(hash ^ (hash >> 29));
}

void CaselessNumbering::Reserve(qsizetype texts)
{
    FTexts.reserve(std::size_t(texts));
    // Twice the texts plus two, rounded up to a power of two: 100 texts give bit_ceil(202) = 256
    // slots, at most half used.
    const std::size_t wanted = std::bit_ceil(std::size_t(texts) * 2 + 2);
    if (wanted > FTable.size())
        Rehash(wanted);
}

std::size_t CaselessNumbering::SlotOf(QStringView text, quint32 hash) const
{
    const std::size_t mask = FTable.size() - 1;
    // The probe wraps with the mask and ends because a free slot always exists. The stored hash is
    // compared first, which skips most text comparisons.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& at = FTable[slot];
        if (at.Number == 0 || (at.Hash == hash && CaselessEqual()(FTexts[at.Number - 1], text)))
            return slot;
    }
}

void CaselessNumbering::Rehash(std::size_t slotCount)
{
    // Swaps in a fresh all-free table, then reinserts each entry with its saved hash, so no text
    // is hashed again.
    std::vector<Slot> old(slotCount, Slot{0, 0});
    old.swap(FTable);
    const std::size_t mask = FTable.size() - 1;
    for (const Slot& entry : old) {
        if (entry.Number == 0)
            continue;
        std::size_t slot = entry.Hash & mask;
        while (FTable[slot].Number != 0)
            slot = (slot + 1) & mask;
        FTable[slot] = entry;
    }
}

qsizetype CaselessNumbering::Add(QStringView text)
{
    // Grows before probing so that the slot found stays valid; the first growth gives 16 slots.
    if ((FTexts.size() + 1) * 2 > FTable.size())
        Rehash(std::max<std::size_t>(16, FTable.size() * 2));
    const auto hash = quint32(CaselessHash()(text));
    const std::size_t slot = SlotOf(text, hash);
    if (FTable[slot].Number != 0)
        return qsizetype(FTable[slot].Number) - 1;
    // Numbers are kept plus one in 32 bits, so the count must stay below 0xFFFFFFFF.
    if (FTexts.size() >= 0xFFFFFFFEu)
        throw std::length_error("too many texts");
    FTexts.push_back(text);
    FTable[slot] = Slot{quint32(FTexts.size()), hash};
    return qsizetype(FTexts.size()) - 1;
}

qsizetype CaselessNumbering::Find(QStringView text) const
{
    if (FTable.empty())
        return -1;
    const std::size_t slot = SlotOf(text, quint32(CaselessHash()(text)));
    // A free slot holds 0, which gives -1.
    return qsizetype(FTable[slot].Number) - 1;
}
