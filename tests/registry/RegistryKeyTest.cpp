// Finding sub-keys and values among many: the same names as a plain
// comparison ignoring case finds, first spellings and order kept, also
// after entries in the middle go.

#include "RegistryTestSupport.h"

#include "registry/RegistryNames.h"

namespace {

// Collects the sub-key names in the order SubKeys() yields them, so comparing the result with a
// list checks order as well as content.
QStringList SubKeyNames(const RegistryKey& key)
{
    QStringList names;
    for (const RegistryKey& sub : key.SubKeys())
        names << sub.Name();
    return names;
}

// Collects value names the same way, so the removal test can check that values keep their order as
// sub-keys do.
QStringList ValueNames(const RegistryKey& key)
{
    QStringList names;
    for (const RegistryValue& value : key.Values())
        names << value.Name;
    return names;
}

// Names that sort around the ones looked up, so a lookup has to tell them
// apart.
QStringList Crowd()
{
    QStringList names;
    // 300 rounds give 600 names in two spellings; for example, i = 7 gives "Key7" and "key007x",
    // and the three-digit padding makes the second kind sort apart from the first.
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("Key%1").arg(i) << QStringLiteral("key%1x").arg(i, 3, 10, QChar(u'0'));
    return names;
}

// Looks up each asked spelling among the crowd and checks that sub-key and value lookups give the
// same answer as SameRegistryName, and that adding the asked spelling merges or appends to match.
TEST(RegistryKeyLookup, AgreesWithTheNameComparison)
{
    struct Pair {
        QString Stored;
        QString Asked;
    };
    // No pair states whether it should match: the expected answer is taken from SameRegistryName
    // at run time, so the test follows whatever that comparison decides for each pair.
    const Pair pairs[] = {
        {QStringLiteral("Software"), QStringLiteral("SOFTWARE")},
        {QStringLiteral("Software"), QStringLiteral("Softwar")},
        {QStringLiteral("Software"), QStringLiteral("Software ")},
        {QString::fromUtf16(u"Z\u00fcrich"), QString::fromUtf16(u"Z\u00dcRICH")},
        {QString::fromUtf16(u"\u03a3\u03b1"), QString::fromUtf16(u"\u03c2\u0391")},       // final sigma
        {QStringLiteral("k"), QString::fromUtf16(u"\u212a")},                              // Kelvin sign
        {QString::fromUtf16(u"\u01c4"), QString::fromUtf16(u"\u01c5")},                    // DZ and Dz
        {QString::fromUtf16(u"stra\u00dfe"), QStringLiteral("STRASSE")},                   // no full folding
        {QString::fromUtf16(u"\u00df"), QString::fromUtf16(u"\u1e9e")},                    // sharp s
        {QStringLiteral("i"), QString::fromUtf16(u"\u0130")},                              // dotted capital I
        {QString::fromUtf16(u"\U00010400x"), QString::fromUtf16(u"\U00010428X")},         // Deseret
        {QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\U0001F601")},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.Asked.toStdString());
        // Each pair gets a fresh key, so the counts checked below start from the crowd alone.
        RegistryKey key(QStringLiteral("K"));
        for (const QString& name : Crowd())
            key.AddSubKey(name);
        // The stored spelling is added after the crowd, so it is the last sub-key; the back()
        // check below depends on this.
        key.AddSubKey(pair.Stored);
        // A value with the same name checks FindValue under the same rule as FindSubKey.
        key.SetValue(pair.Stored, 1u);
        const bool same = SameRegistryName(pair.Stored, pair.Asked);
        const RegistryKey* const sub = key.FindSubKey(pair.Asked);
        EXPECT_EQ(sub != nullptr, same);
        EXPECT_EQ(key.FindValue(pair.Asked) != nullptr, same);
        if (sub) {
            // A hit must return the entry under its stored spelling, not the spelling asked for.
            EXPECT_EQ(sub->Name(), pair.Stored);
        }
        key.AddSubKey(pair.Asked);
        // For example, 600 crowd names plus the stored one give 601 when the spellings match and
        // 602 when the asked spelling became a second entry.
        EXPECT_EQ(key.SubKeys().size(), Crowd().size() + (same ? 1 : 2));
        EXPECT_EQ(key.SubKeys().back().Name(), same ? pair.Stored : pair.Asked) << "the first spelling stays";
    }
}

TEST(RegistryKeyLookup, FindsEveryEntryAfterOthersAreRemoved)
{
    const QStringList names = Crowd();
    struct Removal {
        const char* Title;
        QList<qsizetype> Positions; // in names, taken out in this order
    };
    // The middle positions are out of order and include neighbours 17 and 18; the empty list for
    // "all but one" is filled below with every position except 0.
    const Removal removals[] = {
        {"the first", {0}},
        {"the last", {names.size() - 1}},
        {"some in the middle", {250, 17, 18, 400}},
        {"all but one", {}},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.Title);
        RegistryKey key(QStringLiteral("K"));
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Each sub-key holds its index in value "n", and the key holds a value of the same
            // name with that index, so a lookup that lands on a neighbouring entry shows up as a
            // wrong number.
            key.AddSubKey(names[i]).SetValue(QStringLiteral("n"), static_cast<quint32>(i));
            key.SetValue(names[i], static_cast<quint32>(i));
        }
        QList<qsizetype> positions = removal.Positions;
        if (positions.isEmpty()) {
            for (qsizetype i = 1; i < names.size(); ++i)
                positions << i;
        }
        QStringList kept = names;
        for (const qsizetype position : positions) {
            // Removals are asked in another case than stored; the plain-spelling removal right
            // after must fail, which shows the entry is gone rather than a duplicate left behind.
            EXPECT_TRUE(key.RemoveSubKey(names[position].toUpper()));
            EXPECT_TRUE(key.RemoveValue(names[position].toLower()));
            EXPECT_FALSE(key.RemoveSubKey(names[position]));
            kept.removeOne(names[position]);
        }
        // After removals, both lists must keep the remaining entries in their first order.
        EXPECT_EQ(SubKeyNames(key), kept);
        EXPECT_EQ(ValueNames(key), kept);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const bool present = kept.contains(names[i]);
            const RegistryKey* const sub = key.FindSubKey(names[i].toLower());
            const RegistryValue* const value = key.FindValue(names[i].toUpper());
            // ASSERT stops the loop on a missing entry, so sub and value are only dereferenced
            // when present.
            ASSERT_EQ(sub != nullptr, present) << names[i].toStdString();
            ASSERT_EQ(value != nullptr, present) << names[i].toStdString();
            if (present) {
                EXPECT_EQ(sub->Name(), names[i]);
                // "n" is the only value of each sub-key, so front() is that value.
                EXPECT_EQ(std::get<quint32>(sub->Values().front().Data), static_cast<quint32>(i));
                EXPECT_EQ(std::get<quint32>(value->Data), static_cast<quint32>(i));
            }
        }
        // A sub-key added after the removals must become the last entry and be found by a lookup
        // in another case at exactly that element.
        key.AddSubKey(QStringLiteral("Added"));
        EXPECT_EQ(key.SubKeys().back().Name(), QStringLiteral("Added"));
        EXPECT_EQ(key.FindSubKey(u"added"), &key.SubKeys().back());
    }
}

TEST(RegistryKeyLookup, ACopyFindsItsOwnEntries)
{
    RegistryKey original(QStringLiteral("K"));
    for (const QString& name : Crowd())
        original.AddSubKey(name);
    // The copy is taken before any change, and only the copy is changed afterwards.
    RegistryKey copy = original;
    copy.RemoveSubKey(u"Key0");
    // With "Key0" removed, "key000x" is the copy's first entry; the lookup must point into the
    // copy's own storage.
    EXPECT_EQ(copy.FindSubKey(u"KEY000X"), &copy.SubKeys().front());
    // The original still finds "Key0" at its own front, so the removal from the copy did not reach
    // it.
    EXPECT_EQ(original.FindSubKey(u"key0"), &original.SubKeys().front());
    EXPECT_FALSE(copy == original);
    // Re-adding "Key0" appends it at the end, so the same set of entries in another order must
    // still compare unequal.
    copy.AddSubKey(QStringLiteral("Key0"));
    EXPECT_FALSE(copy == original) << "order counts";
}

} // namespace
