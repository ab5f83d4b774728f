#include "install/archivedownload.h"

#include "install/downloadturns.h"
#include "install/installcancellation.h"
#include "install/partialdownload.h"
#include "net/boundedtransfer.h"
#include "net/httpcomplete.h"
#include "net/httpfetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTemporaryFile>
#include <qcoronetworkreply.h>

namespace {

using Kind = InstallFailure::Kind;

// How one request ended: with the archive or a failure, or with the kept bytes of no use
// (the server cannot continue them), so that the whole archive must be asked for.
struct Attempt
{
    Expected<ArchiveDownload::Downloaded, InstallFailure> result;
    bool startOver = false;
};

// What the server named the version of the file it answers with, for If-Range: a strong ETag,
// else the time it was last changed.
QByteArray validatorOf(const QNetworkReply *reply)
{
    const QByteArray etag = reply->rawHeader("ETag");
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return etag;
    return reply->rawHeader("Last-Modified");
}

int statusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The file the bytes go to: the kept one, continued from `from`, or a new one in the folder.
std::unique_ptr<QFile> openTarget(const QString &folder, const PartialDownload *partial, qint64 from)
{
    if (!partial) {
        auto temporary = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.download-XXXXXX"));
        return temporary->open() ? std::move(temporary) : nullptr;
    }
    QDir().mkpath(QFileInfo(partial->path()).absolutePath());
    auto kept = std::make_unique<QFile>(partial->path());
    // Bytes kept before stay until an answer replaces them.
    if (!kept->open(QIODevice::ReadWrite) || (from > 0 && !kept->resize(from)) || !kept->seek(from))
        return nullptr;
    return kept;
}

QCoro::Task<Attempt> attempt(QNetworkAccessManager *session, QUrl url, QString folder, TransferLimits limits,
                             ProgressCallback progress, std::shared_ptr<InstallCancellation> cancellation,
                             const PartialDownload *partial, qint64 from)
{
    const std::unique_ptr<QFile> file = openTarget(folder, partial, from);
    if (!file)
        co_return Attempt{InstallFailure::of(
            Kind::FileSystem, QStringLiteral("cannot create a file in %1").arg(partial ? partial->path() : folder))};
    QNetworkRequest request(url);
    if (from > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
        request.setRawHeader("If-Range", partial->validator());
    }
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(session->get(request));
    QNetworkReply *raw = reply.get();
    // Where this answer's bytes start in the archive: `from` while it continues the kept bytes.
    const auto offset = std::make_shared<qint64>(0);
    bool answered = false;     // the first piece told what the answer is
    bool unusable = false;     // a 206 that does not continue the kept bytes
    bool validated = from > 0; // the bytes' validator is kept, so they may be continued later
    // An error page is no part of an archive: its bytes are read and dropped, never written.
    auto carriesArchive = [raw] { return statusOf(raw) == 200 || statusOf(raw) == 206; };
    // Each piece goes to the file as it arrives; QFile's own buffer is all that waits.
    auto write = [&](const QByteArray &chunk) {
        if (!answered && carriesArchive()) {
            answered = true;
            if (from > 0 && statusOf(raw) == 206) {
                const std::optional<HTTPComplete::ContentRange> range =
                    HTTPComplete::contentRange(QString::fromLatin1(raw->rawHeader("Content-Range")));
                if (!range || range->first != from) {
                    unusable = true;
                    return false;
                }
                *offset = from;
            } else if (partial && (!file->resize(0) || !file->seek(0))) {
                return false; // the whole file, in place of what was kept
            }
            validated = partial && partial->keepValidator(validatorOf(raw));
        }
        return !carriesArchive() || file->write(chunk) == chunk.size();
    };
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [progress, offset](qint64 received, qint64 total) {
        progress(InstallProgress{.phase = InstallProgress::Phase::Downloading,
                                 .bytesDone = *offset + received,
                                 .bytesTotal = total > 0 ? *offset + total : 0});
    });
    if (cancellation) {
        if (cancellation->isCancelled())
            co_return Attempt{
                InstallFailure::of(Kind::Cancelled, QStringLiteral("cancelled before %1").arg(url.toString()))};
        QObject::connect(cancellation.get(), &InstallCancellation::cancelled, raw, &QNetworkReply::abort);
    }
    // The task is held before it is awaited: GCC 12 destroys the temporaries of a call made
    // inside the co_await expression twice.
    QCoro::Task<BoundedTransfer::Outcome> receiving = BoundedTransfer::receive(raw, limits, write);
    const BoundedTransfer::Outcome outcome = co_await receiving;
    const bool written = (outcome != BoundedTransfer::Outcome::ChunkRefused || unusable) && file->flush();
    const auto fail = [&](Kind kind, const QString &detail) {
        // Bytes cut short (by the connection, a slow server or a stop) are kept to continue, and
        // so are kept bytes no answer replaced (a busy server); others not.
        const bool interrupted =
            outcome == BoundedTransfer::Outcome::DeadlinePassed || outcome == BoundedTransfer::Outcome::TooSlow ||
            kind == Kind::Cancelled ||
            (kind == Kind::Download && (HTTPFetch::transferFailed(raw) || (from > 0 && !answered)));
        if (partial && !(interrupted && validated))
            partial->discard();
        return Attempt{InstallFailure::of(kind, detail)};
    };

