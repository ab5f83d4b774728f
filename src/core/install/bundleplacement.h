#pragma once

#include "install/installfailure.h"
#include "install/workfolder.h"
#include "platform/locations.h"
#include "support/expected.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppRegistry;

namespace BundlePlacement {

// What the store makes in an Applications folder (a bundle being staged there) is named with
// this prefix and never ends in ".app".
inline const QString ownEntryPrefix = QStringLiteral(".tessel-");

// Whether an entry of an Applications folder is of the store's own making, and so never an
// installed app, whatever it holds.
bool isOwnEntry(const QString &name);

// Removes what dead installs left in the Applications folders (staging folders no live
// install holds, and the names the store once staged under).
void removeStale(const Locations &locations);

// The copy a replacement took out of its place: where it lies now, until the object ends (with
// the staging folder it may lie in) or it is put back.
class SwappedOut
{
public:
    SwappedOut(QString path, std::shared_ptr<const WorkFolder> staging)
        : m_staging(std::move(staging)), m_path(std::move(path))
    {}

    const QString &path() const { return m_path; }
    // Exchanges it with what now lies at target, in one step: the replacement undone, the new
    // copy where this one was.
    bool putBack(const QString &target) const;

private:
    std::shared_ptr<const WorkFolder> m_staging; // none when it lies beside the new copy's source
    QString m_path;
};

// Swaps the new bundle into the old one's place in one atomic exchange (after first copying it
// into a staging folder beside the old one when the two are on different file systems).
Expected<SwappedOut, InstallFailure> swap(const QString &bundle, const QString &target);

// Puts a verified bundle in place and registers it. Replacing swaps the new bundle with the
// old one in one atomic exchange (after first copying it into a staging folder beside the old
// one when the two are on different file systems), so the installed copy is never missing,
// not even after a crash; the old bundle is handed to keepOld afterwards, and removed when it
// is not kept (there is no keepOld, or it returns false). A fresh install goes into
// the first Applications folder that takes it and has nothing of that name yet, whole or not
// at all. Either failing is CannotReplace, with what could not be written.
Expected<QString, InstallFailure> place(const QString &bundle, const std::optional<QString> &replacing,
                                        const Locations &locations, AppRegistry *registry,
                                        const std::function<bool(const QString &old)> &keepOld = {});

} // namespace BundlePlacement
