/*
 * Turns the store model's state into the lines and switches that status views bind to. The
 * constructor forwards most model signals as its own and keeps copies of the update count, the
 * "Checked …" line and whether any job works; the matching model signals re-derive these, and each
 * is emitted only on a real change. A minute timer refreshes the checked line so its relative time
 * ages. Commands reach the model only while it exists, and reload counts its own runs so checking
 * stays true until the last one ends.
 */
#include "presentation/storestatus.h"

#include "presentation/relativedate.h"

#include <QLocale>

StoreStatus::StoreStatus(StoreModel *model, QObject *parent) : QObject(parent), m_model(model)
{
    // The model must not be null here, as it is used directly; the forwarded signals make the
    // getters read the model again.
    connect(model, &StoreModel::loadStateChanged, this, &StoreStatus::loadStateChanged);
    connect(model, &StoreModel::lastCheckedChanged, this, &StoreStatus::lastCheckedChanged);
    connect(model, &StoreModel::lastCheckedChanged, this, &StoreStatus::refreshCheckedLine);
    connect(model, &StoreModel::updatesChanged, this, &StoreStatus::noteUpdates);
    connect(model, &StoreModel::checkFailuresChanged, this, &StoreStatus::updatesLineChanged);
    connect(model, &StoreModel::appsChanged, this, &StoreStatus::updatesLineChanged);
    // The line's wording depends on the count, so a new count re-announces it.
    connect(this, &StoreStatus::updateCountChanged, this, &StoreStatus::updatesLineChanged);
    connect(model, &StoreModel::jobsChanged, this, &StoreStatus::noteJobs);
    connect(model, &StoreModel::choicesChanged, this, &StoreStatus::choicesChanged);
    connect(model, &StoreModel::releasesChanged, this, &StoreStatus::betaLineChanged);
    // A skipped update that a newer release replaces is skipped no more.
    connect(model, &StoreModel::updatesChanged, this, &StoreStatus::choicesChanged);
    // Seeded here because noteUpdates emits only on change; m_canCancelAll is not seeded and stays
    // false until the first jobsChanged.
    m_updateCount = int(model->updates().size());
    // "Checked 5 minutes ago" grows older without any change in the model.
    m_minuteTimer.setInterval(std::chrono::minutes(1));
    connect(&m_minuteTimer, &QTimer::timeout, this, &StoreStatus::refreshCheckedLine);
    m_minuteTimer.start();
    // Filled at once so the line is right before the first minute passes.
    refreshCheckedLine();
}

StoreModel::LoadState StoreStatus::loadState() const
{
    // Without a model the store counts as still loading.
    return m_model ? m_model->loadState() : StoreModel::LoadState::Loading;
}

QString StoreStatus::updatesLine() const
{
    // With 0 updates and one app whose feed failed, the answer is "No updates found.", not
    // "Everything is up to date.".
    if (m_updateCount == 0 && m_model && !uncheckedApps(*m_model).isEmpty())
        return tr("No updates found.");
    if (m_updateCount == 0)
        return tr("Everything is up to date.");
    if (m_updateCount == 1)
        return tr("One app to update.");
    // Passing the count as %n lets translations pick their plural form; a count of 1 has its own
    // sentence above.
    return tr("%n apps to update.", nullptr, m_updateCount);
}

QList<CatalogApp> StoreStatus::uncheckedApps(const StoreModel &model)
{
    QList<CatalogApp> apps;
    for (const CatalogApp &app : model.apps()) {
        // Only apps still in the catalog count, in model.apps() order; failures under other
        // product IDs are ignored.
        if (model.checkFailures().contains(app.productID))
            apps.append(app);
    }
    return apps;
}

