#include "FoldedTextSet.h"

#include <QHashFunctions>
#include <QString>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace {

bool IsLatin1(QStringView text)
{
    char16_t all = 0;
    for (const QChar c : text)
        all |= c.unicode();
    return all < 0x100;
}

// Latin-1, nearly every name, folds as Unicode folds it: capitals to small
// letters, and the micro sign to Greek mu. Folded text stays as it is.
constexpr std::array<char16_t, 0x100> MakeLatin1Folds()
{
    std::array<char16_t, 0x100> folds{};
    for (char16_t u = 0; u < 0x100; ++u)
        folds[u] = (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? char16_t(u + 0x20)
                   : u == 0xB5                                                        ? char16_t(0x3BC)
                                                                                      : u;
    return folds;
}

constexpr std::array<char16_t, 0x100> kLatin1Folds = MakeLatin1Folds();

char16_t FoldLatin1(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x100 ? kLatin1Folds[u] : u;
}

constexpr qsizetype kPiece = 2048;

// The folded text of a text, a piece at a time, never as a copy of the
// whole (a name of megabytes would cost that much more). Pieces of
// Latin-1 are given as they are, and those who read pieces fold them on
// the way (FoldLatin1), so nearly every text is never copied. Other text
// is folded as QString::toCaseFolded folds it, which goes character by
// character, so a piece never ends inside a surrogate pair. A text given
// as one piece is folded already, or Latin-1.
class FoldedPieces {
public:
    FoldedPieces(QStringView text, bool onePiece) : FText(text), FOnePiece(onePiece) { Load(); }
    FoldedPieces(const FoldedPieces&) = delete;
    FoldedPieces& operator=(const FoldedPieces&) = delete;

    bool AtEnd() const { return FPiece.isEmpty(); }
    QStringView Piece() const { return FPiece; }
    // Takes n characters of the piece; the next piece comes when it is used up.
    void Take(qsizetype n)
    {
        FPiece = FPiece.sliced(n);
        if (FPiece.isEmpty())
            Load();
    }

private:
    void Load()
    {
        while (FPiece.isEmpty() && FAt < FText.size()) {
            if (FOnePiece) {
                FPiece = FText.sliced(FAt);
                FAt = FText.size();
                return;
            }
            qsizetype n = std::min(kPiece, FText.size() - FAt);
            if (FAt + n < FText.size() && FText[FAt + n - 1].isHighSurrogate())
                --n;
            FPiece = FText.sliced(FAt, n);
            FAt += n;
            if (!IsLatin1(FPiece)) {
                FFoldedPiece = FPiece.toString().toCaseFolded();
                FPiece = FFoldedPiece;
            }
        }
    }

    QStringView FText;
    bool FOnePiece;
    qsizetype FAt = 0;
    QStringView FPiece;
    QString FFoldedPiece;
};

bool Equal(FoldedPieces& a, FoldedPieces& b)
{
    while (!a.AtEnd() && !b.AtEnd()) {
        const qsizetype n = std::min(a.Piece().size(), b.Piece().size());
        if (!std::equal(a.Piece().begin(), a.Piece().begin() + n, b.Piece().begin(),
                        [](QChar x, QChar y) { return FoldLatin1(x) == FoldLatin1(y); }))
            return false;
        a.Take(n);
        b.Take(n);
    }
    return a.AtEnd() && b.AtEnd();
}

} // namespace

