/*
 * Bounds the dialog's list and builds its messages. Add accepts links until the row count or the
 * character total would pass its limit. It then latches FCut, so every later link is refused
 * however small; only Clear resets the latch and frees the memory.
 */
#include "CatalogueList.h"

#include "ShownText.h"

bool TCatalogueList::Add(TMapLink link)
{
    const qsizetype characters = link.Caption.size() + link.Location.size();
    // The limit is tested as a subtraction so the sum never overflows. With MaxCharacters 100 and
    // 90 held, a link of 10 is accepted and one of 11 is refused.
    if (FCut || qsizetype(FLinks.size()) >= FLimits.MaxRows || characters > FLimits.MaxCharacters - FCharacters) {
        FCut = true;
        return false;
    }
    FCharacters += characters;
    FLinks.push_back(std::move(link));
    return true;
}

void TCatalogueList::Clear()
{
    // Given back, not kept for the next page.
    std::vector<TMapLink>().swap(FLinks);
    FCharacters = 0;
    FCut = false;
}

QString CatalogueNotListedMessage(const QString& address, const QString& reason, const QString& detail)
{
    const QString why = reason.isEmpty() ? QStringLiteral("no answer") : ShownText(reason);
    QString message = QStringLiteral("The catalogue could not be downloaded from %1: %2.").arg(ShownText(address), why);
    if (!detail.isEmpty())
        message += u'\r' + ShownText(detail);
    return message;
}

QString CatalogueCutMessage(const QString& address, qsizetype listed)
{
    if (listed == 0)
        return QStringLiteral("The catalogue at %1 is too large to be listed whole: the part that could be read offers no map set.")
            .arg(ShownText(address));
    return QStringLiteral("The catalogue at %1 is too large to be listed whole: the list shows its first %2 map sets.")
        .arg(ShownText(address))
        .arg(listed);
}
