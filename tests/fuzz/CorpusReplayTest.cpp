// Every file of fuzz/corpus/<target>/ through its fuzz target, in the
// normal build: seeds and past findings keep passing without clang. A
// broken promise aborts the case (FUZZ_CHECK), as it does under libFuzzer.

#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// Undefined behaviour fails the case whatever UBSAN_OPTIONS says (used only
// in sanitizer builds).
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

struct CorpusFile {
    std::string Target; // the folder's name
    QString Path;
};

void PrintTo(const CorpusFile& file, std::ostream* os)
{
    *os << file.Path.toStdString();
}

QDir CorpusDir()
{
    return QDir(QStringLiteral(ZARN_FUZZ_CORPUS));
}

std::vector<CorpusFile> CorpusFiles()
{
    std::vector<CorpusFile> files;
    const QDir corpus = CorpusDir();
    for (const QString& target : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(corpus.filePath(target));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            files.push_back({target.toStdString(), folder.filePath(name)});
    }
    return files;
}

// "jpeg/a-b.jpg" -> "jpeg_a_b_jpg": test names take letters, digits and "_".
std::string CaseName(const ::testing::TestParamInfo<CorpusFile>& info)
{
    std::string name = info.param.Target + '_' + QFileInfo(info.param.Path).fileName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class Replay : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(Replay, KeepsTheTargetsPromises)
{
    const CorpusFile& file = GetParam();
    const FuzzTarget* target = FindFuzzTarget(file.Target);
    ASSERT_NE(target, nullptr) << "no fuzz target for the folder fuzz/corpus/" << file.Target;
    QFile input(file.Path);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << file.Path.toStdString();
    const QByteArray bytes = input.readAll();
    EXPECT_EQ(target->Run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Replay, ::testing::ValuesIn(CorpusFiles()), CaseName);

TEST(Corpus, EveryTargetHasSeeds)
{
    for (const FuzzTarget& target : FuzzTargets()) {
        const QDir folder(CorpusDir().filePath(QString::fromUtf8(target.Name.data(), static_cast<qsizetype>(target.Name.size()))));
        EXPECT_FALSE(folder.entryList(QDir::Files).isEmpty()) << "no seeds in " << folder.path().toStdString();
    }
}

} // namespace
