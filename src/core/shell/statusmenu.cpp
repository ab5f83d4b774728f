/*
 * Builds the status menu's entry list and compares entries by their kind and, where one is
 * carried, their payload.
 */
#include "shell/statusmenu.h"

namespace StatusMenu {

bool Entry::operator==(const Entry &other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::UpdateAll)
        return count == other.count;
    if (kind == Kind::CheckStoreUpdate)
        return enabled == other.enabled;
    return true;
}

QList<Entry> entries(int updates, bool canCheckStoreUpdate, bool storeUpdatesFromPackageManager)
{
    using Kind = Entry::Kind;
    // Zero or negative update counts show up-to-date; 3 updates give updateAll(3).
    QList<Entry> shown{
        Entry::simple(Kind::OpenStore),
        Entry::simple(Kind::Separator),
        updates >= 1 ? Entry::updateAll(updates) : Entry::simple(Kind::UpToDate),
        Entry::simple(Kind::CheckAppUpdates),
    };
    // When the package manager updates the store, the list has six entries instead of seven.
    if (!storeUpdatesFromPackageManager)
        shown.append(Entry::checkStoreUpdate(canCheckStoreUpdate));
    shown.append({Entry::simple(Kind::Separator), Entry::simple(Kind::Quit)});
    return shown;
}

} // namespace StatusMenu
