// Names compare ignoring case exactly as Qt's comparison ignoring case
// does; the faster way over ASCII changes no answer and no order.

#include "RegistryTestSupport.h"

#include "registry/RegistryNames.h"

#include <algorithm>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int QtSign(QStringView a, QStringView b)
{
    return Sign(a.compare(b, Qt::CaseInsensitive));
}

TEST(RegistryNameComparison, OrdersAsQtDoes)
{
    const QString names[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ab"),
        QStringLiteral("aB "),
        QStringLiteral("Software"),
        QStringLiteral("SOFTWARE\\x"),
        QStringLiteral("software_"),
        QStringLiteral("Map 10"),
        QStringLiteral("map 9"),
        QStringLiteral("[]^_`{"),   // between the capitals and the small letters
        QStringLiteral("@Z"),
        QString::fromUtf16(u"Z\u00fcrich"),
        QString::fromUtf16(u"z\u00dcRICH"),
        QString::fromUtf16(u"zz\u00dc"),
        QString::fromUtf16(u"stra\u00dfe"),
        QStringLiteral("STRASSE"),
        QString::fromUtf16(u"\u212a"), // Kelvin sign: folds to k
        QStringLiteral("K"),
        QString::fromUtf16(u"\u0130x"),
        QString::fromUtf16(u"i\u0307x"),
        QString::fromUtf16(u"\u03a3\u03b1"),
        QString::fromUtf16(u"\u03c2\u0391"),
        QString::fromUtf16(u"a\U00010400"),
        QString::fromUtf16(u"A\U00010428"),
        QString::fromUtf16(u"a\U0001F600"),
        QString::fromUtf16(u"\x7f"),
        QString::fromUtf16(u"\u0080"),
    };
    for (const QString& a : names) {
        for (const QString& b : names) {
            EXPECT_EQ(Sign(CompareRegistryNames(a, b)), QtSign(a, b)) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(SameRegistryName(a, b), QtSign(a, b) == 0);
        }
    }
}

TEST(RegistryNameComparison, EveryCharacterAfterAnAsciiStart)
{
    // The fast way hands over to Qt at the first character beyond ASCII;
    // every character there, against letters of either case.
    const QString others[] = {QStringLiteral("xa"), QStringLiteral("XA"), QStringLiteral("xZ"), QStringLiteral("x")};
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString name = QStringLiteral("x") + QChar(c);
        for (const QString& other : others) {
            if (Sign(CompareRegistryNames(name, other)) != QtSign(name, other)) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " against " << other.toStdString();
                return;
            }
        }
    }
}

// Names the comparison takes for the same hash alike; checked for every
// character on its own (those the same lie next to each other in their
// order) and for pairs of surrogates.
TEST(RegistryNameHash, TheSameNamesHashAlike)
{
    QStringList all;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (!QChar::isSurrogate(c))
            all << QString(QChar(c));
    }
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return CompareRegistryNames(a, b) < 0; });
    int alike = 0;
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (!SameRegistryName(all[i - 1], all[i]))
            continue;
        ++alike;
        EXPECT_EQ(RegistryNameHash(all[i - 1]), RegistryNameHash(all[i]))
            << "U+" << std::hex << unsigned(all[i - 1][0].unicode()) << " U+" << unsigned(all[i][0].unicode());
    }
    EXPECT_GT(alike, 1000); // the letters of many scripts
    const QString pairs[][2] = {
        {QString::fromUtf16(u"a𐐀"), QString::fromUtf16(u"A𐐨")}, // Deseret
        {QString::fromUtf16(u"𞤀x"), QString::fromUtf16(u"𞤢X")}, // Adlam
    };
    for (const auto& pair : pairs) {
        EXPECT_TRUE(SameRegistryName(pair[0], pair[1]));
        EXPECT_EQ(RegistryNameHash(pair[0]), RegistryNameHash(pair[1]));
    }
    EXPECT_NE(RegistryNameHash(u"Africa.jpg"), RegistryNameHash(u"Europe.jpg"));
}

TEST(RegistryNameText, SurrogatesMustPair)
{
    EXPECT_TRUE(IsEncodableText(u""));
    EXPECT_TRUE(IsEncodableText(QString::fromUtf16(u"a\U0001F600b")));
    EXPECT_FALSE(IsEncodableText(QString(QChar(0xd800))));
    EXPECT_FALSE(IsEncodableText(QStringLiteral("abc") + QChar(0xdc00) + QStringLiteral("d")));
    EXPECT_FALSE(IsEncodableText(QString(40, u'x') + QChar(0xdbff)));
}

} // namespace
