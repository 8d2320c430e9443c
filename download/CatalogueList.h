#pragma once
// The rows of the dialog's list, bounded as a whole: one caption is cut
// (CatalogueLinks.h), but a page of 16 MB can offer a million links, or a
// hundred thousand captions of a thousand characters. The list keeps the
// page's first links while there is room and says when it was cut.

#include "CatalogueLinks.h"

#include <QString>
#include <vector>

struct TCatalogueListLimits {
    qsizetype MaxRows = 100 * 1000;
    // Captions and addresses together, in characters (16M: 32 MB held).
    qsizetype MaxCharacters = qsizetype(16) * 1024 * 1024;
};

class TCatalogueList {
public:
    explicit TCatalogueList(TCatalogueListLimits limits = {}) : FLimits(limits) {}

    // Appends the link while it fits; false, Cut() set and nothing changed
    // once it does not, for this and every later link.
    bool Add(TMapLink link);
    const std::vector<TMapLink>& Links() const { return FLinks; }
    // A link did not fit: the page offers more than the list holds.
    bool Cut() const { return FCut; }
    void Clear();

private:
    TCatalogueListLimits FLimits;
    std::vector<TMapLink> FLinks;
    qsizetype FCharacters = 0;
    bool FCut = false;
};

// The messages of the dialog about its list. address: the catalogue's.
// The catalogue could not be fetched: the getter's reason, and on a line
// of its own what libcurl said when it said something.
QString CatalogueNotListedMessage(const QString& address, const QString& reason, const QString& detail);
// The list holds only the page's first links: the list is full, or the
// page is too large for the parser to read whole.
QString CatalogueCutMessage(const QString& address, qsizetype listed);
