/*
 * Parses integers by hand. TryStrToInt walks the text once, taking spaces, then the sign, then a
 * hex prefix, then the digits, and gives nothing on any stray character or overflow; StrToInt
 * wraps it and throws.
 */
#include "Convert.h"

#include "Exceptions.h"

std::optional<qint32> TryStrToInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, not tabs, and blanks after the digits make the text fail.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // An empty text, or a sign or prefix with no digits after it, fails here.
    if (i >= n)
        return std::nullopt;

    // Hex numbers are bit patterns: $FFFFFFFF is -1, as in the old files.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<quint64>(digit);
        // Checked after each digit, so value never exceeds limit times 16 plus 15 and cannot wrap
        // in 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    if (hex) {
        const auto bits = static_cast<quint32>(value);
        const qint32 asSigned = static_cast<qint32>(bits);
        // Hex keeps the bit pattern and then negates it: '-$1' gives -1, and '-$FFFFFFFF' gives 1.
        return negative ? static_cast<qint32>(0u - bits) : asSigned;
    }
    if (negative)
        return static_cast<qint32>(-static_cast<qint64>(value));
    return static_cast<qint32>(value);
}

qint32 StrToInt(QStringView text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
