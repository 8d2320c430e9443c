/*
 * Decodes bytes as UTF-8 in one stateless pass, keeping a leading byte-order mark and giving
 * nothing on any invalid byte.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

std::optional<QString> DecodeUtf8Exactly(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}
