/*
 * Checks that ApplyTargetChecks, given the excluded list and a batch of target ticks, ends with
 * the same list as the controller's own IncludeTarget and ExcludeTarget calls made one target at a
 * time. A fixed table covers case folding, repeated names and order. A seeded random run then
 * compares the two over lists drawn from a few clashing spellings.
 */
#include "QtPrinters.h"
#include "settings/TargetChecks.h"
#include "settings/uZarnController.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

class TargetChecks : public ::testing::Test {
protected:
    // The controller's own calls, one target after another.
    QStringList OneByOne(const QStringList& excluded, const std::vector<TTargetCheck>& targets)
    {
        // Replaces whatever the controller loaded, so each case starts from its own list.
        controller->ExcludedTargets = excluded;
        for (const TTargetCheck& target : targets) {
            if (target.Checked)
                controller->IncludeTarget(target.Name);
            else
                controller->ExcludeTarget(target.Name);
        }
        return controller->ExcludedTargets;
    }
    // The list is taken by value, so the call edits a copy and the case's list stays as written
    // for the other helper.
    static QStringList AtOnce(QStringList excluded, const std::vector<TTargetCheck>& targets)
    {
        ApplyTargetChecks(excluded, targets);
        return excluded;
    }

    QTemporaryDir programDir;
    QTemporaryDir regDir;
    // Members are built in declaration order, so regDir and programDir exist before the store and
    // the controller that use their paths, and outlive them.
    TKxReg reg{regDir.filePath("registry.reg"), "Zarnpick"};
    std::unique_ptr<TZarnController> controller = std::make_unique<TZarnController>(reg, programDir.path() + "/");
};

struct Case {
    const char* Name;
    QStringList Excluded;
    std::vector<TTargetCheck> Targets;
    QStringList Expected;
};

// A one-letter name that the table expects to match "K" without regard to case.
const QString kKelvin(QChar(0x212A));

TEST_F(TargetChecks, AllAtOnceGiveWhatOneAfterAnotherGives)
{
    // Traced for "a name held twice loses its first entry": including "peru" removes only "Peru",
    // the first caseless match, and leaves Chile, PERU.
    const Case cases[] = {
        {"one target of an unticked file ticked", {"Volga"}, {{"Alps", false}, {"Danube", false}, {"Rhine", true}},
         {"Volga", "Alps", "Danube"}},
        {"every target ticked", {"Alps", "Volga", "danube"}, {{"Alps", true}, {"Danube", true}, {"Rhine", true}},
         {"Volga"}},
        {"letter case ignored both ways", {"peru"}, {{"PERU", false}, {"Chile", false}, {"CHILE", true}}, {"peru"}},
        {"a name held twice loses its first entry", {"Peru", "Chile", "PERU"}, {{"peru", true}}, {"Chile", "PERU"}},
        {"and both, one at a time", {"a", "A", "b", "a"}, {{"a", true}, {"A", true}}, {"b", "a"}},
        {"included, then excluded again: at the end", {"Peru", "Chile"}, {{"Peru", true}, {"Peru", false}},
         {"Chile", "Peru"}},
        {"excluded, then included again: gone", {"Chile"}, {{"Peru", false}, {"peru", true}}, {"Chile"}},
        {"entries of other files keep their places", {"Zulu", "Alpha", "Mike"}, {{"Bravo", false}, {"alpha", false}},
         {"Zulu", "Alpha", "Mike", "Bravo"}},
        {"new exclusions in the targets' order", {}, {{"c", false}, {"a", false}, {"b", false}, {"A", false}},
         {"c", "a", "b"}},
        {"the Kelvin sign is a k", {"K"}, {{kKelvin, true}}, {}},
        {"Deseret letters fold through their surrogates", {QString::fromUcs4(U"\U00010400")},
         {{QString::fromUcs4(U"\U00010428"), false}, {"x", false}},
         {QString::fromUcs4(U"\U00010400"), "x"}},
        {"an empty name is a name", {""}, {{"", false}, {"x", true}}, {""}},
        {"no targets", {"a", "A"}, {}, {"a", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(OneByOne(c.Excluded, c.Targets), c.Expected);
        // Both helpers get the same untouched case, so neither sees the other's result.
        EXPECT_EQ(AtOnce(c.Excluded, c.Targets), c.Expected);
    }
}

// Lists drawn from a few names in several spellings, repeats and all.
TEST_F(TargetChecks, RandomListsGiveWhatOneAfterAnotherGives)
{
    // Spellings that differ only in case or by a trailing space, plus the empty name, so
    // collisions are frequent.
    const QStringList names{"peru", "Peru", "PERU", "chile", "Chile", "k", "K", kKelvin, "",
                            QStringLiteral("\u03C3\u03C2"), QStringLiteral("\u03A3\u03A3"), "Peru "};
    // A fixed seed draws the same 500 rounds each run, so a failing round repeats and SCOPED_TRACE
    // names it.
    std::mt19937 random(34);
    const auto pick = [&] { return names[qsizetype(random() % names.size())]; };
    for (int round = 0; round < 500; ++round) {
        QStringList excluded;
        // Zero to seven entries, so empty lists are drawn too.
        for (int i = int(random() % 8); i > 0; --i)
            excluded.push_back(pick());
        std::vector<TTargetCheck> targets;
        for (int i = int(random() % 12); i > 0; --i)
            targets.push_back({pick(), random() % 2 == 0});
        SCOPED_TRACE(round);
        // ASSERT stops at the first round where the two disagree.
        ASSERT_EQ(AtOnce(excluded, targets), OneByOne(excluded, targets));
    }
}

} // namespace
