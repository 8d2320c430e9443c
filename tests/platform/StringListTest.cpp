#include "core/StringList.h"

#include "PeakMemory.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QStringList LinesOf(const TStringList& list)
{
    return list.Lines();
}

TEST(SortedStringList, OrdersIgnoringCaseAndDropsCaseDuplicates)
{
    TStringList list(true);
    list.Add(QStringLiteral("b/x"));
    list.Add(QStringLiteral("A/y"));
    list.Add(QStringLiteral("a/Z"));
    list.Add(QStringLiteral("B/X")); // equal to b/x ignoring case
    EXPECT_EQ(LinesOf(list), (QStringList{"A/y", "a/Z", "b/x"}));
}

TEST(SortedStringList, DuplicateKeepsTextAndTakesObjectOnlyThroughAddObject)
{
    TStringList list(true);
    list.AddObject(QStringLiteral("MAP1.JPG/lake=-1;1,1;5,5;"), 7);
    EXPECT_EQ(list.Add(QStringLiteral("map1.jpg/Lake=-1;1,1;5,5;")), 0);
    EXPECT_EQ(list.Objects(0), 7u);
    list.AddObject(QStringLiteral("map1.jpg/Lake=-1;1,1;5,5;"), 9);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], QStringLiteral("MAP1.JPG/lake=-1;1,1;5,5;"));
    EXPECT_EQ(list.Objects(0), 9u);
}

TEST(SortedStringList, BulkAddMatchesOneByOne)
{
    // Enough lines to take the bulk path, with case duplicates in both the
    // existing and the added lines.
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        lines << QStringLiteral("pic%1.jpg/Name%2=3;1,1;2,2;3,3;").arg(i % 7).arg(i % 40);
        if (i % 5 == 0)
            lines << QStringLiteral("PIC%1.JPG/NAME%2=3;1,1;2,2;3,3;").arg(i % 7).arg(i % 40);
    }
    TStringList oneByOne(true);
    TStringList bulk(true);
    oneByOne.Add(QStringLiteral("pic3.JPG/name3=3;1,1;2,2;3,3;"));
    bulk.Add(QStringLiteral("pic3.JPG/name3=3;1,1;2,2;3,3;"));
    for (const QString& line : lines)
        oneByOne.Add(line);
    bulk.AddStrings(lines);
    EXPECT_EQ(bulk.Lines(), oneByOne.Lines());
    for (int i = 1; i < bulk.Count(); ++i)
        EXPECT_LT(TStringList::Compare(bulk[i - 1], bulk[i]), 0);
}

TEST(SortedStringList, FindAndIndexOf)
{
    TStringList list(true);
    for (const char* s : {"delta", "alpha", "charlie", "bravo"})
        list.Add(QString::fromLatin1(s));
    int index = -1;
    EXPECT_TRUE(list.Find(QStringLiteral("CHARLIE"), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find(QStringLiteral("beta"), index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("Delta")), 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("echo")), -1);
}

TEST(StringList, UnsortedKeepsOrderAndDuplicates)
{
    TStringList list;
    list.Add(QStringLiteral("b"));
    list.Add(QStringLiteral("a"));
    list.Add(QStringLiteral("B"));
    list.Insert(0, QStringLiteral("z"), 5);
    EXPECT_EQ(list.Lines(), (QStringList{"z", "b", "a", "B"}));
    EXPECT_EQ(list.Objects(0), 5u);
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 2);
    list.Delete(1);
    EXPECT_EQ(list.Lines(), (QStringList{"z", "a", "B"}));
}

TEST(StringList, DeletingARunOfLines)
{
    TStringList list(true);
    int changes = 0;
    list.AddStrings(QStringList{"a", "b", "c", "d", "e"});
    list.SetObject(4, 7);
    list.OnChange = [&] { ++changes; };
    list.Delete(1, 3);
    EXPECT_EQ(list.Lines(), (QStringList{"a", "e"}));
    EXPECT_EQ(list.Objects(1), 7u);
    EXPECT_EQ(changes, 1);
    list.Delete(2, 0);
    EXPECT_EQ(changes, 1) << "nothing deleted, nothing changed";
    for (const auto& [index, count] : {std::pair{-1, 1}, {0, 3}, {3, 0}, {1, -1}})
        EXPECT_THROW(list.Delete(index, count), std::out_of_range) << index << ", " << count;
    EXPECT_EQ(list.Lines(), (QStringList{"a", "e"}));
}

TEST(StringList, AssignIntoSortedListAppliesTheDuplicateRule)
{
    TStringList source;
    source.AddObject(QStringLiteral("x/b"), 1);
    source.AddObject(QStringLiteral("x/a"), 2);
    source.AddObject(QStringLiteral("X/A"), 3);
    TStringList sorted(true);
    sorted.AssignFrom(source);
    ASSERT_EQ(sorted.Lines(), (QStringList{"x/a", "x/b"}));
    EXPECT_EQ(sorted.Objects(0), 3u); // the later duplicate's object lands in the kept line
    EXPECT_EQ(sorted.Objects(1), 1u);
}

