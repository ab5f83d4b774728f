/*
 * Runs the daily automatic check. A single-shot timer calls check, which loads the model, stores
 * the check's time in the user defaults, installs the updates of closed apps when automatic
 * updates are on, announces new updates and starts the timer again. m_checking keeps a check from
 * starting while another is under way. Each wait is computed from the stored last-check time, not
 * from how long the timer has run, so restarts and sleeps do not shift the day. Keys under the two
 * prefixes remember, per product, which build was announced or failed, so each is told once.
 */
#include "model/appupdateschedule.h"

#include "model/modellog.h"

#include <chrono>

namespace {

// Keys in the user defaults; the two prefixes are followed by a productID.
const QString checksKey = QStringLiteral("AutomaticAppChecks");
const QString updatesKey = QStringLiteral("AutomaticAppUpdates");
const QString lastCheckKey = QStringLiteral("LastAppCheck");
const QString announcedPrefix = QStringLiteral("AnnouncedUpdates/");
const QString failedPrefix = QStringLiteral("AutomaticUpdateFailures/");

constexpr auto day = std::chrono::hours(24);
constexpr auto retryWait = std::chrono::hours(1); // on a metered connection, or after nothing could be read
constexpr auto wakeWait = std::chrono::minutes(1);

} // namespace

AppUpdateSchedule::AppUpdateSchedule(StoreModel *model, UserDefaults defaults, std::function<bool()> metered,
                                     QObject *parent)
    : QObject(parent), m_model(model), m_defaults(std::move(defaults)), m_metered(std::move(metered))
{
    m_timer.setSingleShot(true);
    // Single-shot: it fires once per start, and check or scheduleFrom starts it again for the next
    // time.
    connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
}

bool AppUpdateSchedule::automaticChecks() const
{
    return m_defaults.flag(checksKey, true);
}

void AppUpdateSchedule::setAutomaticChecks(bool wanted)
{
    // Turning checks on schedules from the stored last check, at once when that is over a day old;
    // turning them off stops the pending timer.
    m_defaults.setFlag(checksKey, wanted);
    Q_EMIT choicesChanged();
    if (wanted)
        start();
    else
        m_timer.stop();
}

bool AppUpdateSchedule::automaticUpdates() const
{
    return m_defaults.flag(updatesKey, false);
}

void AppUpdateSchedule::setAutomaticUpdates(bool wanted)
{
    m_defaults.setFlag(updatesKey, wanted);
    Q_EMIT choicesChanged();
}

void AppUpdateSchedule::start()
{
    if (m_model && automaticChecks())
        scheduleFrom(m_model->now());
}

void AppUpdateSchedule::sleepChanged(bool asleep)
{
    // Nothing to do on going to sleep, or while a check runs, since that check starts the timer
    // itself when it ends.
    if (asleep || !m_model || !automaticChecks() || m_checking)
        return;
    // The timer did not count the sleep: the clock says when the next check is due.
    scheduleFrom(m_model->now());
    // Whether the wake comes 30 seconds before the check is due or hours after it, the timer is
    // set to at least one minute so the network can come back first.
    if (m_timer.remainingTimeAsDuration() < wakeWait)
        m_timer.start(wakeWait);
}

// Milliseconds until one day after the stored last check, clamped to 0 through 24 hours. For
// example, a last check 20 hours ago gives 4 hours. No valid stored time, or one more than a day
// ago, gives 0, so the check runs at once. A stored time in the future gives at most a day.
void AppUpdateSchedule::scheduleFrom(const QDateTime &now)
{
    const QDateTime last = QDateTime::fromString(m_defaults.string(lastCheckKey).value_or(QString()), Qt::ISODate);
    const qint64 untilDue = last.isValid() ? now.msecsTo(last.addMSecs(std::chrono::milliseconds(day).count())) : 0;
    m_timer.start(std::chrono::milliseconds(std::clamp<qint64>(untilDue, 0, std::chrono::milliseconds(day).count())));
}

