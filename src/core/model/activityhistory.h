#pragma once

#include "feeds/appcastrelease.h"
#include "install/installfailure.h"
#include "platform/locations.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One thing the store did to an app: an install, an update or a revert, done or failed.
struct Activity
{
    enum class Kind { Install, Update, Revert };

    QString productID;
    Kind kind = Kind::Install;
    QString fromVersion; // the copy's version before; empty for an install
    QString toVersion;
    QDateTime time;
    std::optional<InstallFailure> failure; // none: it was done
    // What the version it put in place says it changed, as its feed wrote it (the first
    // notesLimit characters).
    std::optional<QString> notes;
    AppcastRelease::NotesFormat notesFormat = AppcastRelease::NotesFormat::Html;

    // {"id", "kind" ("install", "update", "revert"), "from", "to", "time" (ISO 8601, UTC),
    // "outcome" ("done" or the failure's name), "reason", "notes", "notesFormat"}; from, reason
    // and notes are null when there are none.
    QJsonObject toJson() const;
    static std::optional<Activity> fromJson(const QJsonObject &object);

    static constexpr qsizetype notesLimit = 16 * 1024;

    bool operator==(const Activity &) const = default;
};

// What the store did, newest first, kept in "Tessel Store/History.json" in the user's data
// folder across restarts. A file that cannot be read is set aside ("History.json.damaged")
// and the history starts anew; it is never a reason not to start.
class ActivityHistory
{
public:
    static QString path(const Locations &locations);
    // The most it keeps; the oldest go first.
    static constexpr qsizetype limit = 1000;

    explicit ActivityHistory(QString path);

    const QList<Activity> &entries() const { return m_entries; }
    // Keeps it first, after what other processes recorded meanwhile; false when the file could
    // not be written (the entry is still listed).
    bool record(Activity activity);

private:
    void load();

    QString m_path;
    QList<Activity> m_entries;
};
