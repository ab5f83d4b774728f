#pragma once

#include "platform/locations.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>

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

    // Removes what is older than a week and what belongs to no key in `offered`.
    static void prune(const QString &folder, const QSet<QString> &offered, const QDateTime &now);

private:
    QString m_path;
    QString m_validatorPath;
};
