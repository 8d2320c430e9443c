#pragma once
// The lines of a store file, from text held in memory or read from a
// device a piece at a time, so a big file is never held whole. A line is
// given without its end (LF or CR LF); the last one may have none.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <optional>

class RegistryLines {
public:
    static constexpr qsizetype DefaultPieceSize = 256 * 1024;

    explicit RegistryLines(QByteArrayView text) : FText(text) {}
    // pieceSize: how much is read at a time. Reading stops with an error
    // once the device gave more than maxBytes (-1: no bound).
    explicit RegistryLines(QIODevice& device, qsizetype pieceSize = DefaultPieceSize, qint64 maxBytes = -1)
        : FDevice(&device), FPieceSize(pieceSize), FMaxBytes(maxBytes)
    {
    }

    // The next line; nothing after the last one, or when reading failed.
    // It stays valid through Take, up to the next Peek.
    std::optional<QByteArrayView> Peek();
    // Goes past the line Peek gives.
    void Take();

    // Why reading stopped early; empty when it did not.
    const QString& Error() const { return FError; }

private:
    void ReadMore();

    QIODevice* FDevice = nullptr; // nullptr: all text is in FText
    qsizetype FPieceSize = 0;
    qint64 FMaxBytes = -1;
    qint64 FBytesRead = 0;
    bool FDeviceAtEnd = false;
    QByteArray FBuffer;         // read from the device; FText is its end
    QByteArrayView FText;       // the text not yet taken
    qsizetype FSearched = 0;    // bytes of FText known to hold no line end
    qsizetype FLineLength = -1; // of the peeked line with its end; -1: none
    QByteArrayView FPeeked;
    QString FError;
};
