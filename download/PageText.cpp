#include "PageText.h"

#include "core/TextFile.h"
#include "core/Utf8Text.h"

QString DecodePageText(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (std::optional<QString> text = DecodeUtf8Exactly(view))
        return *std::move(text);
    return DecodeWindows1252(view);
}
