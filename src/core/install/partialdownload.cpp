/*
 * Names and looks after the files of one resumable archive download in the cache folder: the
 * bytes, the server's validator and a lock file, all named after a hash of the archive's address
 * and signature. A download takes the key's lock, reads size() and validator() to know what it may
 * continue, and records each new validator. prune clears keys that are old or no longer offered,
 * but never one whose lock is held.
 */
#include "install/partialdownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString partSuffix = QStringLiteral(".part");
const QString validatorSuffix = QStringLiteral(".validator");
const QString lockSuffix = QStringLiteral(".lock");
// ETags are short; anything longer is not one worth sending back.
constexpr qint64 validatorLimit = 1024;

} // namespace

QString PartialDownload::folder(const Locations &locations)
{
    return locations.cacheHome + QStringLiteral("/Tessel Store/Downloads");
}

QString PartialDownload::key(const QUrl &url, const QString &signature)
{
    // The newline keeps address and signature apart in the hashed bytes. The SHA-256 hex is 64
    // characters, of which the first 32 name the files KEY.part, KEY.validator and KEY.lock.
    const QByteArray identity = url.toEncoded() + '\n' + signature.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
}

PartialDownload::PartialDownload(QString folder, const QUrl &url, const QString &signature)
{
    const QString base = folder + u'/' + key(url, signature);
    m_path = base + partSuffix;
    m_validatorPath = base + validatorSuffix;
}

bool PartialDownload::lock()
{
    // The folder is made first so that the lock file can be created in it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    auto lock = std::make_shared<QLockFile>(m_path.chopped(partSuffix.size()) + lockSuffix);
    lock->setStaleLockTime(0); // held as long as the download runs, however long that is
    // tryLock(0) does not wait; a lock held elsewhere fails at once. The shared pointer lets
    // copies of this object share one lock, let go when the last of them ends.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

qint64 PartialDownload::size() const
{
    // Without a validator the bytes cannot be matched to the server's copy, so they count as none
    // and the download starts over.
    return validator().isEmpty() ? 0 : QFileInfo(m_path).size();
}

QByteArray PartialDownload::validator() const
{
    QFile file(m_validatorPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > validatorLimit)
        return {};
    return file.readAll();
}

bool PartialDownload::keepValidator(const QByteArray &validator) const
{
    // Bytes whose validator cannot be kept must not pass for those of the one kept before.
    if (validator.isEmpty() || validator.size() > validatorLimit) {
        QFile::remove(m_validatorPath);
        return false;
    }
    QSaveFile file(m_validatorPath);
    return file.open(QIODevice::WriteOnly) && file.write(validator) == validator.size() && file.commit();
}

void PartialDownload::discard() const
{
    QFile::remove(m_validatorPath);
    QFile::remove(m_path);
}

void PartialDownload::prune(const QString &folder, const std::optional<QSet<QString>> &offered, const QDateTime &now)
{
    // A part last written eight days before now is older than this cut-off and goes.
    const QDateTime oldest = now.addDays(-7);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // The key is the name up to its first dot; keys are hex, so this is all of KEY.
        const QString key = name.section(u'.', 0, 0);
        const bool ours = name.endsWith(partSuffix) || name.endsWith(validatorSuffix);
        if (!ours)
            continue;
        // Bytes and validator go together: by the age of the bytes, which writing renews.
        const QFileInfo part(folder + u'/' + key + partSuffix);
        // Files are kept when the key is offered (or no set is given) and its bytes exist and are
        // recent; a validator whose bytes are gone is removed.
        if ((!offered || offered->contains(key)) && part.exists() && part.lastModified() >= oldest)
            continue;
        // Taking the key's lock without waiting shows that no download is writing it; the lock is
        // let go at the end of each pass.
        QLockFile writing(folder + u'/' + key + lockSuffix);
        writing.setStaleLockTime(0);
        if (writing.tryLock(0))
            QFile::remove(entry.filePath());
    }
}
