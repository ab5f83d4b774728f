/*
 * Runs the store's own self-update: it checks the running bundle's code-signature team off the
 * main thread, then reads the store's feed on a single-shot timer or when the user asks, offers a
 * newer release, downloads and installs it, launches the new copy and quits once that copy takes
 * over. All visible state sits in m_state, and each change emits stateChanged. m_canCheck keeps
 * checks from overlapping and blocks them while an offer stands. start() must come first, because
 * only a successful startUpdater() ever allows a check.
 */
#include "model/storeupdater.h"

#include "platform/runningapplications.h"
#include "selfupdate/selfupdatelog.h"
#include "selfupdate/storeupdatecheck.h"
#include "selfupdate/storeupdateinstall.h"
#include "selfupdate/updaterconfiguration.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <qcorotimer.h>

using Phase = StoreUpdateState::Phase;

// Collects the updater's dependencies from the store environment; quit ends the whole application,
// while replaced and handover are not set here and keep their defaults.
StoreUpdater::Services StoreUpdater::Services::of(const StoreEnvironment &environment)
{
    return {
        .session = environment.session,
        .verifier = environment.verifier,
        .launcher = environment.runningApplications,
        .systemVersion = environment.systemVersion,
        .temporary = environment.locations.temporary,
        .quit = [] { QCoreApplication::quit(); },
        .now = environment.now,
    };
}

// A bundle without an info dictionary is read as an empty map, which makes it unconfigured, so
// start() will not start the updater.
StoreUpdater::StoreUpdater(Bundle running, UserDefaults defaults, Services services, QObject *parent)
    : QObject(parent), m_running(std::move(running)), m_services(std::move(services)),
      m_preferences(std::move(defaults), m_running.infoDictionary().value_or(QVariantMap())),
      m_configured(UpdaterConfiguration::isConfigured(m_running.infoDictionary().value_or(QVariantMap()))),
      m_fromPackageManager(UpdaterConfiguration::fromPackageManager(m_running.infoDictionary().value_or(QVariantMap())))
{
    m_state.runningVersion = UpdaterConfiguration::shownVersion(m_running.infoDictionary().value_or(QVariantMap()));
    // The switch shows the stored choice from the start, also while the updater starts.
    m_automaticallyChecks = m_preferences.automaticallyChecks();
    // Single-shot, because every check plans the next one itself through scheduleNextCheck or the
    // hourly retry.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(false); });
}

StoreUpdater::~StoreUpdater() = default;

void StoreUpdater::start()
{
    // A second call does nothing, so the signature is read at most once per object.
    if (m_started)
        return;
    m_started = true;
    if (m_configured)
        startUpdater();
}

QCoro::Task<> StoreUpdater::startUpdater()
{
    // The coroutine can outlive the object while it waits; after each co_await the guard is
    // checked before any member is touched.
    QPointer<StoreUpdater> self(this);
    const std::shared_ptr<const CodeSignatureVerifier> verifier = m_services.verifier;
    const QString bundle = m_running.path();
    QString failure;
    if (!verifier) {
        failure = QStringLiteral("no code-signature verifier");
    } else {
        // The whole bundle is hashed: off the main thread.
        QFuture<CodeSignatureResult<QString>> reading =
            QtConcurrent::run([verifier, bundle] { return verifier->team(bundle); });
        const CodeSignatureResult<QString> team = co_await reading;
        if (!self)
            co_return;
        // m_team is set only when the signature is accepted; both the schedule and the hourly
        // retry require it to be non-empty.
        if (team)
            m_team = *team;
        else
            failure = QStringLiteral("the running copy's code signature is not accepted (%1: %2)")
                          .arg(CodeSignatureFailure::name(team.error().kind), team.error().detail);
    }
    // On failure m_canCheck stays false, so neither a user check nor the schedule runs for the
    // rest of the session.
    if (!failure.isEmpty()) {
        qCWarning(lcSelfUpdate).noquote() << QStringLiteral("Tessel Store: the updater did not start: %1").arg(failure);
        co_return;
    }
    setCanCheck(true);
    scheduleNextCheck();
}

