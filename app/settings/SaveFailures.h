#pragma once
// What could not be saved, gathered while a step goes on to its end, so the
// user reads it in one message: which files or settings, and why.

#include "core/Exceptions.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TSaveFailures {
public:
    struct Entry {
        QString What; // a file or a setting ("Forms\ListBrowsePanel2"); empty when the reason says it all
        QString Reason;
    };

    void Note(const QString& what, const QString& reason);
    // Runs save; what it raises is noted under what (an ESaveFailures brings
    // its own entries), and the caller goes on.
    void Attempt(const QString& what, const std::function<void()>& save);
    void Merge(const TSaveFailures& other);

    bool IsEmpty() const { return FEntries.empty(); }
    const std::vector<Entry>& Entries() const { return FEntries; }
    // For each reason, in the order met: "Not saved: a, b, c." (the first
    // dozen and how many more) and the reason on the next line.
    QString Message() const;
    // Raises ESaveFailures with these entries, when there are any.
    void ThrowIfAny() const;

    // Once the settings store failed here, its reason: later settings are
    // not tried but noted with it (see TSettingsWriter).
    std::optional<QString> StoreFailure;

private:
    std::vector<Entry> FEntries;
};

class ESaveFailures : public Exception {
public:
    explicit ESaveFailures(TSaveFailures failures);
    const TSaveFailures& Failures() const { return FFailures; }

private:
    TSaveFailures FFailures;
};
