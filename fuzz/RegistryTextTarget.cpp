// The settings store file, which users edit by hand: whatever is read must
// be written so that reading it again gives the same tree, with no line
// left unparsed, and writing that tree gives the same text again. What is
// written stays within the bounds a file may cost: keys at most
// RegistryTree::MaxDepth deep, headers within the file's size and the
// allowance (each key's header takes its path and four bytes), values at
// most three times their lines (text of control characters as hex bytes).

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "registry/RegistryText.h"

#include <algorithm>

namespace {

qsizetype DeepestKey(const RegistryKey& key, qsizetype depth)
{
    qsizetype deepest = depth;
    for (const RegistryKey& sub : key.SubKeys())
        deepest = std::max(deepest, DeepestKey(sub, depth + 1));
    return deepest;
}

} // namespace

int FuzzRegistryText(const std::uint8_t* data, std::size_t size)
{
    const RegistryParseResult read = ParseRegistryText(QByteArrayView(data, static_cast<qsizetype>(size)));
    const QByteArray written = FormatRegistryText(read.Tree);

    const RegistryParseResult reread = ParseRegistryText(written);
    FUZZ_CHECK(reread.UnparsableLines.isEmpty());
    FUZZ_CHECK(reread.Tree == read.Tree);
    FUZZ_CHECK(FormatRegistryText(reread.Tree) == written);

    for (const RegistryRoot root : AllRegistryRoots)
        FUZZ_CHECK(DeepestKey(read.Tree.Root(root), 0) <= RegistryTree::MaxDepth);
    // Headers: their budget and two more bytes a key (at least 14 bytes of
    // budget each); values and comments: three times their bytes; the
    // first line and the headers of roots.
    const qint64 headers = (static_cast<qint64>(size) + RegistryHeaderAllowance) * 8 / 7;
    FUZZ_CHECK(written.size() <= 3 * static_cast<qint64>(size) + headers + 160);
    return 0;
}