// A text looked up or added, with its key: a short one (nearly every name)
// is one piece (folded unless it is Latin-1); a long one is folded a piece
// at a time whenever it is walked.
class FoldedTextSet::Probe {
public:
    explicit Probe(QStringView text) : FView(text)
    {
        if (text.size() > kPiece) {
            for (FoldedPieces pieces(text, false); !pieces.AtEnd(); pieces.Take(pieces.Piece().size()))
                Hash(pieces.Piece());
            Finish();
            return;
        }
        FOnePiece = true;
        // Latin-1 is hashed as it is, folded on the way; other text is
        // folded first.
        char16_t all = 0;
        for (const QChar c : text)
            all |= c.unicode();
        if (all >= 0x100) {
            FCopy = text.toString().toCaseFolded();
            FView = FCopy;
        }
        Hash(FView);
        Finish();
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    QStringView View() const { return FView; }
    bool OnePiece() const { return FOnePiece; }
    // The folded text's hash (seeded per process, so that no file can make
    // its names collide) and length.
    Key TextKey() const { return FKey; }

private:
    void Hash(QStringView folded)
    {
        for (const QChar c : folded) {
            FHash ^= FoldLatin1(c);
            FHash *= 0x100000001B3ULL;
        }
        FKey.Size += folded.size();
    }
    void Finish()
    {
        quint64 h = FHash ^ quint64(FKey.Size);
        h *= 0x100000001B3ULL;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        FKey.Hash = static_cast<quint32>(h);
    }

    QStringView FView;
    bool FOnePiece = false;
    QString FCopy;
    quint64 FHash = QHashSeed::globalSeed() ^ 0x9E3779B97F4A7C15ULL;
    Key FKey{0, 0};
};

bool FoldedTextSet::EntryEquals(const Entry& entry, const Probe& text) const
{
    if (entry.Start >= 0 && text.OnePiece())
        return std::equal(text.View().begin(), text.View().end(), FText.begin() + entry.Start,
                          FText.begin() + entry.Start + entry.Size,
                          [](QChar given, char16_t held) { return FoldLatin1(given) == held; });
    FoldedPieces given(text.View(), text.OnePiece());
    if (entry.Start >= 0) {
        FoldedPieces held(QStringView(FText.data() + entry.Start, entry.Size), true);
        return Equal(given, held);
    }
    const SharedPart& part = FShared[size_t(-1 - entry.Start)];
    FoldedPieces held(QStringView(part.Text).sliced(part.Start, part.Size), false);
    return Equal(given, held);
}

size_t FoldedTextSet::SlotOf(const Probe& text, Key key) const
{
    const size_t mask = FTable.size() - 1;
    for (size_t i = key.Hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = FTable[i];
        if (slot.Entry == 0)
            return i;
        if (slot.Hash != key.Hash)
            continue;
        const Entry& e = FEntries[slot.Entry - 1];
        if (e.Size == key.Size && EntryEquals(e, text))
            return i;
    }
}

bool FoldedTextSet::Insert(QStringView text)
{
    const qsizetype before = Size();
    Add(text);
    return Size() != before;
}

bool FoldedTextSet::Insert(const QString& text, qsizetype start, qsizetype size)
{
    const qsizetype before = Size();
    Add(text, start, size);
    return Size() != before;
}

qsizetype FoldedTextSet::Place(size_t slot, Key key, Entry entry)
{
    FEntries.push_back(entry);
    FTable[slot] = Slot{quint32(FEntries.size()), key.Hash};
    if (FEntries.size() * 2 > FTable.size())
        Rehash(FTable.size() * 2);
    return Size() - 1;
}

qsizetype FoldedTextSet::Find(const Probe& text, Key key, size_t& slot)
{
    if (FTable.empty())
        FTable.assign(64, Slot{0, 0});
    slot = SlotOf(text, key);
    if (FTable[slot].Entry != 0)
        return qsizetype(FTable[slot].Entry) - 1;
    if (FEntries.size() >= std::numeric_limits<quint32>::max() / 2)
        throw std::length_error("FoldedTextSet: too many texts");
    return -1;
}

qsizetype FoldedTextSet::Add(QStringView text)
{
    const Probe probe(text);
    const Key key = probe.TextKey();
    size_t slot = 0;
    if (const qsizetype held = Find(probe, key, slot); held >= 0)
        return held;
    const size_t start = FText.size();
    const auto append = [this](QStringView folded) {
        const size_t at = FText.size();
        FText.resize(at + size_t(folded.size()));
        std::transform(folded.begin(), folded.end(), FText.begin() + qsizetype(at), FoldLatin1);
    };
    if (probe.OnePiece())
        append(probe.View());
    else
        for (FoldedPieces pieces(probe.View(), false); !pieces.AtEnd(); pieces.Take(pieces.Piece().size()))
            append(pieces.Piece());
    return Place(slot, key, Entry{qsizetype(start), key.Size});
}

qsizetype FoldedTextSet::Add(const QString& text, qsizetype start, qsizetype size)
{
    const QStringView part = QStringView(text).sliced(start, size);
    if (size < kShareFrom)
        return Add(part);
    const Probe probe(part);
    const Key key = probe.TextKey();
    size_t slot = 0;
    if (const qsizetype held = Find(probe, key, slot); held >= 0)
        return held;
    FShared.push_back(SharedPart{text, start, size});
    return Place(slot, key, Entry{-qsizetype(FShared.size()), key.Size});
}

bool FoldedTextSet::Contains(QStringView text) const
{
    if (FTable.empty())
        return false;
    const Probe probe(text);
    return FTable[SlotOf(probe, probe.TextKey())].Entry != 0;
}

void FoldedTextSet::Rehash(size_t slotCount)
{
    std::vector<Slot, LargeAllocator<Slot>> table(slotCount, Slot{0, 0});
    const size_t mask = table.size() - 1;
    for (const Slot& old : FTable) {
        if (old.Entry == 0)
            continue;
        size_t i = old.Hash & mask;
        while (table[i].Entry != 0)
            i = (i + 1) & mask;
        table[i] = old;
    }
    FTable = std::move(table);
}

void FoldedTextSet::Reserve(qsizetype texts, qsizetype characters)
{
    FEntries.reserve(size_t(std::max<qsizetype>(texts, 0)));
    FText.reserve(size_t(std::max<qsizetype>(characters, 0)));
    size_t slotCount = std::max<size_t>(FTable.size(), 64);
    while (slotCount < 2 * size_t(std::max<qsizetype>(texts, 0)))
        slotCount *= 2;
    if (slotCount != FTable.size())
        Rehash(slotCount);
}

void FoldedTextSet::Clear()
{
    FText.clear();
    FEntries.clear();
    FShared.clear();
    FTable.clear();
}
