#include "HotspotFileReadings.h"

THotspotFileReadings::TReading THotspotFileReadings::HeldAt(const QString& fileName,
                                                            const std::optional<FileVersion>& version,
                                                            qint64 maxBytes) const
{
    if (!version || !version->Exists || (maxBytes >= 0 && version->Size > maxBytes))
        return nullptr;
    const auto found = FEntries.constFind(fileName);
    if (found == FEntries.constEnd() || !(found->Version == *version))
        return nullptr;
    return found->Reading.lock();
}

THotspotFileReadings::TReading THotspotFileReadings::Held(const QString& fileName, qint64 maxBytes) const
{
    return HeldAt(fileName, FileVersionAt(fileName), maxBytes);
}

THotspotFileReadings::TReading THotspotFileReadings::Read(const QString& fileName, qint64 maxBytes)
{
    const std::optional<FileVersion> before = FileVersionAt(fileName);
    if (TReading held = HeldAt(fileName, before, maxBytes))
        return held;
    TReading reading = std::make_shared<const DistinctLines>(ReadDistinctLines(fileName, maxBytes));
    // Kept for others only when the file did not change while it was read.
    if (before && before->Exists && FileVersionAt(fileName) == before) {
        FEntries.insert(fileName, Entry{*before, reading});
        if (FEntries.size() >= FSweepAt)
            DropUnheld();
    }
    return reading;
}

qsizetype THotspotFileReadings::HeldCount() const
{
    qsizetype held = 0;
    for (const Entry& entry : FEntries)
        if (!entry.Reading.expired())
            ++held;
    return held;
}

void THotspotFileReadings::DropUnheld()
{
    FEntries.removeIf([](const auto& entry) { return entry.value().Reading.expired(); });
    // Swept again once as many entries have come in as are left: a sweep
    // costs no more than the readings since the last one.
    FSweepAt = std::max<qsizetype>(64, 2 * FEntries.size());
}
