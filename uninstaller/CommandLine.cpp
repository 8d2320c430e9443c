/*
 * Splitter walks the line once with a single cursor, FPos, that all its readers share. Run skips
 * leading blanks, reads the program name by its own simpler rules, then reads arguments until the
 * end. Each reader leaves FPos on the first character it did not consume, so the next one starts
 * there. ReadArgument passes runs of backslashes and runs of quotes to helpers that append to the
 * same argument.
 */
#include "CommandLine.h"

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

class Splitter {
public:
    explicit Splitter(QStringView line) : FLine(line) {}

    QStringList Run()
    {
        SkipBlanks();
        if (AtEnd())
            return {};
        ReadProgram();
        SkipBlanks();
        while (!AtEnd())
            ReadArgument();
        return FArguments;
    }

private:
    bool AtEnd() const { return FPos >= FLine.size(); }
    QChar Peek() const { return FLine[FPos]; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            ++FPos;
    }

    void ReadProgram()
    {
        QString program;
        if (Peek() == u'"') {
            for (++FPos; !AtEnd() && Peek() != u'"'; ++FPos)
                program += Peek();
            if (!AtEnd())
                ++FPos; // the closing quote; what follows starts the next argument
        } else {
            for (; !AtEnd() && !IsBlank(Peek()); ++FPos)
                program += Peek();
        }
        FArguments.append(program);
    }

    // One argument and the blanks after it.
    void ReadArgument()
    {
        QString argument;
        bool quoted = false;
        // Blanks end the argument only outside a quoted part, so a quote left open runs the
        // argument to the end of the line.
        while (!AtEnd() && (quoted || !IsBlank(Peek()))) {
            if (Peek() == u'\\')
                ReadBackslashes(argument);
            else if (Peek() == u'"')
                quoted = ReadQuotes(argument, quoted);
            else
                argument += FLine[FPos++];
        }
        FArguments.append(argument);
        SkipBlanks();
    }

    void ReadBackslashes(QString& argument)
    {
        qsizetype count = 0;
        for (; !AtEnd() && Peek() == u'\\'; ++FPos)
            ++count;
        if (AtEnd() || Peek() != u'"') {
            argument += QString(count, u'\\');
            return;
        }
        // For example, three backslashes then a quote give one backslash and a literal quote,
        // while four give two backslashes and leave the quote for ReadQuotes.
        argument += QString(count / 2, u'\\');
        if (count % 2 == 1) {
            argument += u'"';
            ++FPos;
        } // else the quote is read as a quote
    }

    // A run of quotes; returns whether a quoted part is open after it.
    bool ReadQuotes(QString& argument, bool quoted)
    {
        // The quote that opened the quoted part counts as the first of the run. So inside quotes,
        // "" reaches count 3 at its second quote, which appends a literal quote and resets count
        // to 0, closing the part.
        int count = quoted ? 1 : 0;
        for (; !AtEnd() && Peek() == u'"'; ++FPos) {
            if (++count == 3) {
                argument += u'"';
                count = 0;
            }
        }
        return count == 1;
    }

    QStringView FLine;
    qsizetype FPos = 0;
    QStringList FArguments;
};

} // namespace

QStringList SplitWindowsCommandLine(QStringView commandLine)
{
    return Splitter(commandLine).Run();
}
