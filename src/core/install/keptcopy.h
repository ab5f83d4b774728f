#pragma once

#include "platform/locations.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// The copy an update replaced, kept so that the update can be undone: of each app's last update
// only, in "Tessel Store/Previous/ID" in the user's data folder, beside "kept.json" with its
// version, build and the time it was replaced.
struct KeptCopy
{
    QString bundle; // the kept .app
    QString shortVersion;
    QString build;
    QDateTime replaced;

    // Empty for an identifier that is not a plain name: nothing is kept of that app.
    static QString folder(const Locations &locations, const QString &productID);

    // Moves the replaced copy there, in place of the one kept before. False when it could not
    // be kept whole; the copy may then still lie where it was.
    static bool keep(const QString &copy, const Locations &locations, const QString &productID,
                     const QString &shortVersion, const QString &build, const QDateTime &replaced);
    static std::optional<KeptCopy> of(const Locations &locations, const QString &productID);
    // Every app's kept copy, by identifier, from one look at the folder.
    static QHash<QString, KeptCopy> all(const Locations &locations);
    // Removes what is kept of the app.
    static void forget(const Locations &locations, const QString &productID);

    bool operator==(const KeptCopy &) const = default;
};
