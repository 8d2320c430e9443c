// Names compare ignoring case exactly as Qt's comparison ignoring case
// does; the faster way over ASCII changes no answer and no order.

#include "RegistryTestSupport.h"

#include "registry/RegistryNames.h"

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

TEST(RegistryNameText, SurrogatesMustPair)
{
    EXPECT_TRUE(IsEncodableText(u""));
    EXPECT_TRUE(IsEncodableText(QString::fromUtf16(u"a\U0001F600b")));
    EXPECT_FALSE(IsEncodableText(QString(QChar(0xd800))));
    EXPECT_FALSE(IsEncodableText(QStringLiteral("abc") + QChar(0xdc00) + QStringLiteral("d")));
    EXPECT_FALSE(IsEncodableText(QString(40, u'x') + QChar(0xdbff)));
}

} // namespace
