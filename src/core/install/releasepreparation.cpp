/*
 * Turns a release into a checked app bundle inside the work folder: download, archive signature,
 * unpacking, choice of the bundle, then code signature. Each blocking step runs on a pool thread
 * and is awaited, progress is told as each phase starts, and a cancellation is looked at before
 * every step after the download. signedBundle is the code-signature step on its own, which
 * Installer::revert also uses for a kept copy.
 */
#include "install/releasepreparation.h"

#include "codesign/catalogrequirement.h"
#include "codesign/codesignatureverifier.h"
#include "install/archiveextractor.h"
#include "install/archivesignature.h"
#include "install/installcancellation.h"
#include "install/installlog.h"
#include "install/partialdownload.h"
#include "install/releasebundle.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace ReleasePreparation {

QCoro::Task<Expected<QString, InstallFailure>>
prepare(QNetworkAccessManager *session, std::shared_ptr<const CodeSignatureVerifier> verifier, CatalogApp app,
        AppcastRelease release, QString work, QString keptDownloads, ArchiveLimits limits, ProgressCallback progress,
        std::shared_ptr<InstallCancellation> cancellation)
{
    using Kind = InstallFailure::Kind;
    using Phase = InstallProgress::Phase;
    // An empty callback is replaced by one that does nothing, so each call below needs no check.
    if (!progress)
        progress = [](const InstallProgress &) {};
    // With no verifier the failure comes before any network work.
    if (!verifier)
        co_return InstallFailure::of(Kind::BadCodeSignature, QStringLiteral("no code-signature verifier"));
    // Captures the cancellation by reference; both live in the coroutine frame, so it stays valid
    // across suspensions. The detail names the step not begun, for example "cancelled before
    // unpacking".
    const auto stopped = [&cancellation](const char *before) -> std::optional<InstallFailure> {
        if (!InstallCancellation::requested(cancellation.get()))
            return std::nullopt;
        return InstallFailure::of(Kind::Cancelled, QStringLiteral("cancelled before ") + QLatin1String(before));
    };
    std::optional<PartialDownload> partial;
    // With no folder for kept downloads, nothing is continued or kept.
    if (!keptDownloads.isEmpty())
        partial.emplace(keptDownloads, release.url, release.edSignature.value_or(QString()));
    // Another process downloads the same release: this one downloads on its own, keeping nothing.
    if (partial && !partial->lock())
        partial.reset();
    QString archive;
    for (;;) {
        QCoro::Task<Expected<ArchiveDownload::Downloaded, InstallFailure>> downloading =
            ArchiveDownload::download(session, release.url, work, limits.forLength(release.length), progress,
                                      cancellation, partial ? &*partial : nullptr);
        const Expected<ArchiveDownload::Downloaded, InstallFailure> downloaded = co_await downloading;
        if (!downloaded)
            co_return downloaded.error();
        archive = downloaded->path;
        if (const std::optional<InstallFailure> stop = stopped("the archive's signature check"))
            co_return *stop;
        progress(InstallProgress{.phase = Phase::Verifying});
        // Each blocking step's future is held in a variable before it is awaited: GCC 12 destroys
        // the arguments of a QtConcurrent call made inside the co_await expression twice.
        QFuture<Expected<Unit, InstallFailure>> checking =
            QtConcurrent::run(&ArchiveSignature::check, archive, release.edSignature, app.sparklePublicKey);
        const Expected<Unit, InstallFailure> signedArchive = co_await checking;
        // A verified archive ends the loop, and its path stays in archive for unpacking.
        if (signedArchive)
            break;
        // Bytes kept from before may not be those of this archive: all of it once more, once.
        if (!downloaded->continued)
            co_return signedArchive.error();
        qCInfo(lcInstall).noquote() << "a continued download of" << release.url.toString()
                                    << "does not verify; downloading it whole";
        // The unverified archive is removed before the loop downloads again.
        QFile::remove(archive);
    }
    if (const std::optional<InstallFailure> stop = stopped("unpacking"))
        co_return *stop;
    progress(InstallProgress{.phase = Phase::Installing});
    // Unpacking goes into work/extracted under the default UnpackLimits and gives the paths found.
    // ReleaseBundle then picks the one matching the catalog's bundle identifier and the release's
    // build.
    QFuture<Expected<QStringList, InstallFailure>> unpacking =
        QtConcurrent::run(&ArchiveExtractor::extract, archive, work + QStringLiteral("/extracted"), UnpackLimits());
    const Expected<QStringList, InstallFailure> unpacked = co_await unpacking;
    if (!unpacked)
        co_return unpacked.error();
    const Expected<QString, InstallFailure> chosen =
        ReleaseBundle::choose(unpacked.value(), app.bundleID, release.build);
    if (!chosen)
        co_return chosen;
    if (const std::optional<InstallFailure> stop = stopped("the code-signature check"))
        co_return *stop;
    const QString bundle = chosen.value();
    QFuture<Expected<QString, InstallFailure>> verifying =
        QtConcurrent::run([bundle, app, verifier] { return signedBundle(bundle, app, *verifier); });
    co_return co_await verifying;
}

Expected<QString, InstallFailure> signedBundle(const QString &bundle, const CatalogApp &app,
                                               const CodeSignatureVerifier &verifier)
{
    // The detail keeps the code-signature failure's kind as a name, "NAME: detail", while the kind
    // becomes BadCodeSignature.
    const CodeSignatureResult<Unit> signature = CatalogRequirement::check(bundle, app, verifier);
    if (!signature)
        return InstallFailure::of(InstallFailure::Kind::BadCodeSignature,
                                  CodeSignatureFailure::name(signature.error().kind) + QStringLiteral(": ") +
                                      signature.error().detail);
    return bundle;
}

} // namespace ReleasePreparation
