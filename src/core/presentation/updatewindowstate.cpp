/*
 * Holds the updater's latest state and derives the update window's texts and flags from its phase.
 * show stores each new state, converts the release notes to plain text only when they change, and
 * emits progressChanged for a new step and changed for anything else. A download's progress then
 * moves the bar without re-reading every other binding. Title and message switch on the phase, and
 * a failed install picks its sentence by the failure's kind.
 */
#include "presentation/updatewindowstate.h"

#include "model/storeupdater.h"
#include "presentation/installwords.h"
#include "presentation/notestext.h"

using Phase = StoreUpdateState::Phase;

UpdateWindowState::UpdateWindowState(const StoreUpdater *updater, QObject *parent) : QObject(parent)
{
    // Without an updater the object keeps a default state until show is called.
    if (!updater)
        return;
    show(updater->state());
    // The updater is read again on each signal; the signal carries no state.
    connect(updater, &StoreUpdater::stateChanged, this, [this, updater] { show(updater->state()); });
}

void UpdateWindowState::show(const StoreUpdateState &state)
{
    // An equal state emits nothing.
    if (state == m_state)
        return;
    // The old state is kept so its parts can be compared below.
    const StoreUpdateState previous = std::exchange(m_state, state);
    // Converted only when the notes themselves change, not on every progress step.
    if (state.releaseNotes != previous.releaseNotes)
        m_releaseNotes = state.releaseNotes ? NotesText::fromHtml(*state.releaseNotes) : QString();
    // The new state with the old step differs from the old state only if something besides the
    // step changed.
    StoreUpdateState sameStep = state;
    sameStep.step = previous.step;
    if (state.step != previous.step)
        Q_EMIT progressChanged();
    // A new step alone changes only the line the download and the install show.
    if (sameStep != previous || state.isInstalling())
        Q_EMIT changed();
}

QVariantList UpdateWindowState::notes() const
{
    if (m_releaseNotes.isEmpty())
        return {};
    // One entry: the new version as heading and the plain-text notes as text.
    return {QVariantMap{{QStringLiteral("heading"), m_state.newVersion}, {QStringLiteral("text"), m_releaseNotes}}};
}

QString UpdateWindowState::title() const
{
    switch (m_state.phase) {
    case Phase::Idle:
        // Idle is the hidden window, so it has no title.
        break;
    case Phase::Checking:
        return tr("Checking for updates…");
    case Phase::UpToDate:
        return tr("You’re up to date!");
    case Phase::CheckFailed:
        return tr("The update check failed.");
    case Phase::Available:
        return tr("A new version of Tessel Store is available!");
    case Phase::Downloading:
        return tr("Downloading Tessel Store %1…").arg(m_state.newVersion);
    case Phase::Installing:
        return tr("Installing Tessel Store %1…").arg(m_state.newVersion);
    case Phase::Relaunching:
        return tr("Starting Tessel Store %1…").arg(m_state.newVersion);
    case Phase::Failed:
    case Phase::NotStarted:
        // NotStarted shares the failure title; its message tells that the old copy was put back.
        return tr("The update could not be installed.");
    }
    return QString();
}

QString UpdateWindowState::message() const
{
    switch (m_state.phase) {
    case Phase::Idle:
    case Phase::Checking:
    case Phase::Relaunching:
        // These phases show only a title.
        break;
    case Phase::Downloading:
    case Phase::Installing:
        return InstallWords::step(m_state.step);
    case Phase::UpToDate:
        return tr("Tessel Store %1 is the newest version.").arg(m_state.runningVersion);
    case Phase::CheckFailed:
        return tr("Tessel Store could not read its update feed. Check your connection and try again.");
    case Phase::Available:
        return tr("Tessel Store %1 is now available — you have %2. Would you like to install it now?")
            .arg(m_state.newVersion, m_state.runningVersion);
    case Phase::NotStarted:
        return tr("Tessel Store %1 did not start, so Tessel Store %2 was put back and keeps running.")
            .arg(m_state.newVersion, m_state.runningVersion);
    case Phase::Failed:
        return failureMessage();
    }
    return QString();
}

QString UpdateWindowState::failureMessage() const
{
    // A failure without a kind is taken as a file system failure and gets the sentence at the end.
    switch (m_state.failure.value_or(InstallFailure::Kind::FileSystem)) {
    case InstallFailure::Kind::Download:
        return tr("The download did not finish. Check your connection and try again. Tessel Store %1 stays "
                  "as it is.")
            .arg(m_state.runningVersion);
    case InstallFailure::Kind::BadArchiveSignature:
    case InstallFailure::Kind::BadCodeSignature:
    case InstallFailure::Kind::WrongApp:
        return tr("The update did not pass the security check, so it was not installed. Tessel Store %1 "
                  "stays as it is.")
            .arg(m_state.runningVersion);
    case InstallFailure::Kind::NoAppInArchive:
    case InstallFailure::Kind::Extract:
        return tr("The update could not be opened. Tessel Store %1 stays as it is.").arg(m_state.runningVersion);
    case InstallFailure::Kind::CannotReplace:
    case InstallFailure::Kind::FileSystem:
    case InstallFailure::Kind::NoRelease:
    case InstallFailure::Kind::OlderCopyPreferred:
    case InstallFailure::Kind::Cancelled:
        // These kinds leave the switch and get the sentence below about the store replacing
        // itself.
        break;
    }
    return tr("Tessel Store could not replace itself. Make sure its folder can be written, then try again. "
              "Tessel Store %1 stays as it is.")
        .arg(m_state.runningVersion);
}

bool UpdateWindowState::showsProgress() const
{
    // Checking shows a bar with no known share; only Downloading has one.
    return m_state.phase == Phase::Checking || m_state.isInstalling();
}

bool UpdateWindowState::showsChoices() const
{
    return m_state.phase == Phase::Available || m_state.isInstalling();
}

bool UpdateWindowState::showsDismiss() const
{
    // OK comes with each end state: a finished check, a failed check, or an install that failed or
    // did not start.
    return m_state.phase == Phase::UpToDate || m_state.phase == Phase::CheckFailed || m_state.phase == Phase::Failed ||
           m_state.phase == Phase::NotStarted;
}
