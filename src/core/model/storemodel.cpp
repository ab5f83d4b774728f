/*
 * Holds the store's state for the interface and runs its work: loading the catalog, reading every
 * app's feed, scanning installed copies, and installing, updating and reverting apps. Data flows
 * from load to loadCatalog (m_apps) and scanInstalled (m_installed), then to checkFeed
 * (m_offered), where chooseRelease fills m_releases. Each change signal is connected to
 * refreshUpdates, which derives m_updates from the installed copies, the chosen releases and the
 * skip choices. install and revert work through a Job in m_jobs keyed by productID, at most one
 * working per app, and record an Activity in the history when the installer has answered. Every
 * coroutine checks a QPointer after each await and returns once the model is gone.
 */
#include "model/storemodel.h"

#include "catalog/catalogloader.h"
#include "catalog/version.h"
#include "feeds/appcastfetch.h"
#include "feeds/linkednotes.h"
#include "install/installcancellation.h"
#include "install/installedcopies.h"
#include "install/partialdownload.h"
#include "model/modellog.h"
#include "platform/folderwatcher.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <qcorotimer.h>

#include <QPointer>
#include <QSet>
#include <QThread>
#include <cmath>

namespace {

// How long the Applications folders must be quiet before a change is acted on: copying
// an app in makes a burst of events, and one rescan after it is enough.
constexpr std::chrono::milliseconds folderQuietPeriod{500};

// How long a running app gets to quit before its install goes on anyway: 50 looks, 100 ms apart.
constexpr int quitChecks = 50;
// 50 looks 100 ms apart give a bound of about five seconds.
constexpr std::chrono::milliseconds quitCheckInterval{100};

// Whether the app was running when its install began, and whether it quit when asked.
enum class Quitting { NotRunning, Quit, StillRunning };

// Asks every running copy of the app to quit (and says so), and waits until all are gone, the
// bound is reached or the install is cancelled. A free function, so that nothing of the model
// is touched across its suspensions, whatever happens to it meanwhile.
QCoro::Task<Quitting> quitIfRunning(std::shared_ptr<RunningApplications> running, QString bundleID,
                                    std::function<void()> asked, std::shared_ptr<InstallCancellation> cancellation)
{
    if (!running)
        co_return Quitting::NotRunning;
    // find runs on the thread pool and is awaited, so the model's thread keeps handling events
    // meanwhile.
    QFuture<QList<qint64>> finding = QtConcurrent::run([running, bundleID] { return running->find(bundleID); });
    const QList<qint64> processes = co_await finding;
    // asked is called only when a copy was found; install passes a callback that reports the
    // WaitingToQuit phase.
    if (!processes.isEmpty())
        asked();
    for (const qint64 process : processes)
        running->terminate(process);
    // True at once for an empty list, so with nothing running the loop below does not sleep.
    const auto allGone = [&running, &processes] {
        return std::none_of(processes.begin(), processes.end(),
                            [&running](qint64 process) { return running->isRunning(process); });
    };
    // Stops at the first of these: all copies gone, the install cancelled, or 50 looks. For
    // example, a copy that quits 320 ms after being asked is seen gone at the look made about 400
    // ms in.
    for (int check = 0; check < quitChecks && !cancellation->isCancelled() && !allGone(); ++check)
        co_await QCoro::sleepFor(quitCheckInterval);
    // No copy found gives NotRunning, even when cancelled; a cancelled wait with copies left gives
    // StillRunning.
    if (processes.isEmpty())
        co_return Quitting::NotRunning;
    co_return allGone() ? Quitting::Quit : Quitting::StillRunning;
}

} // namespace

