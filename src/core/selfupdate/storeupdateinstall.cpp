/*
 * Replaces the running store's bundle with a downloaded release. run builds a catalog entry for
 * the store from the running bundle's identifier, the team and the public key, so the release goes
 * through ReleasePreparation as an app's would, into a new work folder. The prepared bundle is
 * then swapped with the running one on a worker thread, and the work folder and the set-aside old
 * bundle go into the StoreReplacement. install wraps run and logs a failure's kind and detail
 * before handing the result on as it came.
 */
#include "selfupdate/storeupdateinstall.h"

#include "install/bundleplacement.h"
#include "install/releasepreparation.h"
#include "install/workfolder.h"
#include "platform/bundle.h"
#include "selfupdate/selfupdatelog.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace StoreUpdateInstall {
namespace {

using Result = Expected<StoreReplacement, InstallFailure>;

QCoro::Task<Result> run(QNetworkAccessManager *session, std::shared_ptr<const CodeSignatureVerifier> verifier,
                        QString runningBundle, QString runningTeam, QString publicKey, AppcastRelease release,
                        QString temporary, ProgressCallback progress, ArchiveLimits limits)
{
    CatalogApp store;
    // Read from the running bundle, so the release must carry this same identifier.
    store.bundleID = Bundle::at(runningBundle).string(QStringLiteral("CFBundleIdentifier"));
    store.teamID = runningTeam;
    store.sparklePublicKey = publicKey;
    // Checked before anything is downloaded: without both, no release could be matched to the
    // store.
    if (store.bundleID.isEmpty() || store.teamID.isEmpty())
        co_return InstallFailure::of(
            InstallFailure::Kind::WrongApp,
            QStringLiteral("the running store at %1 names no identifier or team").arg(runningBundle));
    // Removed when the replacement ends, or the install fails; those of killed installs go first.
    Expected<WorkFolder, QString> workFolder = WorkFolder::create(temporary);
    if (!workFolder)
        co_return InstallFailure::of(InstallFailure::Kind::FileSystem, workFolder.error());
    const Expected<QString, InstallFailure> prepared =
        co_await ReleasePreparation::prepare(session, std::move(verifier), store, std::move(release),
                                             workFolder->path(), QString(), limits, std::move(progress));
    if (!prepared)
        co_return prepared.error();
    // The prepared bundle's path, inside the work folder.
    const QString bundle = prepared.value();
    // Never into the Applications folders, nor registered: the store's own desktop entry names
    // its bundle's path, which stays.
    QFuture<Expected<BundlePlacement::SwappedOut, InstallFailure>> swapping =
        QtConcurrent::run([bundle, runningBundle] { return BundlePlacement::swap(bundle, runningBundle); });
    Expected<BundlePlacement::SwappedOut, InstallFailure> previous = co_await swapping;
    // On a failed swap the work folder ends with this coroutine; on success it moves into the
    // replacement and lives as long as its last shared owner.
    if (!previous)
        co_return std::move(previous).error();
    co_return StoreReplacement{runningBundle, std::make_shared<const WorkFolder>(std::move(workFolder).value()),
                               std::move(previous).value()};
}

} // namespace

QCoro::Task<Expected<StoreReplacement, InstallFailure>>
install(QNetworkAccessManager *session, std::shared_ptr<const CodeSignatureVerifier> verifier, QString runningBundle,
        QString runningTeam, QString publicKey, AppcastRelease release, QString temporary, ProgressCallback progress,
        ArchiveLimits limits)
{
    // Copied first because release is moved into run and cannot be read afterwards for the log.
    const QString build = release.build;
    Result result =
        co_await run(session, std::move(verifier), std::move(runningBundle), std::move(runningTeam),
                     std::move(publicKey), std::move(release), std::move(temporary), std::move(progress), limits);
    // Only failures are logged.
    if (!result)
        qCWarning(lcSelfUpdate).noquote()
            << "the store's update to" << build << "failed:" << InstallFailure::name(result.error().kind) << "-"
            << result.error().detail;
    co_return result;
}

} // namespace StoreUpdateInstall
