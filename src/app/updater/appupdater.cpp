/*
 * Runs the store's self-update. After start(), it checks the running bundle's code signature off
 * the main thread and, once that is accepted, keeps a single-shot timer for automatic checks. A
 * check reads the feed named in the bundle's info and records the time of a successful read. It
 * then either reports the result to the window state or offers the newer release. An offer leads
 * to the install, then the hand-over to the new copy and quit, or else back to the old copy.
 * m_canCheck is false from a check's start until its result is dealt with or the offer is closed,
 * so checks never overlap each other or an offer.
 */
#include "app/updater/appupdater.h"

#include "platform/runningapplications.h"
#include "selfupdate/selfupdatelog.h"
#include "selfupdate/storeupdatecheck.h"
#include "selfupdate/storeupdateinstall.h"
#include "shell/updaterconfiguration.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <qcorotimer.h>

AppUpdater::Services AppUpdater::Services::of(const StoreEnvironment &environment)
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

AppUpdater::AppUpdater(Bundle running, UserDefaults defaults, Services services, QObject *parent)
    : QObject(parent), m_running(std::move(running)), m_services(std::move(services)),
      m_preferences(std::move(defaults), m_running.infoDictionary().value_or(QVariantMap())),
      m_configured(UpdaterConfiguration::isConfigured(m_running.infoDictionary().value_or(QVariantMap()))),
      m_window(std::make_unique<UpdateWindowState>())
{
    m_window->setRunningVersion(UpdaterConfiguration::shownVersion(m_running.infoDictionary().value_or(QVariantMap())));
    // The switch shows the stored choice from the start, also while the updater starts.
    m_automaticallyChecks = m_preferences.automaticallyChecks();
    // Single-shot: each firing runs one scheduled check, and scheduleNextCheck or the one-hour
    // retry arms it again.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(false); });
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::start()
{
    // Only the first call counts. A bundle without updater configuration never starts the updater,
    // so checks stay disabled for the run.
    if (m_started)
        return;
    m_started = true;
    // The task is not awaited: it runs up to its first co_await and finishes later on the event
    // loop.
    if (m_configured)
        startUpdater();
}

QCoro::Task<> AppUpdater::startUpdater()
{
    QPointer<AppUpdater> self(this);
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
        // The object may have been deleted while the hash ran. self is null then, and the
        // coroutine ends without touching members.
        if (!self)
            co_return;
        if (team)
            m_team = *team;
        else
            failure = QStringLiteral("the running copy's code signature is not accepted (%1: %2)")
                          .arg(CodeSignatureFailure::name(team.error().kind), team.error().detail);
    }
    // On failure canCheck stays false and nothing is ever scheduled, so the updater stays off for
    // this run.
    if (!failure.isEmpty()) {
        qCWarning(lcSelfUpdate).noquote() << QStringLiteral("Tessel Store: the updater did not start: %1").arg(failure);
        co_return;
    }
    setCanCheck(true);
    scheduleNextCheck();
}

void AppUpdater::setAutomaticallyChecks(bool checks)
{
    if (checks == m_automaticallyChecks)
        return;
    m_automaticallyChecks = checks;
    // Without an updater the switch moves and nothing is kept; with one it is kept at once,
    // also while the updater is still starting.
    if (m_configured)
        m_preferences.setAutomaticallyChecks(checks);
    // Turning checks off stops the timer; turning them on arms it for the time left until the next
    // check, once the updater has started.
    scheduleNextCheck();
    Q_EMIT automaticallyChecksChanged();
}

void AppUpdater::checkForUpdates()
{
    check(true);
}

QCoro::Task<> AppUpdater::check(bool userAsked)
{
    // A request made while a check or an offer is in progress is dropped without a word.
    if (!m_canCheck)
        co_return;
    QPointer<AppUpdater> self(this);
    // Cleared before the await, so neither the timer nor a second press can start another check
    // meanwhile.
    setCanCheck(false);
    if (userAsked)
        m_window->showChecking();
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
        m_schedule.start(std::chrono::hours(1));
    }
    // Nothing is offered when the read failed, when the feed had no fitting release, or when the
    // preferences turn the release down for this kind of check.
    if (!found || !found.value() || !m_preferences.offers(*found.value(), userAsked)) {
        // On the schedule nothing new says nothing.
        if (userAsked && !found)
            m_window->showCheckFailed();
        else if (userAsked)
            m_window->showUpToDate();
        setCanCheck(true);
        co_return;
    }
    // canCheck stays false here: the offer holds until closeOffer, or until the install ends.
    m_offered = *found.value();
    m_window->showAvailable(m_offered->shortVersion, m_offered->releaseNotes);
}

