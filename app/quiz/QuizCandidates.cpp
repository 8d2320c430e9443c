#include "quiz/QuizCandidates.h"

#include "HotspotLines.h"
#include "core/CaselessText.h"
#include "core/FoldedTextSet.h"
#include "quiz/uOvalButtonsPanelDraw.h"

#include <algorithm>
#include <climits>

TQuizCandidates::TQuizCandidates(const QStringList& names)
{
    if (names.isEmpty())
        return;
    FSources.push_back({std::make_shared<const QStringList>(names), false});
    FHeld.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        FHeld.push_back({0, quint32(i), 1});
    FCount = names.size();
}

void TQuizCandidates::AppendNamesOf(std::shared_ptr<const DistinctLines> reading)
{
    if (!reading || reading->Lines.isEmpty())
        return;
    const quint32 source = quint32(FSources.size());
    const QStringList& lines = reading->Lines;
    // The lines stay where the reading holds them.
    FSources.push_back({std::shared_ptr<const QStringList>(reading, &lines), true});
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!TargetNameSpan(lines[i]))
            continue;
        const quint32 count = reading->Counts.at(size_t(i));
        FHeld.push_back({source, quint32(i), count});
        FCount += count;
    }
}

void TQuizCandidates::AppendNamesOfFile(const QString& fileName, qint64 maxBytes)
{
    // Only the names are decoded: a line is never made text for them.
    QStringList names;
    std::vector<quint32> counts;
    VisitDistinctFileLines(fileName, maxBytes, [&](QByteArrayView line, quint32 count, TextEncoding encoding) {
        if (const std::optional<QByteArrayView> name = TargetNameBytes(line)) {
            names.push_back(DecodeTextLine(*name, encoding));
            counts.push_back(count);
        }
    });
    if (names.isEmpty())
        return;
    const quint32 source = quint32(FSources.size());
    FSources.push_back({std::make_shared<const QStringList>(std::move(names)), false});
    FHeld.reserve(FHeld.size() + counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        FHeld.push_back({source, quint32(i), counts[i]});
        FCount += counts[i];
    }
}

const QString& TQuizCandidates::TextOf(const Held& held) const
{
    return (*FSources[held.Source].Texts)[held.Text];
}

QStringView TQuizCandidates::NameOf(const Held& held, qsizetype& start) const
{
    const QString& text = TextOf(held);
    start = 0;
    if (!FSources[held.Source].Lines)
        return text;
    const std::optional<TTextSpan> span = TargetNameSpan(text);
    start = span ? span->Start : 0;
    return QStringView(text).sliced(start, span ? span->Size : 0);
}

QString TQuizCandidates::NameText(const Held& held) const
{
    qsizetype start = 0;
    const QStringView name = NameOf(held, start);
    const QString& text = TextOf(held);
    // A name that is its whole text is that very text, shared.
    return name.size() == text.size() ? text : name.toString();
}

void TQuizCandidates::Exclude(const QStringList& excluded)
{
    // Each entry takes a line of the first name still held that equals it,
    // so a name entered k times takes its first k lines: counted per name
    // in one pass, not searched for once per entry.
    CaselessNumbering names;
    names.Reserve(excluded.size());
    std::vector<qsizetype> left;
    for (const QString& name : excluded) {
        const qsizetype number = names.Add(name);
        if (number == qsizetype(left.size()))
            left.push_back(0);
        ++left[size_t(number)];
    }
    if (names.Size() == 0)
        return;
    for (Held& held : FHeld) {
        qsizetype start = 0;
        const qsizetype number = names.Find(NameOf(held, start));
        if (number < 0 || left[size_t(number)] == 0)
            continue;
        const qsizetype taken = std::min<qsizetype>(left[size_t(number)], held.Lines);
        left[size_t(number)] -= taken;
        held.Lines -= quint32(taken);
        FCount -= taken;
    }
    std::erase_if(FHeld, [](const Held& held) { return held.Lines == 0; });
}

QStringList TQuizCandidates::Names() const
{
    QStringList names;
    names.reserve(FCount);
    for (const Held& held : FHeld) {
        const QString name = NameText(held);
        for (quint32 i = 0; i < held.Lines; ++i)
            names.push_back(name);
    }
    return names;
}

QStringList TQuizCandidates::Draw(int n, const TRandomIndex& random) const
{
    // Each name's value as a number, equal ignoring case: a long name is
    // compared where its line holds it, not copied.
    FoldedTextSet values;
    std::vector<qint32> keys;
    keys.reserve(FHeld.size());
    for (const Held& held : FHeld) {
        qsizetype start = 0;
        const qsizetype size = NameOf(held, start).size();
        keys.push_back(qint32(values.Add(TextOf(held), start, size)));
    }
    if (values.Size() < n)
        throw ENoValues(QStringLiteral("No values to generate test"));

    // Picking among the candidates whose value is not drawn yet is the same
    // as picking among all and picking again on a value already drawn, but
    // it always ends. A name held for several lines spans that many places.
    std::vector<qint32> open(FHeld.size());
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = qint32(i);
    qsizetype left = FCount;
    QStringList drawn;
    for (int k = 0; k < n; ++k) {
        const int count = int(std::min<qsizetype>(left, INT_MAX));
        const qsizetype pick = std::clamp(random(count), 0, count - 1);
        qsizetype before = 0;
        size_t at = 0;
        while (at + 1 < open.size() && before + FHeld[size_t(open[at])].Lines <= pick)
            before += FHeld[size_t(open[at++])].Lines;
        const Held& held = FHeld[size_t(open[at])];
        drawn.push_back(NameText(held));
        const qint32 key = keys[size_t(open[at])];
        std::erase_if(open, [&](qint32 i) {
            if (keys[size_t(i)] != key)
                return false;
            left -= FHeld[size_t(i)].Lines;
            return true;
        });
    }
    return drawn;
}