StoreModel::StoreModel(StoreEnvironment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment)), m_choices(m_environment.defaults),
      m_language(m_environment.preferredLanguages.value(0, QStringLiteral("en"))),
      m_installer(m_environment.locations, m_environment.registry.get(), m_environment.session, m_environment.verifier,
                  m_environment.archiveLimits),
      m_history(ActivityHistory::path(m_environment.locations))
{
    // Any change to the apps, choices, installed copies or releases recomputes m_updates.
    connect(this, &StoreModel::appsChanged, this, &StoreModel::refreshUpdates);
    connect(this, &StoreModel::choicesChanged, this, &StoreModel::refreshUpdates);
    connect(this, &StoreModel::installedChanged, this, &StoreModel::refreshUpdates);
    connect(this, &StoreModel::releasesChanged, this, &StoreModel::refreshUpdates);
    // The callback runs on the watcher's thread. The watcher is a member, and its destructor
    // waits for that thread, so the model is alive whenever the callback posts to it.
    m_folderWatcher =
        std::make_unique<FolderWatcher>(m_environment.locations.applicationsFolders(), folderQuietPeriod, [this] {
            QMetaObject::invokeMethod(this, &StoreModel::scanInstalled, Qt::QueuedConnection);
        });
}

StoreModel::~StoreModel() = default;

// Sets and signals only on a change, so a rescan or reload that finds the same value sends
// nothing.
template<typename T> void StoreModel::assign(T &member, T value, void (StoreModel::*changed)())
{
    if (member == value)
        return;
    member = std::move(value);
    Q_EMIT(this->*changed)();
}

// Feeds are read only when the catalog is Ready, which includes a failed fetch that kept the apps
// of an earlier load.
QCoro::Task<> StoreModel::load()
{
    QPointer<StoreModel> self(this);
    co_await loadCatalog();
    if (!self || m_loadState != LoadState::Ready)
        co_return;
    co_await checkForUpdates();
}

QCoro::Task<> StoreModel::loadCatalog()
{
    // Loading is shown only when nothing was loaded yet; a reload keeps the current list and the
    // Ready state.
    if (m_apps.isEmpty())
        assign(m_loadState, LoadState::Loading, &StoreModel::loadStateChanged);

    const CatalogLoader loader(m_environment.configuration, CatalogLoader::defaultCacheURL(m_environment.locations));
    QPointer<StoreModel> self(this);
    const CatalogLoad load = co_await loader.load(m_environment.session, m_environment.documentLimits);
    if (!self)
        co_return;
    // Either problem may be empty; empty ones are removed, so m_loadProblem is empty when both
    // were.
    QStringList problems{load.serviceProblem, load.cacheProblem};
    problems.removeAll(QString());
    m_loadProblem = problems.join(QStringLiteral("; "));
    if (!m_loadProblem.isEmpty())
        qCWarning(lcModel).noquote() << "the service's catalog could not be used:" << m_loadProblem;

    const CatalogResult &result = load.result;
    if (!result) {
        qCWarning(lcModel) << "no catalog:" << errorName(result.error());
        // Failed only when no earlier load left apps; otherwise the old list stays and the state
        // is Ready.
        assign(m_loadState, m_apps.isEmpty() ? LoadState::Failed : LoadState::Ready, &StoreModel::loadStateChanged);
        co_return;
    }
    assign(m_catalogOrigin, load.origin, &StoreModel::catalogOriginChanged);
    // appsChanged runs refreshUpdates before the rescan below; the rescan runs it again when the
    // installed copies change.
    assign(m_apps, runnableApps(result->apps), &StoreModel::appsChanged);
    assign(m_loadState, LoadState::Ready, &StoreModel::loadStateChanged);
    if (m_environment.prefetchImages)
        m_environment.prefetchImages(m_apps);
    scanInstalled();
}

// Keeps the first record of each productID. An app is kept unless its minimum system version
// compares Descending against this system's major.minor version.
QList<CatalogApp> StoreModel::runnableApps(const QList<CatalogApp> &apps) const
{
    const QString system = m_environment.systemVersion.majorMinor();
    QList<CatalogApp> runnable;
    QSet<QString> seen;
    for (const CatalogApp &app : apps) {
        // Every per-app map is keyed by productID, so a repeated one keeps its first record.
        if (seen.contains(app.productID))
            continue;
        seen.insert(app.productID);
        if (Version::compare(app.minimumSystemVersion, system) != Version::Order::Descending)
            runnable.append(app);
    }
    return runnable;
}

// The release offered for the app when it updates the installed copy; none otherwise.
const AppcastRelease *StoreModel::offeredUpdate(const QString &productID) const
{
    // Non-null only when there is an installed copy and a chosen release, and needsUpdate accepts
    // the release for that copy. The pointer points into m_releases and holds only until that map
    // changes.
    const auto copy = m_installed.constFind(productID);
    const auto release = m_releases.constFind(productID);
    if (copy == m_installed.constEnd() || release == m_releases.constEnd() || !needsUpdate(*copy, *release))
        return nullptr;
    return &*release;
}

