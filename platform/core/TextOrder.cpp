#include "TextOrder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// Opened on first need only: loading the collation data is a cost that
// plain ASCII text never has to pay.
const QCollator& Collator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::English, QLocale::UnitedStates)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Printable ASCII as the collation orders it, lowest first; a capital
// letter weighs as its small one. For such text the collation reduces to
// comparing one weight per character (no accents, contractions or
// ignorable characters among them).
constexpr std::string_view AsciiOrder = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char16_t FirstAscii = 0x20;
constexpr char16_t LastAscii = 0x7E;

constexpr std::array<quint8, LastAscii - FirstAscii + 1> MakeWeights()
{
    std::array<quint8, LastAscii - FirstAscii + 1> weights{};
    for (std::size_t i = 0; i < AsciiOrder.size(); ++i) {
        const char c = AsciiOrder[i];
        weights[c - FirstAscii] = static_cast<quint8>(i + 1);
        if (c >= 'a' && c <= 'z')
            weights[c - 'a' + 'A' - FirstAscii] = static_cast<quint8>(i + 1);
    }
    return weights;
}

constexpr auto Weights = MakeWeights();
static_assert(std::find(Weights.begin(), Weights.end(), 0) == Weights.end(), "a printable character has no weight");

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= FirstAscii && c.unicode() <= LastAscii; });
}

// Both texts printable ASCII. Equal characters weigh alike, so weights are
// looked up only where the characters differ; equal stretches are skipped
// four characters at a time.
int CompareAscii(QStringView a, QStringView b)
{
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n) {
        for (; i + 4 <= n; i += 4) {
            quint64 wordA;
            quint64 wordB;
            std::memcpy(&wordA, pa + i, sizeof wordA);
            std::memcpy(&wordB, pb + i, sizeof wordB);
            if (wordA != wordB)
                break;
        }
        for (; i < n && pa[i] == pb[i]; ++i) {
        }
        if (i == n)
            break;
        const int wa = Weights[pa[i] - FirstAscii];
        const int wb = Weights[pb[i] - FirstAscii];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++i;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One text of a bulk sort. The weights of an ASCII text's first characters
// travel with it, eight to a word (a zero past its end), so most
// comparisons never reach the text itself: memory far apart, which a sort
// of 100,000 lines would otherwise wait for at nearly every step.
constexpr int PrefixWords = 3;
constexpr int PrefixChars = 8 * PrefixWords;

struct Entry {
    const char16_t* Data;
    qint32 Size;
    qint32 Position;
    std::array<quint64, PrefixWords> Prefix;
    QStringView Text() const { return QStringView(Data, Size); }
};
using Entries = std::vector<Entry, LargeAllocator<Entry>>;

std::array<quint64, PrefixWords> PrefixOf(QStringView ascii)
{
    std::array<quint64, PrefixWords> prefix{};
    for (int i = 0; i < PrefixChars; ++i) {
        const quint64 weight = i < ascii.size() ? Weights[ascii[i].unicode() - FirstAscii] : 0;
        prefix[i / 8] = (prefix[i / 8] << 8) | weight;
    }
    return prefix;
}

// CompareAscii of the two entries' texts.
int CompareAsciiEntries(const Entry& a, const Entry& b)
{
    for (int i = 0; i < PrefixWords; ++i)
        if (a.Prefix[i] != b.Prefix[i])
            return a.Prefix[i] < b.Prefix[i] ? -1 : 1;
    // The same weights as far as the prefix reaches: a text that ends
    // within it ends at the same place as the other.
    if (a.Size < PrefixChars || b.Size < PrefixChars)
        return 0;
    return CompareAscii(a.Text().sliced(PrefixChars), b.Text().sliced(PrefixChars));
}

// A stable merge sort. std::stable_sort would take its buffer from
// ordinary fresh memory.
template <class Less>
void MergeSort(Entries& entries, const Less& less)
{
    const std::size_t n = entries.size();
    constexpr std::size_t Run = 16; // sorted by insertion first
    for (std::size_t begin = 0; begin < n; begin += Run) {
        const std::size_t end = std::min(begin + Run, n);
        for (std::size_t i = begin + 1; i < end; ++i) {
            const Entry moving = entries[i];
            std::size_t j = i;
            for (; j > begin && less(moving, entries[j - 1]); --j)
                entries[j] = entries[j - 1];
            entries[j] = moving;
        }
    }
    if (n <= Run)
        return;
    Entries buffer(n);
    Entry* from = entries.data();
    Entry* to = buffer.data();
    for (std::size_t width = Run; width < n; width *= 2) {
        for (std::size_t begin = 0; begin < n; begin += 2 * width) {
            const std::size_t middle = std::min(begin + width, n);
            const std::size_t end = std::min(begin + 2 * width, n);
            std::merge(from + begin, from + middle, from + middle, from + end, to + begin, less);
        }
        std::swap(from, to);
    }
    if (from != entries.data())
        std::copy(from, from + n, entries.data());
}

} // namespace

