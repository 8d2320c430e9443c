#pragma once
// The decoded pictures of a window's picture boxes, bounded in bytes. The
// boxes shown most recently keep their pictures; older hidden ones drop
// theirs and decode them again when shown (tens of milliseconds for a
// map), so memory does not grow with the number of maps viewed.

#include <QPointer>
#include <QtGlobal>
#include <vector>

class TPictozonesScrollBox;

class TPictureCache {
public:
    static constexpr qint64 kDefaultBudget = qint64(64) * 1024 * 1024;

    explicit TPictureCache(qint64 budgetBytes = kDefaultBudget) : FBudget(budgetBytes) {}

    // box has just been shown with its picture: it goes first, and the
    // boxes shown longest ago drop their pictures until the total fits.
    // The box shown is never dropped, however large.
    void Shown(TPictozonesScrollBox* box);
    // Bytes of the decoded pictures the boxes hold now.
    qint64 HeldBytes() const;

private:
    std::vector<QPointer<TPictozonesScrollBox>> FOrder; // most recently shown first
    qint64 FBudget;
};