void StoreModel::refreshUpdates()
{
    QList<CatalogApp> apps;
    for (const CatalogApp &app : std::as_const(m_apps)) {
        if (offeredUpdate(app.productID) && !isSkipped(app.productID))
            apps.append(app);
    }
    // What matters comes first; otherwise the catalog's order.
    std::stable_partition(apps.begin(), apps.end(),
                          [this](const CatalogApp &app) { return isImportant(app.productID); });
    assign(m_updates, std::move(apps), &StoreModel::updatesChanged);
}

bool StoreModel::isImportant(const QString &productID) const
{
    const AppcastRelease *release = offeredUpdate(productID);
    // Important when the offered release has a critical range that covers the installed build.
    return release && release->critical && release->critical->covers(m_installed.value(productID).build);
}

bool StoreModel::isSkipped(const QString &productID) const
{
    const AppcastRelease *release = offeredUpdate(productID);
    // An important update is never skipped, whatever choice is stored.
    return release && !isImportant(productID) && m_choices.skipped(productID).skips(release->build);
}

void StoreModel::skip(const QString &productID, const QString &build)
{
    // Does nothing without an offered update, or when that update is important. An empty build
    // skips the offered one; revert passes the build it went back from.
    const AppcastRelease *release = offeredUpdate(productID);
    if (!release || isImportant(productID))
        return;
    m_choices.skipped(productID).skip(build.isEmpty() ? release->build : build);
    Q_EMIT choicesChanged();
}

void StoreModel::unskip(const QString &productID)
{
    m_choices.skipped(productID).unskip();
    Q_EMIT choicesChanged();
}

QList<CatalogApp> StoreModel::skippedUpdates() const
{
    QList<CatalogApp> apps;
    for (const CatalogApp &app : m_apps) {
        if (isSkipped(app.productID))
            apps.append(app);
    }
    return apps;
}

void StoreModel::setBetaVersions(bool wanted)
{
    if (wanted == m_choices.betaVersions())
        return;
    m_choices.setBetaVersions(wanted);
    Q_EMIT choicesChanged();
    // The choice changes which releases are admitted, so each app with a feed read chooses again
    // and asks for the notes of releases it now admits. One releasesChanged follows all of them.
    for (auto it = m_offered.cbegin(); it != m_offered.cend(); ++it) {
        chooseRelease(it.key());
        fetchLinkedNotes(it.key());
    }
    Q_EMIT releasesChanged();
}

QStringList StoreModel::feedChannels() const
{
    QStringList channels;
    for (const QList<AppcastRelease> &offered : m_offered) {
        for (const AppcastRelease &release : offered) {
            if (!release.channel.isEmpty())
                channels.append(release.channel);
        }
    }
    // Sorting first makes equal names adjacent, so removeDuplicates leaves each channel once.
    channels.sort();
    channels.removeDuplicates();
    return channels;
}

void StoreModel::scanInstalled()
{
    const QHash<QString, InstalledApp> copies =
        InstalledCopies(m_environment.locations, m_environment.registry.get()).installed(m_apps);
    InstalledMap installed;
    for (auto it = copies.begin(); it != copies.end(); ++it)
        installed.insert(it.key(), it.value());
    // Updated before installedChanged is sent, so listeners see the kept copies that match the new
    // scan.
    m_kept = KeptCopy::all(m_environment.locations);
    assign(m_installed, std::move(installed), &StoreModel::installedChanged);
}

void StoreModel::applicationBecameActive()
{
    scanInstalled();
}

QCoro::Task<> StoreModel::checkForUpdates()
{
    QPointer<StoreModel> self(this);
    // Every fetch starts here, before the first is awaited; each records its own result.
    std::vector<QCoro::Task<>> checks;
    for (const CatalogApp &app : std::as_const(m_apps))
        checks.push_back(checkFeed(app));
    for (QCoro::Task<> &check : checks)
        co_await check;
    if (!self)
        co_return;
    // Set even when some feeds failed; kept downloads are pruned after every check.
    assign(m_lastChecked, m_environment.now(), &StoreModel::lastCheckedChanged);
    pruneKeptDownloads();
}