void StoreUpdater::setAutomaticallyChecks(bool checks)
{
    // Repeating the current value stores nothing, reschedules nothing and emits no signal.
    if (checks == m_automaticallyChecks)
        return;
    m_automaticallyChecks = checks;
    // Without an updater the switch moves and nothing is kept; with one it is kept at once,
    // also while the updater is still starting.
    if (m_configured)
        m_preferences.setAutomaticallyChecks(checks);
    scheduleNextCheck();
    Q_EMIT automaticallyChecksChanged();
}

void StoreUpdater::checkForUpdates()
{
    check(true);
}

QCoro::Task<> StoreUpdater::check(bool userAsked)
{
    // This returns at once when the updater never started, when a check is already running, or
    // while an offer stands.
    if (!m_canCheck)
        co_return;
    QPointer<StoreUpdater> self(this);
    setCanCheck(false);
    // A scheduled check stays silent: only a check the user asked for shows the Checking phase and
    // its result.
    if (userAsked)
        setPhase(Phase::Checking);
    const QString build = m_running.string(QStringLiteral("CFBundleVersion"));
    const QUrl feed(m_running.string(QStringLiteral("SUFeedURL")));
    const Expected<std::optional<AppcastRelease>, AppcastFetch::Failure> found =
        co_await StoreUpdateCheck::check(m_services.session, feed, build, m_services.systemVersion);
    if (!self)
        co_return;
    // Only a feed that was read counts as the day's check; one that was not (no network yet,
    // say, at the start of a session) is tried again within the hour.
    if (found) {
        m_preferences.setLastCheck(m_services.now());
        scheduleNextCheck();
    } else if (!m_team.isEmpty() && m_automaticallyChecks) {
        // Starting the timer replaces whatever wait the schedule had pending with a one-hour
        // retry.
        m_schedule.start(std::chrono::hours(1));
    }
    // The preferences decide whether a found release is offered, given whether the user asked;
    // when it is not offered, checking is allowed again.
    if (!found || !found.value() || !m_preferences.offers(*found.value(), userAsked)) {
        // On the schedule nothing new says nothing.
        if (userAsked)
            setPhase(found ? Phase::UpToDate : Phase::CheckFailed);
        setCanCheck(true);
        co_return;
    }
    // m_canCheck stays false here, so no further check runs until closeOffer clears the offer.
    m_offered = *found.value();
    m_state.newVersion = m_offered->shortVersion;
    m_state.releaseNotes = m_offered->releaseNotes;
    m_state.phase = Phase::Available;
    Q_EMIT stateChanged();
}

void StoreUpdater::installUpdate()
{
    install();
}

QCoro::Task<> StoreUpdater::install()
{
    // Only a standing offer can be installed, which ensures m_offered holds a release when it is
    // dereferenced below.
    if (m_state.phase != Phase::Available)
        co_return;
    QPointer<StoreUpdater> self(this);
    // Progress starts empty so the previous install's last step is not shown.
    m_state.step = InstallProgress{};
    setPhase(Phase::Downloading);
    // The download reports on the main thread.
    ProgressCallback progress = [self](const InstallProgress &step) {
        if (self)
            self->setStep(step);
    };
    const Expected<StoreReplacement, InstallFailure> installed = co_await StoreUpdateInstall::install(
        m_services.session, m_services.verifier, m_running.path(), m_team,
        m_running.string(QStringLiteral("SUPublicEDKey")), *m_offered, m_services.temporary, std::move(progress));
    if (!self)
        co_return;
    if (!installed) {
        m_state.failure = installed.error().kind;
        setPhase(Phase::Failed);
        co_return;
    }
    setPhase(Phase::Relaunching);
    Q_EMIT relaunching();
    // handOver gets only the new bundle's path; if it fails, the replacement's putBack restores
    // the old copy.
    const bool replaced = co_await handOver(installed->bundle);
    if (!self)
        co_return;
    // The store quits only when the new copy has started and taken over.
    if (replaced) {
        m_services.quit();
        co_return;
    }
    // The old copy goes back, and this store goes on as it was.
    if (!installed->putBack())
        qCWarning(lcSelfUpdate).noquote() << "the old copy could not be put back in" << installed->bundle;
    // NotStarted still counts as an ended offer in closeOffer, so dismissing from here re-enables
    // checks.
    Q_EMIT stayed();
    setPhase(Phase::NotStarted);
}