TEST(StringList, ChangeNotificationsAreSuspendedAndResumedOnce)
{
    TStringList list(true);
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(changes, 1);
    try {
        TStringListUpdate update(list);
        list.Add(QStringLiteral("b"));
        list.Add(QStringLiteral("c"));
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(list.Updating());
    list.SetObject(0, 4); // slots are not a change of the text
    EXPECT_EQ(changes, 2);
}

} // namespace

namespace {

// The quick comparison of plain ASCII text (a table of the collation's
// weights) must order exactly like the collator, or sorted lists and their
// duplicate rule would disagree with themselves.
TEST(SortedStringList, AsciiWeightsAgreeWithTheCollatorForEveryPair)
{
    for (char16_t a = 0x20; a <= 0x7E; ++a)
        for (char16_t b = 0x20; b <= 0x7E; ++b) {
            const QString x{QChar(a)};
            const QString y{QChar(b)};
            ASSERT_EQ(TStringList::Compare(x, y), TStringList::CollatorCompare(x, y))
                << x.toStdString() << " vs " << y.toStdString();
        }
}

TEST(SortedStringList, AsciiShortcutAgreesWithTheCollator)
{
    std::mt19937 random(5);
    QString alphabet;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        alphabet += QChar(c);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(0, 12); // past the four characters compared at once
    for (int n = 0; n < 20000; ++n) {
        QString a, b;
        for (int i = length(random); i > 0; --i)
            a += alphabet[pick(random)];
        b = a.left(length(random));
        if (n % 3 == 0) { // the same letters in other cases: equal weights, different characters
            b = a;
            for (QChar& c : b)
                if (c.isLetter() && random() % 2)
                    c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        for (int i = length(random) / 2; i > 0; --i)
            b += alphabet[pick(random)];
        ASSERT_EQ(TStringList::Compare(a, b), TStringList::CollatorCompare(a, b))
            << a.toStdString() << " vs " << b.toStdString();
    }
    // Mixed texts fall back to the collator.
    EXPECT_EQ(TStringList::Compare(QStringLiteral("Côte"), QStringLiteral("COTE")),
              TStringList::CollatorCompare(QStringLiteral("Côte"), QStringLiteral("COTE")));
}

// Sorts the lines in bulk and one by one, expects the same list, and gives
// its count.
int ExpectBulkSortMatchesOneByOne(const QStringList& lines)
{
    TStringList oneByOne(true), bulk(true);
    for (const QString& line : lines)
        oneByOne.Add(line);
    bulk.AddStrings(lines);
    EXPECT_EQ(bulk.Lines(), oneByOne.Lines());
    return bulk.Count();
}

// The bulk sort carries the first characters' weights with each line and
// reads the rest of a line only where those agree: lines that agree, or
// end, around that length must come out as one-by-one insertion puts them.
TEST(SortedStringList, BulkSortMatchesOneByOneAroundTheCarriedPrefix)
{
    std::mt19937 random(11);
    const QString stem = QStringLiteral("map1.jpg/Place 0123456789abcdefghij");
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        QString line = stem.left(18 + int(random() % 12)); // ends on either side of 24 characters
        for (int extra = int(random() % 3); extra > 0; --extra)
            line += QChar(u"aB=;,9"[random() % 6]);
        if (random() % 4 == 0)
            line = line.toUpper(); // a case twin: equal, the first one stays
        lines << line;
    }
    ExpectBulkSortMatchesOneByOne(lines);
}

TEST(SortedStringList, BulkSortOfMixedTextsMatchesOneByOne)
{
    const QStringList lines{"b/É", "B/é", "a/x", "c/Ö", "A/X", "b/E", "c/o", "C/O", "ä/1", "a/1", "A/1"};
    QStringList many;
    for (int i = 0; i < 5; ++i)
        many += lines;
    ExpectBulkSortMatchesOneByOne(many);
}

// A line of megabytes that is not plain ASCII (a hostile file's) is
// collated where it is: no collation key is made of it, nor the copy a key
// is made from, which would cost several times the line. Long lines of
// other text still sort among keyed and ASCII lines, and fall together
// with their case twins, as one-by-one insertion puts them.
TEST(SortedStringList, ALongLineOfOtherTextIsSortedWithoutAKey)
{
    const QString e(5000, QChar(0xC9)); // É
    const QStringList lines{"p/" + e + "b", "p/" + e.toLower() + "A", "p/É", "p/e", "P/" + QString(5000, u'e') + "\t",
                            "p/zz", "P/" + e.toLower() + "B", "a/" + e, "p/" + e, "p/" + QString(4000, QChar(0xC9))};
    QStringList many; // enough to be sorted in bulk
    for (int i = 0; i < 4; ++i)
        many += lines;
    EXPECT_EQ(ExpectBulkSortMatchesOneByOne(many), 9);

    if (!PeakMemory::Available())
        return;
    // Among enough lines to be sorted in bulk.
    QStringList file{"Land.bmp/" + QString(1 << 21, QChar(0xC9)) + "=-1;1,1;5,5;"};
    for (int i = 0; i < 40; ++i)
        file << QStringLiteral("Land.bmp/Place %1=-1;1,1;5,5;").arg(i);
    TStringList sorted(true);
    const PeakMemory peak;
    sorted.AddStrings(file);
    EXPECT_LE(peak.Peak(), size_t(1) << 16);
    EXPECT_EQ(sorted.Count(), 41);
}

} // namespace
