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

} // namespace
