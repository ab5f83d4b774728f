/*
 * Derives the store's view of one catalog app from the model: it looks up the app's job, installed
 * copy, known release, pending update and skip mark by product ID. It then picks the button's
 * action by precedence and fills the badge, progress, versions and row lines from those same
 * lookups. Nothing is written back to the model, so calling it again after a model change gives
 * the current view.
 */
#include "presentation/appstate.h"

#include "model/storemodel.h"
#include "presentation/installwords.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Open has no title inside the switch; it leaves the switch and takes the return below.
QString titleOf(AppState::Action action)
{
    switch (action) {
    case AppState::Action::TryAgain:
        return QCoreApplication::translate("AppState", "Try Again");
    case AppState::Action::Installing:
        return QCoreApplication::translate("AppState", "Installing…");
    case AppState::Action::Get:
        return QCoreApplication::translate("AppState", "Get");
    case AppState::Action::Update:
        return QCoreApplication::translate("AppState", "Update");
    case AppState::Action::Open:
        break;
    }
    return QCoreApplication::translate("AppState", "Open");
}

} // namespace

AppState AppState::of(const StoreModel &model, const CatalogApp &app)
{
    AppState state;
    const QString &id = app.productID;
    const auto job = model.jobs().constFind(id);
    const auto copy = model.installed().constFind(id);
    const auto release = model.releases().constFind(id);
    const bool installed = copy != model.installed().constEnd();
    const bool known = release != model.releases().constEnd();
    // Updates are a list rather than a map, so a pending update is found by scanning for a
    // matching product ID.
    const bool update = std::any_of(model.updates().cbegin(), model.updates().cend(),
                                    [&id](const CatalogApp &candidate) { return candidate.productID == id; });
    const bool skipped = model.isSkipped(id);
    const bool failed = job != model.jobs().constEnd() && job->state == Job::State::Failed;
    const bool working = job != model.jobs().constEnd() && job->state == Job::State::Working;

    // A failed job shows Try Again even over an installed copy, and a skipped update still offers
    // Update, as a pending one does.
    if (failed)
        state.action = Action::TryAgain;
    else if (working)
        state.action = Action::Installing;
    else if (!installed)
        state.action = Action::Get;
    else if (update || skipped)
        state.action = Action::Update;
    else
        state.action = Action::Open;
    state.actionTitle = titleOf(state.action);
    // Get needs a known release to download: an app with no release shows Get but disabled, while
    // Try Again, Update and Open are always clickable.
    state.enabled = state.action != Action::Installing && (state.action != Action::Get || known);
    if (working) {
        // Read only while working, where job is a valid entry; otherwise progress stays 0 and the
        // step line empty.
        state.indeterminate = !isDeterminate(job->progress);
        state.progress = job->progress.fraction();
        state.stepLine = InstallWords::step(job->progress);
    }
    if (failed && job->failure)
        state.failureMessage = InstallWords::failure(job->failure->kind);

    // A skipped app with no pending update gets the Installed badge, though its action is Update.
    state.badge = update ? Badge::Update : installed ? Badge::Installed : Badge::None;
    state.installed = installed;
    state.important = update && model.isImportant(id);
    state.skipped = skipped;
    state.canSkip = update && !state.important && !working;
    // Revert is offered only for an installed, idle app whose replaced copy is kept.
    if (const auto kept = model.keptCopies().constFind(id); installed && !working && kept != model.keptCopies().cend())
        //: %1 is the version the app goes back to
        state.revertTitle = QCoreApplication::translate("AppState", "Revert to %1").arg(kept->shortVersion);
    if (installed) {
        state.installedVersion = copy->shortVersion;
        state.installedBuild = copy->build;
    }
    if (known) {
        state.availableVersion = release->shortVersion;
        state.availableBuild = release->build;
    }
    state.detail = installed ? QCoreApplication::translate("AppState", "Version %1").arg(copy->shortVersion)
                             : app.taglineFor(model.language());
    // The arrow is not a sentence: it reads the same in every language.
    state.updateDetail =
        installed && known ? copy->shortVersion + QStringLiteral(" \u2192 ") + release->shortVersion : state.detail;
    // This sentence overrides both lines, the version arrow included.
    if (job != model.jobs().constEnd() && job->state == Job::State::OpensAtNextStart && installed)
        state.detail = state.updateDetail = InstallWords::opensAtNextStart(copy->shortVersion, app.name);
    return state;
}
