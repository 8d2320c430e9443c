#include "QtPrinters.h"
#include "core/CaselessText.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Names that QString::compare (Qt::CaseInsensitive) holds equal or apart in
// ways a plain lower-casing of ASCII would not: the Kelvin sign is a k, the
// final sigma is a sigma, the sharp s and the dotted capital I fold to more
// than one letter, letters beyond the first plane (Deseret) fold through
// their surrogate pairs, and lone surrogates are themselves.
QStringList Names()
{
    return {QString(),
            QStringLiteral("peru"),
            QStringLiteral("PERU"),
            QStringLiteral("Peru "),
            QStringLiteral("k"),
            QStringLiteral("K"),
            QString(QChar(0x212A)),
            QStringLiteral("ss"),
            QString(QChar(0x00DF)),
            QString(QChar(0x1E9E)),
            QStringLiteral("\u03C3\u03C2"),
            QStringLiteral("\u03A3\u03A3"),
            QStringLiteral("i"),
            QString(QChar(0x0130)),
            QString(QChar(0x0131)),
            QString::fromUcs4(U"\U00010400"),
            QString::fromUcs4(U"\U00010428"),
            QString(QChar(0xD801)),
            QString(QChar(0xDC00)),
            QString(QChar(0xDC00)) + QChar(0xD801),
            QStringLiteral("\u00C9cosse"),
            QStringLiteral("\u00E9COSSE"),
            QStringLiteral("E\u0301cosse")};
}

TEST(CaselessText, TextsThatCompareEqualHashAlike)
{
    const QStringList names = Names();
    for (const QString& a : names)
        for (const QString& b : names) {
            if (a.compare(b, Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(CaselessHash()(a), CaselessHash()(b)) << a.toStdString() << " / " << b.toStdString();
            }
        }
    // Among them pairs that folding ASCII alone would hold apart.
    const QString kelvin(QChar(0x212A));
    EXPECT_EQ(kelvin.compare(QStringLiteral("k"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(QString::fromUcs4(U"\U00010400").compare(QString::fromUcs4(U"\U00010428"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(QStringLiteral("\u03C3\u03C2").compare(QStringLiteral("\u03A3\u03A3"), Qt::CaseInsensitive), 0);
}

// A set, and a numbering (without room reserved, so that it grows), find a
// name exactly when a comparison with each of its entries would, and the
// numbering gives each name the number of the first equal entry.
TEST(CaselessText, LookUpsFindWhatAComparisonWithEachEntryFinds)
{
    const QStringList names = Names();
    for (qsizetype held = 0; held <= names.size(); held += 3) {
        const QStringList entries = names.mid(0, held);
        CaselessSet set;
        CaselessNumbering numbering;
        QStringList firsts; // the first of each run of equal entries
        for (const QString& entry : entries) {
            set.insert(entry);
            const qsizetype number = numbering.Add(entry);
            const auto first = std::find_if(firsts.begin(), firsts.end(), [&](const QString& seen) {
                return seen.compare(entry, Qt::CaseInsensitive) == 0;
            });
            EXPECT_EQ(number, first - firsts.begin()) << entry.toStdString();
            if (first == firsts.end())
                firsts.push_back(entry);
        }
        EXPECT_EQ(numbering.Size(), firsts.size());
        for (const QString& name : names) {
            const auto first = std::find_if(firsts.begin(), firsts.end(), [&](const QString& entry) {
                return entry.compare(name, Qt::CaseInsensitive) == 0;
            });
            const bool compared = first != firsts.end();
            EXPECT_EQ(set.contains(name), compared) << name.toStdString() << " among " << held;
            EXPECT_EQ(numbering.Find(name), compared ? first - firsts.begin() : -1) << name.toStdString();
        }
    }
}

// Many names, with room reserved for some of them only.
TEST(CaselessText, ANumberingGrowsAndKeepsItsNumbers)
{
    QStringList names;
    for (int i = 0; i < 5000; ++i)
        names.push_back(QStringLiteral("Place %1").arg(i));
    CaselessNumbering numbering;
    numbering.Reserve(100);
    for (qsizetype i = 0; i < names.size(); ++i)
        ASSERT_EQ(numbering.Add(names[i]), i);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString upper = names[i].toUpper();
        ASSERT_EQ(numbering.Find(upper), i);
        ASSERT_EQ(numbering.Add(upper), i);
    }
    EXPECT_EQ(numbering.Size(), names.size());
    EXPECT_EQ(numbering.Find(QStringLiteral("Place 5000")), -1);
}

} // namespace
