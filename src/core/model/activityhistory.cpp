/*
 * Keeps the store's activity list as a JSON array of objects in one file, newest first, shared by
 * every process that records into it. Activity::toJson and fromJson turn one entry into its object
 * and back through the name tables below. load reads the whole file into m_entries. record takes a
 * lock file, reloads so that what other processes wrote is kept, puts the new entry first, cuts
 * the list to the limit and rewrites the file through QSaveFile. A file that cannot be read whole
 * is renamed aside, and the entries that could be read stay listed.
 */
#include "model/activityhistory.h"

#include "model/modellog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

namespace {

// These names are what the file holds: fromJson drops an entry whose kind name is not in this
// table, so renaming one makes older entries unreadable.
const QList<std::pair<Activity::Kind, QString>> kindNames{
    {Activity::Kind::Install, QStringLiteral("install")},
    {Activity::Kind::Update, QStringLiteral("update")},
    {Activity::Kind::Revert, QStringLiteral("revert")},
};

const QList<std::pair<AppcastRelease::NotesFormat, QString>> formatNames{
    {AppcastRelease::NotesFormat::Html, QStringLiteral("html")},
    {AppcastRelease::NotesFormat::PlainText, QStringLiteral("plain-text")},
    {AppcastRelease::NotesFormat::Markdown, QStringLiteral("markdown")},
    {AppcastRelease::NotesFormat::Unknown, QStringLiteral("unknown")},
};

// Linear lookup from value to name; a value missing from the table gives an empty string, which
// valueNamed does not map back.
template<typename T> QString nameOf(const QList<std::pair<T, QString>> &names, T value)
{
    for (const auto &[known, name] : names) {
        if (known == value)
            return name;
    }
    return QString();
}

// Reverse lookup; nullopt when no pair has that name, which includes a missing or non-string
// field, since toString gives an empty string for those.
template<typename T> std::optional<T> valueNamed(const QList<std::pair<T, QString>> &names, const QString &name)
{
    for (const auto &[known, knownName] : names) {
        if (knownName == name)
            return known;
    }
    return std::nullopt;
}

// JSON null for nullopt, so the key is written either way.
QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

} // namespace

QJsonObject Activity::toJson() const
{
    // An empty fromVersion, as for an install, is written as null, and fromJson reads null back as
    // an empty string, so it survives the round trip. The time is converted to UTC before it is
    // written.
    return QJsonObject{
        {QStringLiteral("id"), productID},
        {QStringLiteral("kind"), nameOf(kindNames, kind)},
        {QStringLiteral("from"), fromVersion.isEmpty() ? QJsonValue() : QJsonValue(fromVersion)},
        {QStringLiteral("to"), toVersion},
        {QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("outcome"), failure ? InstallFailure::name(failure->kind) : QStringLiteral("done")},
        {QStringLiteral("reason"), textOrNull(failure ? std::optional(failure->detail) : std::nullopt)},
        {QStringLiteral("notes"), textOrNull(notes)},
        {QStringLiteral("notesFormat"), nameOf(formatNames, notesFormat)},
    };
}

// Gives nullopt when the id is empty, the kind or outcome is unknown, or the time does not parse.
// A missing reason gives an empty detail, notes that are not a string count as none, and an
// unknown or missing notesFormat becomes Unknown, not the struct's default of Html.
std::optional<Activity> Activity::fromJson(const QJsonObject &object)
{
    Activity activity;
    activity.productID = object.value(QStringLiteral("id")).toString();
    const std::optional<Kind> kind = valueNamed(kindNames, object.value(QStringLiteral("kind")).toString());
    activity.fromVersion = object.value(QStringLiteral("from")).toString();
    activity.toVersion = object.value(QStringLiteral("to")).toString();
    activity.time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    const QString outcome = object.value(QStringLiteral("outcome")).toString();
    if (activity.productID.isEmpty() || !kind || !activity.time.isValid() || outcome.isEmpty())
        return std::nullopt;
    activity.kind = *kind;
    // Any outcome other than "done" must be a name InstallFailure::kindNamed knows; otherwise the
    // whole entry is dropped.
    if (outcome != QLatin1String("done")) {
        const std::optional<InstallFailure::Kind> failure = InstallFailure::kindNamed(outcome);
        if (!failure)
            return std::nullopt;
        activity.failure = InstallFailure::of(*failure, object.value(QStringLiteral("reason")).toString());
    }
    if (const QJsonValue notes = object.value(QStringLiteral("notes")); notes.isString())
        activity.notes = notes.toString();
    activity.notesFormat = valueNamed(formatNames, object.value(QStringLiteral("notesFormat")).toString())
                               .value_or(AppcastRelease::NotesFormat::Unknown);
    return activity;
}

QString ActivityHistory::path(const Locations &locations)
{
    return locations.dataHome + QStringLiteral("/Tessel Store/History.json");
}

ActivityHistory::ActivityHistory(QString path) : m_path(std::move(path))
{
    load();
}

// Replaces the list with what the file holds. A file that cannot be opened, such as one not yet
// written, leaves the list empty and the file untouched.
void ActivityHistory::load()
{
    m_entries.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    // whole stays true only when the document is an array and every element parses. Text that does
    // not parse gives a document that is not an array and has an empty array(), so nothing is
    // listed and the file is set aside.
    bool whole = document.isArray();
    for (const QJsonValue entry : document.array()) {
        std::optional<Activity> activity = Activity::fromJson(entry.toObject());
        whole = whole && activity.has_value();
        if (activity)
            m_entries.append(std::move(*activity));
    }
    if (whole)
        return;
    // Kept for whoever wants to look; what could be read of it stays listed.
    const QString aside = m_path + QStringLiteral(".damaged");
    // An earlier .damaged file is removed first, because QFile::rename does not replace an
    // existing target.
    QFile::remove(aside);
    qCWarning(lcModel).noquote() << "the history" << m_path << "cannot be read whole; set aside as" << aside;
    QFile::rename(m_path, aside);
}

bool ActivityHistory::record(Activity activity)
{
    // Another process (the store, the command-line tool) may have recorded since, and may be
    // recording now: one at a time.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile writing(m_path + QStringLiteral(".lock"));
    writing.lock();
    // The reload happens under the lock, so entries written by other processes since this one last
    // read are kept. A damaged file found here is set aside as well.
    load();
    m_entries.prepend(std::move(activity));
    // With a limit of 1000, a 1001st entry drops the oldest, which sits last because new entries
    // are prepended.
    if (m_entries.size() > limit)
        m_entries.resize(limit);
    QJsonArray array;
    for (const Activity &entry : std::as_const(m_entries))
        array.append(entry.toJson());
    // QSaveFile writes to a temporary file and replaces m_path only at commit, so a failed write
    // leaves the earlier file in place. The new entry stays in m_entries either way.
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!saved)
        qCWarning(lcModel).noquote() << "cannot keep the history in" << m_path << ":" << file.errorString();
    return saved;
}