QCoro::Task<bool> StoreUpdater::handOver(QString newCopy)
{
    QPointer<StoreUpdater> self(this);
    const Expected<Unit, QString> launched = m_services.launcher
                                                 ? m_services.launcher->launch(newCopy)
                                                 : Expected<Unit, QString>(QStringLiteral("no launcher"));
    if (!launched) {
        qCWarning(lcSelfUpdate).noquote() << "the new copy at" << newCopy << "did not start:" << launched.error();
        co_return false;
    }
    // Without a replaced callback, a successful launch alone counts as a handover.
    if (!m_services.replaced)
        co_return true;
    // replaced() is polled every 100 ms until the handover time runs out.
    const auto deadline = std::chrono::steady_clock::now() + m_services.handover;
    while (!m_services.replaced()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            qCWarning(lcSelfUpdate).noquote() << "the new copy at" << newCopy << "did not take over";
            // A copy that started and hangs is asked to end: two stores would be one too many.
            // It runs from the bundle's place; this store's own copy lies aside by now.
            for (const qint64 process : m_services.launcher->findIn(newCopy)) {
                // This store's own process is never terminated, even if the search finds it in the
                // same place.
                if (process != QCoreApplication::applicationPid())
                    m_services.launcher->terminate(process);
            }
            co_return false;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self)
            co_return false;
    }
    co_return true;
}

void StoreUpdater::remindLater()
{
    if (m_state.phase == Phase::Available)
        closeOffer();
}

void StoreUpdater::skipThisVersion()
{
    if (m_state.phase != Phase::Available)
        return;
    m_preferences.skip(*m_offered);
    closeOffer();
}

void StoreUpdater::dismiss()
{
    if (!m_state.isInstalling())
        closeOffer();
}

void StoreUpdater::closeOffer()
{
    // The offer counts as ended only from Available, Failed or NotStarted; from other phases the
    // phase just returns to Idle and checking stays as it was.
    const bool offerEnded =
        m_state.phase == Phase::Available || m_state.phase == Phase::Failed || m_state.phase == Phase::NotStarted;
    setPhase(Phase::Idle);
    if (offerEnded) {
        m_offered.reset();
        setCanCheck(true);
        // A scheduled check that came while the offer stood comes now.
        scheduleNextCheck();
    }
}

void StoreUpdater::setCanCheck(bool can)
{
    if (can == m_canCheck)
        return;
    m_canCheck = can;
    Q_EMIT canCheckChanged();
}

void StoreUpdater::setPhase(Phase phase)
{
    if (phase == m_state.phase)
        return;
    m_state.phase = phase;
    // A failure reason is kept only while the phase is Failed.
    if (phase != Phase::Failed)
        m_state.failure.reset();
    Q_EMIT stateChanged();
}

void StoreUpdater::setStep(const InstallProgress &step)
{
    if (step == m_state.step)
        return;
    m_state.step = step;
    // Past the download the install goes on in its next phase.
    if (m_state.phase == Phase::Downloading && step.phase != InstallProgress::Phase::Downloading)
        m_state.phase = Phase::Installing;
    Q_EMIT stateChanged();
}

void StoreUpdater::scheduleNextCheck()
{
    // Stopping first means that each call replaces a pending check; nothing is scheduled without
    // an accepted team or with automatic checks off.
    m_schedule.stop();
    if (m_team.isEmpty() || !m_automaticallyChecks)
        return;
    m_schedule.start(m_preferences.untilNextCheck(m_services.now()));
}
