#pragma once

#include "platform/locations.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QSet>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

// An archive's bytes received so far, kept so that an interrupted download continues where it
// stopped, across restarts: the bytes in "KEY.part" and, in "KEY.validator", the ETag or
// Last-Modified the server sent with them; bytes without a validator are never continued.
// The key names the archive's address and signature, so another release never continues them.
class PartialDownload
{
public:
    // "Tessel Store/Downloads" in the user's cache folder.
    static QString folder(const Locations &locations);
    static QString key(const QUrl &url, const QString &signature);

    PartialDownload(QString folder, const QUrl &url, const QString &signature);

    const QString &path() const { return m_path; }
    // The bytes that can be continued: none without a validator.
    qint64 size() const;
    QByteArray validator() const;
    // Records the validator of the bytes being written; false, and none kept, when it is empty
    // or too long to be one.
    bool keepValidator(const QByteArray &validator) const;
    // Removes the bytes and their validator.
    void discard() const;

    // Removes what is older than a week and, when given, what belongs to no key in `offered`;
    // never the bytes a download is writing (lock()).
    static void prune(const QString &folder, const std::optional<QSet<QString>> &offered, const QDateTime &now);

    // Whether this process may write the bytes: one download of a release at a time, across
    // processes (the store and the command-line tool). Held until the object ends.
    bool lock();

private:
    QString m_path;
    QString m_validatorPath;
    std::shared_ptr<QLockFile> m_lock;
};
