#pragma once

#include "catalog/catalog.h"
#include "feeds/appcastrelease.h"
#include "install/archivedownload.h"
#include "install/archivelimits.h"
#include "install/installfailure.h"
#include "support/expected.h"

#include <memory>
#include <qcorotask.h>

class CodeSignatureVerifier;
class InstallCancellation;
class QNetworkAccessManager;

// What every install does before its bundle is put in place, whichever copy it replaces.
namespace ReleasePreparation {

// Downloads the release into the work folder, checks the archive's signature against the
// app's key (Verifying), unpacks it there, picks the app's bundle of the announced build and
// checks its code signature against the app's identifier and team (Installing). Gives the
// verified bundle, still inside the work folder; each blocking step runs on the thread pool,
// and a cancellation ends the download or stops before the next step (Cancelled).
// With a folder for kept downloads, an interrupted download is continued from there next
// time (PartialDownload); a continued archive that does not verify is downloaded whole once more.
QCoro::Task<Expected<QString, InstallFailure>>
prepare(QNetworkAccessManager *session, std::shared_ptr<const CodeSignatureVerifier> verifier, CatalogApp app,
        AppcastRelease release, QString work, QString keptDownloads, ArchiveLimits limits, ProgressCallback progress,
        std::shared_ptr<InstallCancellation> cancellation = {});

// The bundle, when its code signature holds for the app's identifier and team (BadCodeSignature
// with the reason otherwise). Blocks: call it on the thread pool.
Expected<QString, InstallFailure> signedBundle(const QString &bundle, const CatalogApp &app,
                                               const CodeSignatureVerifier &verifier);

} // namespace ReleasePreparation
