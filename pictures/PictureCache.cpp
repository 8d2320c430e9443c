/*
 * Keeps the boxes in order of their last showing and releases the decoded pictures of older boxes
 * once the running byte total would pass the budget.
 */
#include "PictureCache.h"

#include "PictozonesScrollBox.h"

#include <algorithm>

void TPictureCache::Shown(TPictozonesScrollBox* box)
{
    // Boxes freed since (a refresh) are forgotten.
    std::erase_if(FOrder, [box](const QPointer<TPictozonesScrollBox>& held) { return !held || held == box; });
    FOrder.insert(FOrder.begin(), box);
    qint64 total = 0;
    for (const QPointer<TPictozonesScrollBox>& held : FOrder) {
        const qint64 bytes = held->PictureBytes();
        // With a 64 MB budget and boxes of 10 (shown), 40 and 30 MB, the total becomes 10, then
        // 50; adding 30 would make 80, so that box is released.
        if (held != box && bytes > 0 && total + bytes > FBudget)
            held->ReleasePicture();
        else
            total += bytes;
    }
}

qint64 TPictureCache::HeldBytes() const
{
    qint64 total = 0;
    for (const QPointer<TPictozonesScrollBox>& held : FOrder)
        if (held)
            total += held->PictureBytes();
    return total;
}
