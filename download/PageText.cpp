#include "PageText.h"

#include "core/TextFile.h"
#include "core/Utf8Text.h"

namespace {

QByteArrayView View(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

QString DecodePageText(std::string_view bytes)
{
    if (std::optional<QString> text = DecodeUtf8Exactly(View(bytes)))
        return *std::move(text);
    return DecodeWindows1252(View(bytes));
}

QString DecodePageTextPrefix(std::string_view bytes)
{
    // A lead byte among the last three whose sequence is longer than what
    // follows it: the cut went through that character.
    std::size_t end = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (c >= 0x80 && c < 0xC0)
            continue; // a continuation byte
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back)
            end = bytes.size() - back;
        break;
    }
    if (std::optional<QString> text = DecodeUtf8Exactly(View(bytes.substr(0, end))))
        return *std::move(text);
    return DecodeWindows1252(View(bytes));
}
