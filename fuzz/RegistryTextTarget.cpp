// The settings store file, which users edit by hand: whatever is read must
// be written so that reading it again gives the same tree, with no line
// left unparsed, and writing that tree gives the same text again.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "registry/RegistryText.h"

int FuzzRegistryText(const std::uint8_t* data, std::size_t size)
{
    const RegistryParseResult read = ParseRegistryText(QByteArrayView(data, static_cast<qsizetype>(size)));
    const QByteArray written = FormatRegistryText(read.Tree);

    const RegistryParseResult reread = ParseRegistryText(written);
    FUZZ_CHECK(reread.UnparsableLines.isEmpty());
    FUZZ_CHECK(reread.Tree == read.Tree);
    FUZZ_CHECK(FormatRegistryText(reread.Tree) == written);
    return 0;
}