    if (InstallCancellation::requested(cancellation.get()))
        co_return fail(Kind::Cancelled, QStringLiteral("%1 cancelled").arg(url.toString()));
    // Kept bytes the server cannot continue: the whole file, once more.
    if (from > 0 && (unusable || statusOf(raw) == 416))
        co_return Attempt{InstallFailure::of(Kind::Download, QString()), true};
    if (!written)
        co_return fail(Kind::FileSystem,
                       QStringLiteral("cannot write %1: %2").arg(file->fileName(), file->errorString()));
    if (outcome != BoundedTransfer::Outcome::Finished)
        co_return fail(Kind::Download,
                       QStringLiteral("%1 given up: %2").arg(url.toString(), BoundedTransfer::reason(outcome, limits)));
    if (HTTPFetch::transferFailed(raw))
        co_return fail(Kind::Download, raw->errorString());
    if (!HTTPComplete::isComplete(raw, file->size() - *offset, *offset)) {
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        co_return fail(Kind::Download, QStringLiteral("HTTP %1 from %2 is not the whole archive (%3 bytes)")
                                           .arg(status.isValid() ? status.toString() : QStringLiteral("-"),
                                                url.toString(), QString::number(file->size())));
    }

    const QString destination = folder + u'/' + ArchiveDownload::fileName(url);
    QFile::remove(destination);
    if (!file->rename(destination))
        co_return fail(Kind::FileSystem,
                       QStringLiteral("cannot rename to %1: %2").arg(destination, file->errorString()));
    if (auto *temporary = qobject_cast<QTemporaryFile *>(file.get()))
        temporary->setAutoRemove(false);
    if (partial)
        partial->discard();
    co_return Attempt{ArchiveDownload::Downloaded{destination, *offset > 0}};
}

} // namespace

namespace ArchiveDownload {

QString fileName(const QUrl &url)
{
    const QString name = url.path(QUrl::FullyDecoded).section(u'/', -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'\0'))
        return QStringLiteral("archive");
    return name;
}

QCoro::Task<Expected<Downloaded, InstallFailure>> download(QNetworkAccessManager *session, QUrl url, QString folder,
                                                           TransferLimits limits, ProgressCallback progress,
                                                           std::shared_ptr<InstallCancellation> cancellation,
                                                           const PartialDownload *partial)
{
    if (!progress)
        progress = [](const InstallProgress &) {};
    progress(InstallProgress{.phase = InstallProgress::Phase::Downloading});
    QCoro::Task<std::optional<DownloadTurns::Turn>> waiting = DownloadTurns::of(url).take(session, cancellation.get());
    const std::optional<DownloadTurns::Turn> turn = co_await waiting;
    if (!turn)
        co_return InstallFailure::of(Kind::Cancelled, QStringLiteral("stopped waiting for %1").arg(url.toString()));
    if (const qint64 kept = partial ? partial->size() : 0; kept > 0) {
        QCoro::Task<Attempt> continuing = attempt(session, url, folder, limits, progress, cancellation, partial, kept);
        Attempt continued = co_await continuing;
        if (!continued.startOver)
            co_return std::move(continued.result);
    }
    QCoro::Task<Attempt> whole = attempt(session, url, folder, limits, progress, cancellation, partial, 0);
    Attempt done = co_await whole;
    co_return std::move(done.result);
}

} // namespace ArchiveDownload
