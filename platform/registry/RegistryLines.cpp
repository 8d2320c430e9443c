/*
 * Reads a store file line by line. Peek searches the untaken text for the next LF, asking the
 * device for more until one appears or the device ends, and remembers that line. Take then drops
 * it and its end from the front.
 */
#include "registry/RegistryLines.h"

#include <algorithm>
#include <cstring>

std::optional<QByteArrayView> RegistryLines::Peek()
{
    // A line already peeked is given again until Take.
    if (FLineLength >= 0)
        return FPeeked;
    for (;;) {
        const qsizetype end = FText.indexOf('\n', FSearched);
        QByteArrayView line;
        if (end >= 0) {
            line = FText.first(end);
            // The length counts the LF, so Take skips it too.
            FLineLength = end + 1;
        } else if (FDevice && !FDeviceAtEnd) {
            // Only what is new is searched again, so a long line costs no more
            // than its length.
            FSearched = FText.size();
            ReadMore();
            continue;
        } else if (FText.isEmpty()) {
            return std::nullopt;
        } else {
            line = FText;
            FLineLength = FText.size();
        }
        if (line.endsWith('\r'))
            line.chop(1);
        FPeeked = line;
        return line;
    }
}

void RegistryLines::Take()
{
    if (FLineLength < 0 && !Peek())
        return;
    // The new front has not been searched for a line end yet.
    FText = FText.sliced(FLineLength);
    FSearched = 0;
    FLineLength = -1;
}

void RegistryLines::ReadMore()
{
    // What is not yet taken moves to the front, then the next piece follows.
    const qsizetype kept = FText.size();
    // The kept text may overlap its new place, hence memmove; it is skipped when that text already
    // starts the buffer.
    if (kept > 0 && FText.data() != FBuffer.constData())
        std::memmove(FBuffer.data(), FText.data(), static_cast<size_t>(kept));
    FBuffer.resize(kept + FPieceSize);
    const qint64 read = FDevice->read(FBuffer.data() + kept, FPieceSize);
    FBytesRead += std::max<qint64>(read, 0);
    if (read < 0 || (FMaxBytes >= 0 && FBytesRead > FMaxBytes)) {
        FError = read < 0 ? FDevice->errorString()
                          : QStringLiteral("it is larger than %1 MB").arg(FMaxBytes >> 20);
        FBuffer.resize(kept);
        // On failure the untaken text is dropped, so the next Peek gives nothing.
        FDeviceAtEnd = true;
        FText = QByteArrayView();
        FSearched = 0;
        return;
    }
    FBuffer.resize(kept + read);
    FDeviceAtEnd = read == 0;
    FText = FBuffer;
}