void AppUpdater::installUpdate()
{
    install();
}

QCoro::Task<> AppUpdater::install()
{
    // Without an offer, or while an install runs, a press does nothing.
    if (!m_offered || m_installing)
        co_return;
    QPointer<AppUpdater> self(this);
    m_installing = true;
    m_window->showDownloading();
    // The download reports on the main thread, where the window lives.
    const QPointer<UpdateWindowState> window(m_window.get());
    // The callback holds only a guarded pointer, so progress reported after the window state is
    // gone is dropped.
    ProgressCallback progress = [window](const InstallProgress &step) {
        if (window)
            window->setProgress(step);
    };
    const Expected<StoreReplacement, InstallFailure> installed = co_await StoreUpdateInstall::install(
        m_services.session, m_services.verifier, m_running.path(), m_team,
        m_running.string(QStringLiteral("SUPublicEDKey")), *m_offered, m_services.temporary, std::move(progress));
    if (!self)
        co_return;
    m_installing = false;
    if (!installed) {
        m_window->showFailed(installed.error().kind);
        co_return;
    }
    m_window->showRelaunching();
    Q_EMIT relaunching();
    // true means the new copy started and took over; false means this copy must carry on.
    const bool replaced = co_await handOver(installed->bundle);
    if (!self)
        co_return;
    if (replaced) {
        m_services.quit();
        co_return;
    }
    // The old copy goes back, and this store goes on as it was.
    if (!installed->putBack())
        qCWarning(lcSelfUpdate).noquote() << "the old copy could not be put back in" << installed->bundle;
    Q_EMIT stayed();
    m_window->showNotStarted();
}

QCoro::Task<bool> AppUpdater::handOver(QString newCopy)
{
    QPointer<AppUpdater> self(this);
    // With no launcher the launch counts as failed, so the terminate loop below only ever runs
    // when there is a launcher.
    const Expected<Unit, QString> launched = m_services.launcher
                                                 ? m_services.launcher->launch(newCopy)
                                                 : Expected<Unit, QString>(QStringLiteral("no launcher"));
    if (!launched) {
        qCWarning(lcSelfUpdate).noquote() << "the new copy at" << newCopy << "did not start:" << launched.error();
        co_return false;
    }
    // Without a way to tell whether the new copy took over, a copy that started counts as done.
    if (!m_services.replaced)
        co_return true;
    const auto deadline = std::chrono::steady_clock::now() + m_services.handover;
    // Polls every 100 ms until the new copy reports that it took over or m_services.handover has
    // passed; a 10 s hand-over, for example, is at most about 100 polls.
    while (!m_services.replaced()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            qCWarning(lcSelfUpdate).noquote() << "the new copy at" << newCopy << "did not take over";
            // A copy that started and hangs is asked to end: two stores would be one too many.
            // It runs from the bundle's place; this store's own copy lies aside by now.
            for (const qint64 process : m_services.launcher->findIn(newCopy)) {
                // This process's own id is skipped, so only the new copy is asked to end.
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

void AppUpdater::remindLater()
{
    // Acts only while the offer stands; during the install the choices are shown but disabled.
    if (m_window->choicesEnabled())
        closeOffer();
}

void AppUpdater::skipThisVersion()
{
    if (!m_window->choicesEnabled())
        return;
    m_preferences.skip(*m_offered);
    closeOffer();
}

void AppUpdater::dismiss()
{
    // Allowed in every phase but Downloading, Installing and Relaunching. A dismissed check only
    // hides the window: the check runs on and shows its result when it ends.
    if (m_window->canClose())
        closeOffer();
}

void AppUpdater::closeOffer()
{
    // Only an offer or a failed install keeps canCheck false. Closing an up-to-date or
    // failed-check result leaves it as the check set it.
    const bool offerEnded = m_window->phase() == UpdateWindowState::Phase::Available ||
                            m_window->phase() == UpdateWindowState::Phase::Failed;
    m_window->hide();
    if (offerEnded) {
        m_offered.reset();
        setCanCheck(true);
        // A scheduled check that came while the offer stood comes now.
        scheduleNextCheck();
    }
}

void AppUpdater::setCanCheck(bool can)
{
    if (can == m_canCheck)
        return;
    m_canCheck = can;
    Q_EMIT canCheckChanged();
}

void AppUpdater::scheduleNextCheck()
{
    // Stopped first, so a pending firing never survives a reschedule or a switch turned off.
    m_schedule.stop();
    // m_team is filled only once the signature was accepted, so before that, or with automatic
    // checks off, no timer is armed.
    if (m_team.isEmpty() || !m_automaticallyChecks)
        return;
    m_schedule.start(m_preferences.untilNextCheck(m_services.now()));
}
