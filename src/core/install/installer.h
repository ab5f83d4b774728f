#pragma once

#include "catalog/catalog.h"
#include "feeds/appcastrelease.h"
#include "install/archivedownload.h"
#include "install/archivelimits.h"
#include "install/installfailure.h"
#include "platform/locations.h"
#include "support/expected.h"

#include <memory>
#include <qcorotask.h>

class AppRegistry;
class CodeSignatureVerifier;
class InstallCancellation;
class QNetworkAccessManager;

// Installs and replaces the copies of catalog apps. Holds only where to look and what to
// use; nothing is cached between calls.
class Installer
{
public:
    // Every app's code signature is checked with the verifier; without one, nothing is
    // installed. Downloads stay within archiveLimits.
    Installer(Locations locations, AppRegistry *registry, QNetworkAccessManager *session,
              std::shared_ptr<const CodeSignatureVerifier> verifier,
              ArchiveLimits archiveLimits = ArchiveLimits::standard());

    // Downloads the release, checks the archive's signature, unpacks it, checks that the app
    // is the catalog's (identifier, then code signature) and puts it in place: replacing the
    // installed copy where it is (which is kept, KeptCopy), or into an Applications folder. Everything in between lives
    // in a work folder "tessel-store-UUID" in the temporary folder, removed whatever happens;
    // those of installs that were killed are removed when the next install starts.
    // A cancellation stops it before the new copy is put in place (Cancelled); from there on it
    // finishes. Gives the installed bundle's path; a failure is logged with its reason.
    QCoro::Task<Expected<QString, InstallFailure>>
    install(CatalogApp app, AppcastRelease release, ProgressCallback progress,
            std::shared_ptr<InstallCancellation> cancellation = {}) const;

    // Undoes the app's last update: checks the copy it replaced (KeptCopy) again, its identity
    // and build and its code signature, and exchanges it with the installed one in one step;
    // the newer copy is removed. Gives the bundle's path.
    QCoro::Task<Expected<QString, InstallFailure>> revert(CatalogApp app) const;

private:
    QCoro::Task<Expected<QString, InstallFailure>> run(CatalogApp app, AppcastRelease release,
                                                       ProgressCallback progress,
                                                       std::shared_ptr<InstallCancellation> cancellation) const;

    Locations m_locations;
    AppRegistry *m_registry;
    QNetworkAccessManager *m_session;
    std::shared_ptr<const CodeSignatureVerifier> m_verifier;
    ArchiveLimits m_archiveLimits;
};