QCoro::Task<> AppUpdateSchedule::check()
{
    if (!m_model || m_checking || !automaticChecks())
        co_return;
    // A metered connection does not count as a check: no time is stored, and the schedule asks
    // again in an hour.
    if (m_metered && m_metered()) {
        qCInfo(lcModel) << "the connection is metered; the scheduled check waits";
        m_timer.start(retryWait);
        co_return;
    }
    // The schedule or the model may be destroyed while load is awaited; from then on nothing of
    // either is touched.
    QPointer<AppUpdateSchedule> self(this);
    m_checking = true;
    co_await m_model->load();
    if (!self || !m_model)
        co_return;
    // Nothing read (no catalog, or no feed answered) is not the day's check: again in an hour.
    const qsizetype apps = m_model->apps().size();
    // Counts as read when the catalog is Ready and either there are no apps or fewer feeds failed
    // than there are apps. For example, 5 apps with 5 failed feeds is not read; with 4 failures it
    // is.
    const bool read =
        m_model->loadState() == StoreModel::LoadState::Ready && (apps == 0 || m_model->checkFailures().size() < apps);
    if (read) {
        // The stored time is taken when reading ends, before any automatic installs.
        m_defaults.setString(lastCheckKey, m_model->now().toUTC().toString(Qt::ISODate));
        if (automaticUpdates())
            co_await updateClosedApps();
        if (!self || !m_model)
            co_return;
        // This runs after the installs, and each successful install rescans the model's installed
        // copies, so updates just installed drop out of updates() and are not announced.
        announce();
    }
    m_checking = false;
    if (read)
        scheduleFrom(m_model->now());
    else
        m_timer.start(retryWait);
}

// Installs one app at a time, since each install is awaited before the next begins.
QCoro::Task<> AppUpdateSchedule::updateClosedApps()
{
    QPointer<AppUpdateSchedule> self(this);
    const std::shared_ptr<RunningApplications> running = m_model->environment().runningApplications;
    QList<CatalogApp> updated;
    // A copy: each install changes the model's list.
    const QList<CatalogApp> candidates = m_model->updates();
    for (const CatalogApp &app : candidates) {
        // A running app is not interrupted: a later check finds it closed.
        if (running && !running->find(app.bundleID).isEmpty())
            continue;
        // The build offered before the install, compared afterwards with the build that is
        // installed.
        const QString build = m_model->releases().value(app.productID).build;
        co_await m_model->install(app, StoreModel::Opening::StayClosed);
        if (!self || !m_model)
            co_return;
        // Updated is what is installed now, not the absence of a failure (an install already
        // under way, or cancelled, leaves none).
        if (m_model->installed().value(app.productID).build == build) {
            updated.append(app);
            continue;
        }
        // A job that is missing or not Failed, such as an install already working, counts as
        // neither updated nor failed.
        const auto job = m_model->jobs().constFind(app.productID);
        if (job == m_model->jobs().constEnd() || job->state != Job::State::Failed)
            continue;
        // Told once per release, not on every check that tries it again.
        if (m_defaults.string(failedPrefix + app.productID) != build) {
            m_defaults.setString(failedPrefix + app.productID, build);
            Q_EMIT updateFailed(app);
        }
    }
    if (!updated.isEmpty())
        Q_EMIT appsUpdated(updated);
}

void AppUpdateSchedule::announce()
{
    QList<CatalogApp> fresh;
    // Each product's offered build is announced once. Storing it before signalling means a later
    // check with the same build skips it, while a newer build is announced again. Important
    // updates are signalled one by one; the others are signalled together.
    for (const CatalogApp &app : m_model->updates()) {
        const QString build = m_model->releases().value(app.productID).build;
        if (m_defaults.string(announcedPrefix + app.productID) == build)
            continue;
        m_defaults.setString(announcedPrefix + app.productID, build);
        if (m_model->isImportant(app.productID))
            Q_EMIT importantUpdateFound(app);
        else
            fresh.append(app);
    }
    if (!fresh.isEmpty())
        Q_EMIT updatesFound(fresh);
}