void StoreModel::pruneKeptDownloads() const
{
    // What a feed offers is only known when every feed was read: otherwise age alone decides.
    std::optional<QSet<QString>> offered;
    if (m_checkFailures.isEmpty()) {
        offered.emplace();
        for (const QList<AppcastRelease> &releases : m_offered) {
            for (const AppcastRelease &release : releases)
                offered->insert(PartialDownload::key(release.url, release.edSignature.value_or(QString())));
        }
    }
    PartialDownload::prune(PartialDownload::folder(m_environment.locations), offered, m_environment.now());
}

QCoro::Task<> StoreModel::checkFeed(CatalogApp app)
{
    QPointer<StoreModel> self(this);
    Expected<QList<AppcastRelease>, AppcastFetch::Problem> releases =
        co_await AppcastFetch::examine(m_environment.session, app.appcastURL(), m_environment.systemVersion,
                                       {.every = true}, m_environment.documentLimits);
    if (!self)
        co_return;
    // Every outcome updates the list of failures. A failed fetch leaves m_offered and m_releases
    // as they were.
    noteCheckOutcome(app.productID, releases ? std::nullopt : std::make_optional(releases.error()));
    if (!releases)
        co_return;
    m_offered.insert(app.productID, std::move(releases).value());
    // The release is chosen before releasesChanged, so refreshUpdates sees the new choice.
    chooseRelease(app.productID);
    Q_EMIT releasesChanged();
    fetchLinkedNotes(app.productID);
}

QList<AppcastRelease> StoreModel::admitted(const QString &productID) const
{
    const AppcastParser::Channels channels = m_choices.channels();
    QList<AppcastRelease> releases;
    // Keeps the feed's order and only the items whose channel the user's channel choice admits.
    for (const AppcastRelease &release : m_offered.value(productID)) {
        if (channels.admit(release.channel))
            releases.append(release);
    }
    return releases;
}

void StoreModel::chooseRelease(const QString &productID)
{
    const QList<AppcastRelease> releases = admitted(productID);
    // The first admitted item that is not informational, in feed order; with none, the app has no
    // chosen release.
    const auto release = std::find_if(releases.cbegin(), releases.cend(),
                                      [](const AppcastRelease &item) { return !item.informational; });
    if (release == releases.cend())
        m_releases.remove(productID);
    else
        m_releases.insert(productID, *release);
    // Always notifies, even when the release equals the one already known.
    Q_EMIT releaseChanged(productID);
}

QList<AppcastRelease> StoreModel::newReleases(const QString &productID) const
{
    const auto copy = m_installed.constFind(productID);
    QList<AppcastRelease> newer;
    for (const AppcastRelease &release : admitted(productID)) {
        if (release.informational)
            continue;
        // Without an installed copy, only the first installable release counts; otherwise every
        // release that needsUpdate accepts for the copy.
        if (copy == m_installed.constEnd())
            return {release};
        if (needsUpdate(*copy, release))
            newer.append(release);
    }
    return newer;
}

void StoreModel::fetchLinkedNotes(const QString &productID)
{
    for (const AppcastRelease &release : newReleases(productID)) {
        const std::optional<QUrl> link = AppcastRelease::linkFor(release.releaseNotesLinks, m_language);
        // Only releases without notes of their own that have a link for m_language are fetched.
        if (release.releaseNotes || !link)
            continue;
        // Asked once a run; a second check finds the answer, or the fetch still on the way.
        if (m_notesAsked.contains(*link))
            continue;
        m_notesAsked.insert(*link);
        fetchNotes(productID, *link);
    }
}

bool StoreModel::awaitingNotes(const QString &productID) const
{
    const QList<AppcastRelease> releases = newReleases(productID);
    return std::any_of(releases.cbegin(), releases.cend(), [this](const AppcastRelease &release) {
        const std::optional<QUrl> link = AppcastRelease::linkFor(release.releaseNotesLinks, m_language);
        // True while a fetch was asked and no answer is stored yet. A failed fetch stores nullopt,
        // which contains still counts as answered.
        return !release.releaseNotes && link && m_notesAsked.contains(*link) && !m_linkedNotes.contains(*link);
    });
}

