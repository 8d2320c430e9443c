#include "CaselessText.h"

#include <QChar>

std::size_t CaselessHash::operator()(QStringView text) const noexcept
{
    // FNV-1a over the folded values compare() sees at each place.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    char32_t last = 0;
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        char32_t folded;
        if (c < 0x80) {
            folded = c >= u'A' && c <= u'Z' ? c + 0x20 : c;
        } else {
            char32_t code = c;
            if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
                code = QChar::surrogateToUcs4(char16_t(last), c);
            folded = QChar::toCaseFolded(code);
        }
        last = c;
        hash = (hash ^ folded) * 0x100000001b3ULL;
    }
    return std::size_t(hash ^ (hash >> 29));
}
