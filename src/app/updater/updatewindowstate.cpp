/*
 * Holds the update window's phase and derives every text and button flag from it, so the window
 * only binds. The updater drives it through the show calls. Most of these change the phase through
 * setPhase, which emits changed only on a real change. showAvailable, showFailed and
 * showNotStarted set the phase directly and always emit, because their texts can change within the
 * same phase. Install progress goes through setProgress, which emits progressChanged for the bar
 * and moves Downloading on to Installing.
 */
#include "app/updater/updatewindowstate.h"

#include "presentation/installwords.h"

#include <QTextDocumentFragment>

UpdateWindowState::UpdateWindowState(QObject *parent) : QObject(parent) {}

QString UpdateWindowState::title() const
{
    // Hidden has no title; it falls through to the empty string.
    switch (m_phase) {
    case Phase::Hidden:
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
        // m_newVersion is the version passed to the last showAvailable.
        return tr("Downloading Tessel Store %1…").arg(m_newVersion);
    case Phase::Installing:
        return tr("Installing Tessel Store %1…").arg(m_newVersion);
    case Phase::Relaunching:
        return tr("Starting Tessel Store %1…").arg(m_newVersion);
    case Phase::Failed:
        return tr("The update could not be installed.");
    }
    return QString();
}

QString UpdateWindowState::message() const
{
    switch (m_phase) {
    case Phase::Hidden:
    case Phase::Checking:
    case Phase::Relaunching:
        break;
    case Phase::Downloading:
    case Phase::Installing:
        // The line under the bar comes from the current install step.
        return InstallWords::step(m_step);
    case Phase::UpToDate:
        return tr("Tessel Store %1 is the newest version.").arg(m_runningVersion);
    case Phase::CheckFailed:
        return tr("Tessel Store could not read its update feed. Check your connection and try again.");
    case Phase::Available:
        return tr("Tessel Store %1 is now available — you have %2. Would you like to install it now?")
            .arg(m_newVersion, m_runningVersion);
    case Phase::Failed:
        // With no failure kind, the install itself succeeded but the new copy did not start, since
        // showNotStarted clears the kind.
        if (!m_failure)
            return tr("Tessel Store %1 did not start, so Tessel Store %2 was put back and keeps running.")
                .arg(m_newVersion, m_runningVersion);
        switch (*m_failure) {
        case InstallFailure::Kind::Download:
            return tr("The download did not finish. Check your connection and try again. Tessel Store %1 stays "
                      "as it is.")
                .arg(m_runningVersion);
        case InstallFailure::Kind::BadArchiveSignature:
        case InstallFailure::Kind::BadCodeSignature:
        case InstallFailure::Kind::WrongApp:
            return tr("The update did not pass the security check, so it was not installed. Tessel Store %1 "
                      "stays as it is.")
                .arg(m_runningVersion);
        case InstallFailure::Kind::NoAppInArchive:
        case InstallFailure::Kind::Extract:
            return tr("The update could not be opened. Tessel Store %1 stays as it is.").arg(m_runningVersion);
        case InstallFailure::Kind::CannotReplace:
        case InstallFailure::Kind::FileSystem:
        case InstallFailure::Kind::NoRelease:
        case InstallFailure::Kind::OlderCopyPreferred:
        case InstallFailure::Kind::Cancelled:
            // These kinds, and any kind not named in the switch, all end in the general text about
            // replacing the store's folder.
            break;
        }
        return tr("Tessel Store could not replace itself. Make sure its folder can be written, then try again. "
                  "Tessel Store %1 stays as it is.")
            .arg(m_runningVersion);
    }
    return QString();
}

bool UpdateWindowState::showsProgress() const
{
    return m_phase == Phase::Checking || m_phase == Phase::Downloading || m_phase == Phase::Installing ||
           m_phase == Phase::Relaunching;
}

bool UpdateWindowState::showsChoices() const
{
    return m_phase == Phase::Available || m_phase == Phase::Downloading || m_phase == Phase::Installing ||
           m_phase == Phase::Relaunching;
}

bool UpdateWindowState::showsDismiss() const
{
    return m_phase == Phase::UpToDate || m_phase == Phase::CheckFailed || m_phase == Phase::Failed;
}

bool UpdateWindowState::canClose() const
{
    // From the download until the hand-over ends the window cannot close; every result phase,
    // Available and Failed can.
    return m_phase != Phase::Downloading && m_phase != Phase::Installing && m_phase != Phase::Relaunching;
}

void UpdateWindowState::setRunningVersion(const QString &version)
{
    if (version == m_runningVersion)
        return;
    m_runningVersion = version;
    Q_EMIT changed();
}

void UpdateWindowState::showChecking()
{
    setPhase(Phase::Checking);
}

void UpdateWindowState::showUpToDate()
{
    setPhase(Phase::UpToDate);
}

void UpdateWindowState::showCheckFailed()
{
    setPhase(Phase::CheckFailed);
}

void UpdateWindowState::showAvailable(const QString &version, const std::optional<QString> &releaseNotes)
{
    // Embedded objects such as images become object replacement characters in the plain text.
    // These are dropped and the ends trimmed, and absent notes give an empty string.
    m_newVersion = version;
    // Shown as plain text: a feed's markup never reaches the window, nor loads anything.
    m_releaseNotes = releaseNotes ? QTextDocumentFragment::fromHtml(*releaseNotes)
                                        .toPlainText()
                                        .remove(QChar::ObjectReplacementCharacter)
                                        .trimmed()
                                  : QString();
    // New texts even when the phase stays.
    m_phase = Phase::Available;
    Q_EMIT changed();
}

void UpdateWindowState::showDownloading()
{
    // Reset first: the phase is not Downloading yet, so the reset only emits progressChanged, and
    // the bar starts from a default step rather than from a previous install's last one.
    setProgress(InstallProgress{});
    setPhase(Phase::Downloading);
}

void UpdateWindowState::setProgress(const InstallProgress &step)
{
    // An equal step is ignored, so repeated reports emit nothing.
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT progressChanged();
    // In Downloading, a step whose phase is no longer downloading moves the window to Installing,
    // and setPhase emits changed for that. Outside Downloading and Installing, only the bar's
    // value changes.
    if (m_phase == Phase::Downloading && step.phase != InstallProgress::Phase::Downloading)
        setPhase(Phase::Installing);
    else if (m_phase == Phase::Downloading || m_phase == Phase::Installing)
        Q_EMIT changed(); // the step's line
}

void UpdateWindowState::showRelaunching()
{
    setPhase(Phase::Relaunching);
}

void UpdateWindowState::showFailed(InstallFailure::Kind kind)
{
    m_failure = kind;
    // New texts even when the phase stays.
    m_phase = Phase::Failed;
    Q_EMIT changed();
}

void UpdateWindowState::showNotStarted()
{
    m_failure.reset();
    // New texts even when the phase stays.
    m_phase = Phase::Failed;
    Q_EMIT changed();
}

void UpdateWindowState::hide()
{
    setPhase(Phase::Hidden);
}

void UpdateWindowState::setPhase(Phase phase)
{
    // The same phase again emits nothing.
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT changed();
}