QCoro::Task<> StoreModel::fetchNotes(QString productID, QUrl url)
{
    QPointer<StoreModel> self(this);
    const std::optional<QString> notes =
        co_await LinkedNotes::fetch(m_environment.session, url, LinkedNotes::cache(m_environment.locations));
    if (!self)
        co_return;
    // A failed fetch stores nullopt as well, so that link is not asked again during this run.
    m_linkedNotes.insert(url, notes);
    Q_EMIT linkedNotesChanged(productID);
}

std::optional<AppcastRelease> StoreModel::informationalRelease(const QString &productID) const
{
    const auto copy = m_installed.constFind(productID);
    if (copy == m_installed.constEnd())
        return std::nullopt;
    // Only the newest item counts: a release to install that came after it says more.
    const QList<AppcastRelease> offered = admitted(productID);
    if (offered.isEmpty() || !offered.first().informational)
        return std::nullopt;
    const AppcastRelease &newest = offered.first();
    // Given only when the newest admitted item is informational, needsUpdate accepts it for the
    // installed copy, and its informational range covers the installed build.
    if (!needsUpdate(*copy, newest) || !newest.informational->covers(copy->build))
        return std::nullopt;
    return newest;
}

void StoreModel::noteCheckOutcome(const QString &productID, std::optional<AppcastFetch::Problem> failure)
{
    // NothingRunnable counts as a successful read. The same failure as before sends no signal, and
    // neither does a success when no failure was listed.
    if (failure && failure->failure != AppcastFetch::Failure::NothingRunnable) {
        qCWarning(lcModel).noquote() << "could not check" << productID << "for updates:" << failure->detail;
        const auto known = m_checkFailures.constFind(productID);
        if (known != m_checkFailures.constEnd() && *known == *failure)
            return;
        m_checkFailures.insert(productID, std::move(*failure));
    } else if (!m_checkFailures.remove(productID)) {
        return;
    }
    Q_EMIT checkFailuresChanged();
}

void StoreModel::setJob(const QString &productID, std::optional<Job> job)
{
    // nullopt removes the job. Removing an absent job sends nothing, while an insert always
    // signals, even when the job is equal to the one stored.
    if (job)
        m_jobs.insert(productID, std::move(*job));
    else if (!m_jobs.remove(productID))
        return;
    Q_EMIT jobChanged(productID);
    Q_EMIT jobsChanged();
}

void StoreModel::reportProgress(const QString &productID, const InstallProgress &progress)
{
    const auto job = m_jobs.constFind(productID);
    // A report that arrives after its job has ended would bring back a finished job.
    if (job == m_jobs.constEnd() || job->state != Job::State::Working)
        return;
    // Progress is passed on only in whole-percent steps. For example, fractions of 0.423 and 0.428
    // both give 42, so the second is dropped, while 0.431 gives 43 and is shown. A change of phase
    // or of total bytes always passes.
    const auto percent = [](const InstallProgress &of) { return int(std::floor(of.fraction() * 100)); };
    if (progress.phase == job->progress.phase && progress.bytesTotal == job->progress.bytesTotal &&
        percent(progress) == percent(job->progress))
        return;
    setJob(productID, Job::working(progress));
}

