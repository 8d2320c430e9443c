// The uninstall command line of the settings store, split by the Windows
// rules. Quoting the parts again the way Windows programs quote their
// arguments must give a line that splits into the same parts.

#include "CommandLine.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// An argument in quotes: backslashes are doubled where a quote follows
// them, and quotes inside get a backslash.
QString QuotedArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            out += QString(backslashes * 2 + 1, u'\\');
        else
            out += QString(backslashes, u'\\');
        backslashes = 0;
        out += c;
    }
    out += QString(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

// The program name ends at the next quote when quoted and at the first
// blank otherwise, and has no escapes: a name holding a quote came
// unquoted and holds no blank, so it is written as it is.
QString ProgramName(const QString& program)
{
    return program.contains(u'"') ? program : u'"' + program + u'"';
}

} // namespace

int FuzzCommandLine(const std::uint8_t* data, std::size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList parts = SplitWindowsCommandLine(line);
    if (parts.isEmpty()) {
        FUZZ_CHECK(std::all_of(line.cbegin(), line.cend(), IsBlank));
        return 0;
    }
    const QString& program = parts.front();
    FUZZ_CHECK(!program.contains(u'"') || (!program.startsWith(u'"') && !program.contains(u' ') && !program.contains(u'\t')));

    QString again = ProgramName(program);
    for (qsizetype i = 1; i < parts.size(); ++i)
        again += u' ' + QuotedArgument(parts[i]);
    FUZZ_CHECK(SplitWindowsCommandLine(again) == parts);
    return 0;
}