int CollateText(QStringView a, QStringView b)
{
    return Sign(Collator().compare(a, b));
}

int CompareText(QStringView a, QStringView b)
{
    if (IsAscii(a) && IsAscii(b))
        return CompareAscii(a, b);
    return CollateText(a, b);
}

TextRuns SortedRuns(qsizetype count, const std::function<QStringView(qsizetype)>& textAt)
{
    if (count > std::numeric_limits<qint32>::max())
        throw std::length_error("SortedRuns: too many texts");
    Entries entries;
    entries.reserve(static_cast<std::size_t>(count));
    // Texts other than printable ASCII get a collation key, made once; a
    // long one (a hostile file's line of megabytes) is collated where it is
    // instead, since its key and the copy it is made from would cost
    // several times the text.
    constexpr qint32 kAscii = -1;
    constexpr qint32 kCollated = -2;
    constexpr qsizetype kLongestKeyed = 4096;
    std::vector<QCollatorSortKey> keys;
    std::vector<qint32> keyOf; // by position; empty while every text is ASCII
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView text = textAt(i);
        if (text.size() > std::numeric_limits<qint32>::max())
            throw std::length_error("SortedRuns: text too long");
        const bool ascii = IsAscii(text);
        entries.push_back(Entry{text.utf16(), static_cast<qint32>(text.size()), static_cast<qint32>(i),
                                ascii ? PrefixOf(text) : std::array<quint64, PrefixWords>{}});
        if (!ascii) {
            if (keyOf.empty())
                keyOf.assign(static_cast<std::size_t>(count), kAscii);
            if (text.size() > kLongestKeyed) {
                keyOf[static_cast<std::size_t>(i)] = kCollated;
                continue;
            }
            keyOf[static_cast<std::size_t>(i)] = static_cast<qint32>(keys.size());
            keys.push_back(Collator().sortKey(text.toString()));
        }
    }
    const auto keyIndex = [&keyOf](const Entry& e) { return keyOf.empty() ? kAscii : keyOf[static_cast<std::size_t>(e.Position)]; };
    const auto compare = [&](const Entry& a, const Entry& b) {
        const qint32 ka = keyIndex(a);
        const qint32 kb = keyIndex(b);
        if (ka == kAscii && kb == kAscii)
            return CompareAsciiEntries(a, b);
        if (ka >= 0 && kb >= 0)
            return Sign(keys[static_cast<std::size_t>(ka)].compare(keys[static_cast<std::size_t>(kb)]));
        return CollateText(a.Text(), b.Text());
    };
    MergeSort(entries, [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });

    TextRuns runs;
    runs.reserve(entries.size());
    std::size_t first = 0; // of the current run
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && compare(entries[first], entries[i]) == 0) {
            runs.back().Last = entries[i].Position;
        } else {
            first = i;
            runs.push_back(TextRun{entries[i].Position, entries[i].Position});
        }
    }
    return runs;
}
