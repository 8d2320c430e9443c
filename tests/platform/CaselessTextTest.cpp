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

// A set finds a name exactly when a comparison with each of its entries
// would.
TEST(CaselessText, ASetFindsWhatAComparisonWithEachEntryFinds)
{
    const QStringList names = Names();
    for (qsizetype held = 0; held <= names.size(); held += 3) {
        const QStringList entries = names.mid(0, held);
        CaselessSet set;
        for (const QString& entry : entries)
            set.insert(entry);
        for (const QString& name : names) {
            const bool compared = std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
                return entry.compare(name, Qt::CaseInsensitive) == 0;
            });
            EXPECT_EQ(set.contains(name), compared) << name.toStdString() << " among " << held;
        }
    }
}

} // namespace
