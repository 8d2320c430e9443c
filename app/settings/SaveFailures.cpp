/*
 * Collects failure entries from Note, Attempt and Merge, and formats them grouped by reason into
 * one message or exception.
 */
#include "settings/SaveFailures.h"

#include <QStringList>

namespace {

// Names shown per reason: 14 names show the first 12 and " and 2 more".
constexpr qsizetype kNamesShown = 12;

} // namespace

void TSaveFailures::Note(const QString& what, const QString& reason)
{
    FEntries.push_back({what, reason});
}

void TSaveFailures::Attempt(const QString& what, const std::function<void()>& save)
{
    try {
        save();
    } catch (const ESaveFailures& failures) {
        Merge(failures.Failures());
    } catch (const Exception& error) {
        Note(what, error.Message());
    } catch (const std::exception& error) {
        Note(what, QString::fromLocal8Bit(error.what()));
    }
}

void TSaveFailures::Merge(const TSaveFailures& other)
{
    FEntries.insert(FEntries.end(), other.FEntries.begin(), other.FEntries.end());
    // The first store failure met is kept.
    if (!StoreFailure)
        StoreFailure = other.StoreFailure;
}

QString TSaveFailures::Message() const
{
    QStringList reasons;
    for (const Entry& entry : FEntries)
        if (!reasons.contains(entry.Reason))
            reasons.push_back(entry.Reason);
    QStringList groups;
    for (const QString& reason : reasons) {
        QStringList names;
        for (const Entry& entry : FEntries)
            if (entry.Reason == reason && !entry.What.isEmpty() && !names.contains(entry.What))
                names.push_back(entry.What);
        // A reason with only unnamed entries stands alone: entries (A, r1), (B, r1), (empty, r2)
        // give "Not saved: A, B.", r1 and r2 on CR-separated lines.
        if (names.isEmpty()) {
            groups.push_back(reason);
            continue;
        }
        QString list = names.mid(0, kNamesShown).join(QStringLiteral(", "));
        if (names.size() > kNamesShown)
            list += QStringLiteral(" and %1 more").arg(names.size() - kNamesShown);
        groups.push_back(QStringLiteral("Not saved: %1.\r%2").arg(list, reason));
    }
    return groups.join(u'\r');
}

void TSaveFailures::ThrowIfAny() const
{
    if (!IsEmpty())
        throw ESaveFailures(*this);
}

// The message is built once, from the entries at construction.
ESaveFailures::ESaveFailures(TSaveFailures failures)
    : Exception(failures.Message()), FFailures(std::move(failures))
{
}
