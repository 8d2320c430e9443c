#include "core/FoldedTextSet.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Texts are one when they are equal ignoring letter case, as
// QString::toCaseFolded compares them, ASCII or not.
TEST(FoldedTextSet, TextsEqualIgnoringCaseAreOne)
{
    FoldedTextSet set;
    const QStringList texts{"France", "FRANCE", "france", QStringLiteral("Åland"), QStringLiteral("åLAND"),
                            "Place 1", "place 1", "", "Σ", "σ", "Côte", QStringLiteral("CÔTE")};
    const std::vector<qsizetype> numbers{0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5};
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(set.Add(texts[i]), numbers[size_t(i)]) << texts[i].toStdString();
    EXPECT_EQ(set.Size(), 6);
    for (const QString& text : texts) {
        EXPECT_TRUE(set.Contains(text)) << text.toStdString();
        EXPECT_TRUE(set.Contains(text.toUpper())) << text.toStdString();
        EXPECT_EQ(set.Contains(text + u'x'), false) << text.toStdString();
    }
    EXPECT_FALSE(set.Insert(u"FrAnCe"));
    EXPECT_TRUE(set.Insert(u"Spain"));
    EXPECT_FALSE(set.Contains(u"Franc"));
    set.Clear();
    EXPECT_EQ(set.Size(), 0);
    EXPECT_FALSE(set.Contains(u"France"));
}

TEST(FoldedTextSet, ManyTextsStayFoundAsTheTableGrows)
{
    FoldedTextSet set;
    set.Reserve(10, 100);
    for (int i = 0; i < 50000; ++i)
        ASSERT_EQ(set.Add(QStringLiteral("Name %1").arg(i)), i);
    for (int i = 0; i < 50000; ++i) {
        ASSERT_TRUE(set.Contains(QStringLiteral("NAME %1").arg(i)));
        ASSERT_EQ(set.Add(QStringLiteral("name %1").arg(i)), i);
    }
    EXPECT_FALSE(set.Contains(u"Name 50000"));
    EXPECT_EQ(set.Size(), 50000);
}

// A long part of a text is held by sharing that text, not as a folded copy:
// it is found exactly as a copy is, ignoring case, whatever its characters
// (folded a piece at a time, a surrogate pair across a piece's end
// included), and stays as it was when the text it came from changes.
TEST(FoldedTextSet, ALongPartOfATextIsHeldByThatTextAndComparedExactly)
{
    const qsizetype n = FoldedTextSet::kShareFrom * 3 + 5;
    const QString deseret = QString::fromUtf8("\xF0\x90\x90\x80"); // U+10400, folds to U+10428
    const QStringList names{QString(n, u'N'), QString(n, QChar(0xC5)) + "x", // Å
                            QString(2047, u'a') + deseret + QString(n, u'B'),
                            QString(n, u'k') + QStringLiteral("Köln") + deseret};
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        FoldedTextSet set;
        QString line = "p.bmp/" + name + "=-1;1,1;5,5;";
        EXPECT_TRUE(set.Insert(line, 6, name.size()));
        EXPECT_FALSE(set.Insert(line, 6, name.size()));
        EXPECT_TRUE(set.Contains(name));
        EXPECT_TRUE(set.Contains(name.toUpper()));
        EXPECT_TRUE(set.Contains(name.toLower()));
        EXPECT_FALSE(set.Contains(name.chopped(1)));
        EXPECT_FALSE(set.Contains(name + u'x'));
        EXPECT_FALSE(set.Contains(QString(name).replace(3000, 1, u'?')));
        EXPECT_FALSE(set.Contains(QString(name).replace(name.size() - 1, 1, u'?')));
        EXPECT_FALSE(set.Contains(QStringView(line).sliced(5, name.size())));
        // A copy of the same text, and another part of another line, are
        // the same text.
        EXPECT_EQ(set.Add(name.toUpper()), 0);
        const QString other = "q/" + name.toLower() + "=";
        EXPECT_EQ(set.Add(other, 2, name.size()), 0);
        // The text it came from changes (a file replaced, a rule applied):
        // the set still holds the name as it was given.
        line.replace(6, 1, u'?');
        EXPECT_TRUE(set.Contains(name));
        EXPECT_FALSE(set.Contains(QStringView(line).sliced(6, name.size())));
        EXPECT_EQ(set.Size(), 1);
    }
    // A text held as a copy and then given as a long part is the same text;
    // short parts are copied, as are texts given as views.
    FoldedTextSet set;
    EXPECT_TRUE(set.Insert(QString(n, u'z')));
    const QString line = "p/" + QString(n, u'Z') + "=";
    EXPECT_FALSE(set.Insert(line, 2, n));
    EXPECT_TRUE(set.Insert(line, 0, 1));
    EXPECT_TRUE(set.Contains(u"P"));
    EXPECT_EQ(set.Size(), 2);
}

// Latin-1 is folded character by character on the way: every pair of its
// characters is one text exactly when QString::toCaseFolded makes them one,
// in short texts and in long parts alike, and each is the text of its
// folded form (the micro sign is Greek mu).
TEST(FoldedTextSet, LatinOneFoldsAsQtFoldsIt)
{
    const qsizetype n = FoldedTextSet::kShareFrom + 1;
    for (char16_t a = 0; a < 0x100; ++a) {
        FoldedTextSet shortTexts;
        FoldedTextSet longParts;
        shortTexts.Insert(QString(QChar(a)));
        const QString longText(n, QChar(a));
        longParts.Insert(longText, 0, n);
        for (char16_t b = 0; b < 0x100; ++b) {
            const bool same = QString(QChar(a)).toCaseFolded() == QString(QChar(b)).toCaseFolded();
            ASSERT_EQ(shortTexts.Contains(QString(QChar(b))), same) << int(a) << ' ' << int(b);
            if (b % 16 == a % 16) { // a sample of the long ones
                ASSERT_EQ(longParts.Contains(QString(n, QChar(b))), same) << int(a) << ' ' << int(b);
            }
        }
        ASSERT_TRUE(shortTexts.Contains(QString(QChar(a)).toCaseFolded())) << int(a);
        ASSERT_TRUE(longParts.Contains(longText.toCaseFolded())) << int(a);
    }
}

} // namespace