QCoro::Task<> StoreModel::install(CatalogApp app, Opening opening)
{
    const QString id = app.productID;
    const auto current = m_jobs.constFind(id);
    // A second install while one is working returns at once; a Failed or OpensAtNextStart job is
    // replaced.
    if (current != m_jobs.constEnd() && current->state == Job::State::Working)
        co_return;
    setJob(id, Job::working());
    QPointer<StoreModel> self(this);
    const auto cancellation = std::make_shared<InstallCancellation>();
    m_cancellations.insert(id, cancellation);
    // Whatever way the install ends, the job is no longer one to cancel.
    const auto ended = [self, id, cancellation] {
        if (self && self->m_cancellations.value(id) == cancellation)
            self->m_cancellations.remove(id);
    };
    // Without a chosen release, the feed is read first. A feed that fails or offers nothing
    // installable leaves none, and the job fails with NoRelease, which is not recorded in the
    // history.
    if (!m_releases.contains(id)) {
        co_await checkFeed(app);
        if (!self)
            co_return;
    }
    const auto known = m_releases.constFind(id);
    if (known == m_releases.constEnd()) {
        ended();
        setJob(id, Job::failed(InstallFailure::of(InstallFailure::Kind::NoRelease,
                                                  QStringLiteral("the feed of %1 could not be read").arg(id))));
        co_return;
    }
    const AppcastRelease release = *known;
    const bool firstInstall = !m_installed.contains(id);
    const QString fromVersion = firstInstall ? QString() : m_installed.value(id).shortVersion;
    // Captures by reference, and is called only inside this coroutine, before it returns. Notes
    // are cut to the first notesLimit (16384) characters.
    const auto remember = [&](std::optional<InstallFailure> failure) {
        recordActivity(Activity{.productID = id,
                                .kind = firstInstall ? Activity::Kind::Install : Activity::Kind::Update,
                                .fromVersion = fromVersion,
                                .toVersion = release.shortVersion,
                                .time = m_environment.now(),
                                .failure = std::move(failure),
                                .notes = release.releaseNotes
                                             ? std::optional(release.releaseNotes->left(Activity::notesLimit))
                                             : std::nullopt,
                                .notesFormat = release.notesFormat});
    };

    // Reports made on the model's own thread land at once; others come through the event
    // loop, after the job may have ended (reportProgress drops those).
    const ProgressCallback progress = [self, id](const InstallProgress &reported) {
        if (self && QThread::currentThread() == self->thread()) {
            self->reportProgress(id, reported);
            return;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, id, reported] {
                if (self)
                    self->reportProgress(id, reported);
            },
            Qt::QueuedConnection);
    };
    // The cancellation is shared with the installer, so cancel also ends the wait for the app to
    // quit.
    QCoro::Task<Quitting> quitting = quitIfRunning(
        m_environment.runningApplications, app.bundleID,
        [progress] { progress(InstallProgress{.phase = InstallProgress::Phase::WaitingToQuit}); }, cancellation);
    const Quitting quit = co_await quitting;
    if (!self)
        co_return;
    // The install goes on even when copies still run after the wait.
    QCoro::Task<Expected<QString, InstallFailure>> installing =
        m_installer.install(app, release, progress, cancellation);
    const Expected<QString, InstallFailure> result = co_await installing;
    if (!self)
        co_return;
    ended();
    // A cancelled install clears the job and records nothing in the history.
    if (!result && result.error().kind == InstallFailure::Kind::Cancelled) {
        setJob(id, std::nullopt);
        co_return;
    }
    if (!result) {
        remember(result.error());
        setJob(id, Job::failed(result.error()));
        co_return;
    }
    scanInstalled();
    const auto copy = m_installed.constFind(id);
    // The rescan decides. If the copy found for the app has a build that compares Ascending
    // against the release's build, another copy is found ahead of the new one, and the install is
    // recorded and shown as OlderCopyPreferred.
    if (copy != m_installed.constEnd() && Version::compare(copy->build, release.build) == Version::Order::Ascending) {
        const InstallFailure shadowed =
            InstallFailure::of(InstallFailure::Kind::OlderCopyPreferred,
                               QStringLiteral("build %1 at %2 is found first").arg(copy->build, copy->url));
        remember(shadowed);
        setJob(id, Job::failed(shadowed));
        co_return;
    }
    remember(std::nullopt);
    // A copy that would not quit still runs: a second one opened beside it would be one too many.
    if (quit == Quitting::StillRunning) {
        setJob(id, Job::opensAtNextStart());
        co_return;
    }
    // The app is opened only when opening is AsUsual and this is a first install or a copy was
    // quit for it; an update of an app that was not running stays closed.
    if (opening == Opening::AsUsual && (firstInstall || quit == Quitting::Quit)) {
        // Called directly, since the job is still Working; setJob below clears it after open.
        reportProgress(id, InstallProgress{.phase = InstallProgress::Phase::Opening});
        open(app, result.value());
    }
    setJob(id, std::nullopt);
}