QString StoreStatus::checkProblem(const StoreModel &model)
{
    const QList<CatalogApp> apps = uncheckedApps(model);
    if (apps.isEmpty())
        return {};
    // When no feed answered at all, the service is down or out of reach; otherwise the feeds
    // themselves are at fault.
    const bool noAnswer = std::all_of(apps.begin(), apps.end(), [&model](const CatalogApp &app) {
        // Each app here has a failure entry, so value returns its own; one answered feed is enough
        // to blame the feeds: three failures with one answered gives the feeds sentence.
        return !model.checkFailures().value(app.productID).answered;
    });
    const int count = int(apps.size());
    if (noAnswer)
        return count == 1 ? tr("Could not check one app: the update service did not answer.")
                          : tr("Could not check %n apps: the update service did not answer.", nullptr, count);
    return count == 1 ? tr("Could not check one app: its update feed could not be read.")
                      : tr("Could not check %n apps: their update feeds could not be read.", nullptr, count);
}

QDateTime StoreStatus::lastChecked() const
{
    return m_model ? m_model->lastChecked() : QDateTime();
}

void StoreStatus::reload()
{
    if (!m_model)
        return;
    // Only the first of overlapping reloads emits: two reloads raise the count to 2, and checking
    // turns false only when both have ended.
    if (m_reloads++ == 0)
        Q_EMIT checkingChanged();
    // The callback runs when the model's load task ends, with this object as its context.
    QCoro::connect(m_model->load(), this, [this] {
        if (--m_reloads == 0)
            Q_EMIT checkingChanged();
    });
}

void StoreStatus::updateAll()
{
    // Started, not awaited: each job's course shows in the model.
    if (m_model)
        m_model->updateAll();
}

void StoreStatus::cancelAll()
{
    if (m_model)
        m_model->cancelAll();
}

void StoreStatus::noteJobs()
{
    const JobMap &jobs = m_model->jobs();
    // Any job in the Working state offers Cancel All.
    const bool running =
        std::any_of(jobs.cbegin(), jobs.cend(), [](const Job &job) { return job.state == Job::State::Working; });
    if (running == m_canCancelAll)
        return;
    m_canCancelAll = running;
    Q_EMIT canCancelAllChanged();
}

void StoreStatus::noteUpdates()
{
    // A vanished model counts as no updates.
    const int count = m_model ? int(m_model->updates().size()) : 0;
    if (count == m_updateCount)
        return;
    m_updateCount = count;
    Q_EMIT updateCountChanged();
}

void StoreStatus::refreshCheckedLine()
{
    const QDateTime checked = lastChecked();
    //: %1 says when, as "3 minutes ago" or "yesterday"
    const QString line =
        checked.isValid() ? tr("Checked %1").arg(RelativeDate::describe(checked, m_model->now(), m_model->language()))
                          : QString();
    // The timer fires every minute, but the signal goes out only when the wording changes.
    if (line == m_checkedLine)
        return;
    m_checkedLine = line;
    Q_EMIT checkedLineChanged();
}

void StoreStatus::setBetaVersions(bool wanted)
{
    if (m_model)
        m_model->setBetaVersions(wanted);
}

QString StoreStatus::betaLine() const
{
    const QString stays = tr("A beta stays until a newer release comes.");
    const QStringList channels = m_model ? m_model->feedChannels() : QStringList();
    // Before any feed has been read there are no channels, so a general sentence is used.
    if (channels.isEmpty())
        return tr("Offers versions of the apps before they are finished.") + u' ' + stays;
    QStringList quoted;
    for (const QString &channel : channels)
        //: the name of a channel of an app's releases, as "beta"
        quoted.append(tr("“%1”").arg(channel));
    // The locale joins the names, so two channels read “beta” and “nightly” in English.
    const QString named = QLocale(m_model->language()).createSeparatedList(quoted);
    // The count is not given to tr, so the choice between one channel and several is made here.
    if (channels.size() == 1) {
        //: %1 names a channel, as “beta”
        return tr("Offers versions of the apps from the channel %1 before they are finished.").arg(named) + u' ' +
               stays;
    }
    //: %1 names channels, as “beta” and “nightly”
    return tr("Offers versions of the apps from the channels %1 before they are finished.").arg(named) + u' ' + stays;
}
