/*
 * Runs an install and the undoing of an update for one catalog app. install wraps run and logs any
 * failure that is not a cancellation. run first clears what killed installs left and makes a work
 * folder. It then hands download, archive signature, unpacking and code signature to
 * ReleasePreparation::prepare and refuses to put an older build over a newer installed one. Last,
 * it has BundlePlacement::place put the bundle in on a pool thread, keeping the replaced copy
 * through KeptCopy. revert reads the KeptCopy back, checks it again and swaps it with the
 * installed copy.
 */
#include "install/installer.h"

#include "catalog/version.h"
#include "install/bundleplacement.h"
#include "install/installcancellation.h"
#include "install/installedcopies.h"
#include "install/installlog.h"
#include "install/keptcopy.h"
#include "install/partialdownload.h"
#include "install/releasebundle.h"
#include "install/releasepreparation.h"
#include "install/workfolder.h"
#include "platform/appregistry.h"
#include "support/filetree.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {

using Kind = InstallFailure::Kind;
using Result = Expected<QString, InstallFailure>;

} // namespace

Installer::Installer(Locations locations, AppRegistry *registry, QNetworkAccessManager *session,
                     std::shared_ptr<const CodeSignatureVerifier> verifier, ArchiveLimits archiveLimits)
    : m_locations(std::move(locations)), m_registry(registry), m_session(session), m_verifier(std::move(verifier)),
      m_archiveLimits(archiveLimits)
{}

QCoro::Task<Expected<QString, InstallFailure>>
Installer::install(CatalogApp app, AppcastRelease release, ProgressCallback progress,
                   std::shared_ptr<InstallCancellation> cancellation) const
{
    // Copied before app and release are moved into run, so the log line below can still name them.
    const QString bundleID = app.bundleID;
    const QString build = release.build;
    QCoro::Task<Result> running = run(std::move(app), std::move(release), std::move(progress), std::move(cancellation));
    Result result = co_await running;
    // A cancellation is the user's choice rather than a failure, so only the other kinds are
    // logged, with the kind's stable name and its detail.
    if (!result && result.error().kind != Kind::Cancelled)
        qCWarning(lcInstall).noquote() << "install of" << bundleID << build
                                       << "failed:" << InstallFailure::name(result.error().kind) << "-"
                                       << result.error().detail;
    co_return result;
}

QCoro::Task<Expected<QString, InstallFailure>> Installer::run(CatalogApp app, AppcastRelease release,
                                                              ProgressCallback progress,
                                                              std::shared_ptr<InstallCancellation> cancellation) const
{
    const Installer installer = *this; // the frame keeps what it needs past the first suspension
    // What killed installs left goes first: their work folders (below) and staging folders.
    BundlePlacement::removeStale(installer.m_locations);
    // Removed when the install ends, however it ends.
    const Expected<WorkFolder, QString> workFolder = WorkFolder::create(installer.m_locations.temporary);
    // Without a work folder nothing can be downloaded; the failure is a FileSystem one that
    // carries WorkFolder's reason.
    if (!workFolder)
        co_return InstallFailure::of(Kind::FileSystem, workFolder.error());
    const QString work = workFolder->path();

    // Preparation gives the path of the checked bundle inside work; archive bytes are kept in
    // PartialDownload's cache folder, so a later install can continue them.
    QCoro::Task<Result> preparing = ReleasePreparation::prepare(installer.m_session, installer.m_verifier, app, release,
                                                                work, PartialDownload::folder(installer.m_locations),
                                                                installer.m_archiveLimits, progress, cancellation);
    const Result prepared = co_await preparing;
    // Any failure of preparation, a cancellation included, is passed on unchanged.
    if (!prepared)
        co_return prepared;
    // The last moment to stop: what follows is the exchange, which finishes once begun.
    if (InstallCancellation::requested(cancellation.get()))
        co_return InstallFailure::of(Kind::Cancelled, QStringLiteral("cancelled before the new copy was put in place"));
    const QString bundle = prepared.value();
    const std::optional<InstalledApp> current =
        InstalledCopies(installer.m_locations, installer.m_registry).installed(app);
    // The same build may be put in again; only an installed build that orders after the release's
    // stops it. For example, 120 installed against a release of 118 compares Descending and gives
    // WrongApp.
    if (current && Version::compare(current->build, release.build) == Version::Order::Descending)
        co_return InstallFailure::of(Kind::WrongApp, QStringLiteral("build %1 would replace the newer build %2 at %3")
                                                         .arg(release.build, current->build, current->url));
    // With no installed copy there is nothing to replace, and the bundle goes to an Applications
    // folder instead.
    const std::optional<QString> replacing = current ? std::optional<QString>(current->url) : std::nullopt;
    // The replaced copy is kept, so that the update can be undone.
    const auto keepOld = [current, id = app.productID, locations = installer.m_locations](const QString &old) {
        return KeptCopy::keep(old, locations, id, current->shortVersion, current->build,
                              QDateTime::currentDateTimeUtc());
    };
    // Placement does blocking file work, so it runs on a pool thread; the lambda takes installer
    // by value, not this.
    QFuture<Result> placing = QtConcurrent::run([bundle, replacing, installer, keepOld] {
        return BundlePlacement::place(bundle, replacing, installer.m_locations, installer.m_registry, keepOld);
    });
    co_return co_await placing;
}

QCoro::Task<Expected<QString, InstallFailure>> Installer::revert(CatalogApp app) const
{
    const Installer installer = *this; // the frame keeps what it needs past the first suspension
    // As in run, leftovers of killed installs are removed before anything is read.
    BundlePlacement::removeStale(installer.m_locations);
    const std::optional<KeptCopy> kept = KeptCopy::of(installer.m_locations, app.productID);
    // With nothing kept there is no earlier release to go back to.
    if (!kept)
        co_return InstallFailure::of(Kind::NoRelease,
                                     QStringLiteral("no earlier copy of %1 is kept").arg(app.productID));
    const std::optional<InstalledApp> current =
        InstalledCopies(installer.m_locations, installer.m_registry).installed(app);
    if (!current)
        co_return InstallFailure::of(Kind::CannotReplace, QStringLiteral("%1 is not installed").arg(app.productID));
    // The kept copy is checked as a download is: it lay in a folder the user can write.
    const Result identified = ReleaseBundle::choose({kept->bundle}, app.bundleID, kept->build);
    // An identified copy with no verifier to check it fails as BadCodeSignature; a failed
    // identification is passed on as it is.
    if (!identified || !installer.m_verifier)
        co_return identified ? InstallFailure::of(Kind::BadCodeSignature, QStringLiteral("no code-signature verifier"))
                             : identified;
    QFuture<Result> checking = QtConcurrent::run([bundle = kept->bundle, app, installer] {
        return ReleasePreparation::signedBundle(bundle, app, *installer.m_verifier);
    });
    const Result checked = co_await checking;
    if (!checked)
        co_return checked;
    // On success the newer copy lies at newer->path() and is removed. The kept record is then
    // forgotten, since that copy is now the installed one, and the registry, when there is one, is
    // told of the target path.
    QFuture<Result> placing = QtConcurrent::run([kept = *kept, target = current->url, id = app.productID, installer] {
        Expected<BundlePlacement::SwappedOut, InstallFailure> newer = BundlePlacement::swap(kept.bundle, target);
        if (!newer)
            return Result(std::move(newer).error());
        FileTree::remove(newer->path());
        KeptCopy::forget(installer.m_locations, id);
        if (installer.m_registry)
            installer.m_registry->registerApplication(target);
        return Result(target);
    });
    co_return co_await placing;
}