QCoro::Task<> StoreModel::revert(CatalogApp app)
{
    const QString id = app.productID;
    const auto kept = m_kept.constFind(id);
    const auto copy = m_installed.constFind(id);
    // Needs a kept copy and an installed copy, and no working job for the app.
    if (kept == m_kept.constEnd() || copy == m_installed.constEnd() ||
        (m_jobs.contains(id) && m_jobs.value(id).state == Job::State::Working))
        co_return;
    const KeptCopy earlier = *kept;
    const InstalledApp newer = *copy;
    QPointer<StoreModel> self(this);
    setJob(id, Job::working());
    // No progress report, and a fresh cancellation that nothing can cancel, so the wait lasts
    // until all copies are gone or the bound is reached.
    QCoro::Task<Quitting> quitting = quitIfRunning(
        m_environment.runningApplications, app.bundleID, [] {}, std::make_shared<InstallCancellation>());
    const Quitting quit = co_await quitting;
    if (!self)
        co_return;
    QCoro::Task<Expected<QString, InstallFailure>> reverting = m_installer.revert(app);
    const Expected<QString, InstallFailure> result = co_await reverting;
    if (!self)
        co_return;
    // Recorded whether done or failed, with the versions from before the revert.
    recordActivity(Activity{.productID = id,
                            .kind = Activity::Kind::Revert,
                            .fromVersion = newer.shortVersion,
                            .toVersion = earlier.shortVersion,
                            .time = m_environment.now(),
                            .failure = result ? std::nullopt : std::make_optional(result.error())});
    if (!result) {
        setJob(id, Job::failed(result.error()));
        co_return;
    }
    scanInstalled();
    // Not offered again at once: the user went back from it.
    skip(id, newer.build);
    if (quit == Quitting::StillRunning) {
        setJob(id, Job::opensAtNextStart());
        co_return;
    }
    // Opened again only when a running copy was quit for the revert.
    if (quit == Quitting::Quit)
        open(app, result.value());
    setJob(id, std::nullopt);
}

void StoreModel::recordActivity(Activity activity)
{
    m_history.record(std::move(activity));
    Q_EMIT historyChanged();
}

void StoreModel::cancel(const QString &productID)
{
    // An app with no install under way has no entry, and nothing happens.
    if (const std::shared_ptr<InstallCancellation> cancellation = m_cancellations.value(productID))
        cancellation->cancel();
}

void StoreModel::cancelAll()
{
    // A copy: cancelling ends jobs, which may change the map.
    const QList<std::shared_ptr<InstallCancellation>> running = m_cancellations.values();
    for (const std::shared_ptr<InstallCancellation> &cancellation : running)
        cancellation->cancel();
}

QCoro::Task<> StoreModel::updateAll()
{
    // A copy: the installs change the list as they finish.
    const QList<CatalogApp> apps = m_updates;
    std::vector<QCoro::Task<>> installs;
    for (const CatalogApp &app : apps)
        installs.push_back(install(app));
    for (QCoro::Task<> &running : installs)
        co_await running;
}

Expected<Unit, QString> StoreModel::open(const CatalogApp &app, const QString &location)
{
    // Opened now, the new version is what runs: the note that it would at the next start goes.
    if (m_jobs.value(app.productID).state == Job::State::OpensAtNextStart)
        setJob(app.productID, std::nullopt);
    // An empty location means the installed copy's path. A path that no longer exists triggers a
    // rescan and returns an error, and a launch error is logged and returned.
    const QString target = location.isEmpty() ? m_installed.value(app.productID).url : location;
    if (target.isEmpty())
        return QStringLiteral("%1 is not installed").arg(app.name);
    if (!QFileInfo::exists(target)) {
        scanInstalled();
        return QStringLiteral("%1 is gone").arg(target);
    }
    if (!m_environment.runningApplications)
        return QStringLiteral("this machine starts no applications");
    const Expected<Unit, QString> launched = m_environment.runningApplications->launch(target);
    if (!launched)
        qCWarning(lcModel).noquote() << "could not open" << app.productID << ':' << launched.error();
    return launched;
}

void StoreModel::clearError(const CatalogApp &app)
{
    // Removes the app's job, whatever its state, and with it any failure it holds.
    setJob(app.productID, std::nullopt);
}
