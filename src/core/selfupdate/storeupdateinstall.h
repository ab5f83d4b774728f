#pragma once

#include "feeds/appcastrelease.h"
#include "install/archivedownload.h"
#include "install/archivelimits.h"
#include "install/bundleplacement.h"
#include "install/installfailure.h"
#include "install/workfolder.h"
#include "support/expected.h"

#include <QString>
#include <memory>
#include <qcorotask.h>

class CodeSignatureVerifier;
class QNetworkAccessManager;

// A new store in the running one's place, with the old bundle kept aside until the new copy has
// taken over: the object's end removes the old bundle and the install's work folder.
struct StoreReplacement
{
    QString bundle; // the new copy, where the old one was
    std::shared_ptr<const WorkFolder> work;
    BundlePlacement::SwappedOut previous;

    // The old bundle back in its place, in one exchange; the new one goes with the object.
    bool putBack() const { return previous.putBack(bundle); }
};

namespace StoreUpdateInstall {

// Puts a release of the store in the place of the running store's bundle. The release goes
// through every step an app's install takes (download, the archive's Ed25519 signature under
// the store's own key, unpacking, the announced build) and must carry the running store's
// bundle identifier and a valid code signature of the running store's team. The two bundles
// are then exchanged in one atomic step, so a failure anywhere leaves the running copy as it
// was; the old one is kept aside, to be put back should the new copy not start. The work
// folder "tessel-store-UUID" in the temporary folder goes with the replacement, or at once
// when the install fails.
QCoro::Task<Expected<StoreReplacement, InstallFailure>>
install(QNetworkAccessManager *session, std::shared_ptr<const CodeSignatureVerifier> verifier, QString runningBundle,
        QString runningTeam, QString publicKey, AppcastRelease release, QString temporary, ProgressCallback progress,
        ArchiveLimits limits = ArchiveLimits::standard());

} // namespace StoreUpdateInstall
