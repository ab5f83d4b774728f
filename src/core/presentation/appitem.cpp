/*
 * Keeps one app's catalog record, its AppState and its release notes in step with a StoreModel.
 * setModel and setProductID both lead to refreshApp, which finds the record and then refreshes the
 * state and the notes. Model signals come in at the narrowest level. A catalog change reruns
 * refreshApp, and a job or release signal for this product refreshes the state. Install, update
 * and choice changes refresh the state of every item. A release or linked-notes signal for this
 * product, or any install change, refreshes the notes. Each refresh compares against the kept
 * value and emits only on a change. The actions pass on to the model and do nothing without a
 * model and a record.
 */
#include "presentation/appitem.h"

#include "model/storemodel.h"
#include "platform/systemversion.h"
#include "presentation/notestext.h"
#include "shell/storelinks.h"

#include <qcorotask.h>

AppItem::AppItem(QObject *parent) : QObject(parent) {}

AppItem::AppItem(StoreModel *model, const QString &productID, QObject *parent) : QObject(parent)
{
    // Set before setModel so the first lookup already uses this product; no productIDChanged is
    // emitted while constructing.
    m_productID = productID;
    setModel(model);
}

void AppItem::setModel(StoreModel *model)
{
    if (m_model == model)
        return;
    // Cuts every connection from the old model to this item, so its signals stop refreshing it.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    attach();
    Q_EMIT modelChanged();
    refreshApp();
}

void AppItem::setProductID(const QString &productID)
{
    if (m_productID == productID)
        return;
    m_productID = productID;
    Q_EMIT productIDChanged();
    refreshApp();
}

QString AppItem::tagline() const
{
    return m_app && m_model ? m_app->taglineFor(m_model->language()) : QString();
}

QString AppItem::description() const
{
    return m_app && m_model ? m_app->descriptionFor(m_model->language()) : QString();
}

QUrl AppItem::websiteURL() const
{
    const QUrl url = m_app ? m_app->websiteURL() : QUrl();
    return url.scheme() == QLatin1String("https") ? url : QUrl();
}

QUrl AppItem::learnMorePage() const
{
    const std::optional<AppcastRelease> release = m_model->informationalRelease(m_productID);
    return release && release->link && release->link->scheme() == QLatin1String("https") ? *release->link : QUrl();
}

QString AppItem::learnMoreLine() const
{
    // Gated on the kept m_learnMoreURL, so the line is empty exactly when learnMoreURL is; it
    // depends on refreshNotes having run.
    const std::optional<AppcastRelease> release =
        m_model && !m_learnMoreURL.isEmpty() ? m_model->informationalRelease(m_productID) : std::nullopt;
    return release ? tr("Version %1 is available.").arg(release->shortVersion) : QString();
}

QUrl AppItem::pageURL() const
{
    return m_app && m_model ? StoreLinks::appPageURL(m_app->productID, m_model->language()) : QUrl();
}

QString AppItem::requirementFact() const
{
    return m_app ? SystemVersion::platformName() + u' ' + m_app->minimumSystemVersion : QString();
}

QString AppItem::latestVersionFact() const
{
    // A sign, not a word: the same in every language.
    return m_state.availableVersion.isEmpty() ? QStringLiteral("\u2014") : m_state.availableVersion;
}

QString AppItem::installedFact() const
{
    // The disambiguation carries the key translators know the text by.
    return m_state.installed ? m_state.installedVersion : tr("Not installed", "fact.notInstalled");
}

void AppItem::attach()
{
    if (!m_model)
        return;
    connect(m_model, &StoreModel::appsChanged, this, &AppItem::refreshApp);
    connect(m_model, &StoreModel::jobChanged, this, &AppItem::refreshIf);
    connect(m_model, &StoreModel::releaseChanged, this, &AppItem::refreshIf);
    connect(m_model, &StoreModel::installedChanged, this, &AppItem::refreshState);
    connect(m_model, &StoreModel::updatesChanged, this, &AppItem::refreshState);
    connect(m_model, &StoreModel::choicesChanged, this, &AppItem::refreshState);
    connect(m_model, &StoreModel::installedChanged, this, &AppItem::refreshNotes);
    for (auto changed : {&StoreModel::releaseChanged, &StoreModel::linkedNotesChanged}) {
        // These two signals carry a product ID, so only this item's product refreshes the notes.
        connect(m_model, changed, this, [this](const QString &productID) {
            if (productID == m_productID)
                refreshNotes();
        });
    }
}

void AppItem::refreshApp()
{
    std::optional<CatalogApp> app;
    if (m_model) {
        // Linear search; the first record with the product ID wins. With no model the result is
        // empty.
        for (const CatalogApp &candidate : m_model->apps()) {
            if (candidate.productID == m_productID) {
                app = candidate;
                break;
            }
        }
    }
    // appChanged fires only when the record differs. The state and notes are refreshed anyway,
    // since the record's presence decides them.
    if (app != m_app) {
        m_app = std::move(app);
        Q_EMIT appChanged();
    }
    refreshState();
    refreshNotes();
}

void AppItem::refreshIf(const QString &productID)
{
    if (productID == m_productID)
        refreshState();
}

void AppItem::refreshState()
{
    // Without a model or a record the state falls back to a default AppState.
    AppState state = m_model && m_app ? AppState::of(*m_model, *m_app) : AppState();
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void AppItem::refreshNotes()
{
    // Kept, not made on every read: views bind to them several times, and notes can be long.
    QVariantList whatsNew = m_app ? notesOfNewReleases() : QVariantList();
    QUrl learnMore = m_app ? learnMorePage() : QUrl();
    // Both values are compared, so a change to either emits a single notesChanged.
    if (whatsNew == m_whatsNew && learnMore == m_learnMoreURL)
        return;
    m_whatsNew = std::move(whatsNew);
    m_learnMoreURL = std::move(learnMore);
    Q_EMIT notesChanged();
}

QVariantList AppItem::notesOfNewReleases() const
{
    QVariantList notes;
    for (const AppcastRelease &release : m_model->newReleases(m_productID)) {
        QString text = NotesText::of(release);
        // Notes kept behind a link: shown once fetched, or said to be missing.
        const std::optional<QUrl> link = AppcastRelease::linkFor(release.releaseNotesLinks, m_model->language());
        // linkedNotes maps a link to optional HTML. A link not in the map leaves the text empty. A
        // link mapped to no value yields the "not available" sentence. Notes from the release
        // itself always take precedence.
        const auto linked = link ? m_model->linkedNotes().constFind(*link) : m_model->linkedNotes().constEnd();
        if (text.isEmpty() && link && linked != m_model->linkedNotes().constEnd())
            text = linked->has_value() ? NotesText::fromHtml(**linked) : tr("Release notes are not available.");
        // Every release's notes, on the maker's site; opened in the browser, so https only.
        const std::optional<QUrl> all = AppcastRelease::linkFor(release.fullReleaseNotesLinks, m_model->language());
        notes.append(QVariantMap{
            {QStringLiteral("heading"), NotesText::heading(release, m_model->now(), m_model->language())},
            {QStringLiteral("text"), text},
            {QStringLiteral("allNotes"), all && all->scheme() == QLatin1String("https") ? *all : QUrl()},
        });
    }
    return notes;
}

void AppItem::skip()
{
    // The state's flags decide what is offered; a stale call when the action isn't available is
    // ignored.
    if (m_model && m_state.canSkip)
        m_model->skip(m_productID);
}

void AppItem::unskip()
{
    if (m_model && m_state.skipped)
        m_model->unskip(m_productID);
}

void AppItem::revert()
{
    if (m_model && m_app && !m_state.revertTitle.isEmpty())
        m_model->revert(*m_app);
}

void AppItem::activate()
{
    // A disabled button does nothing, whatever its action.
    if (!m_state.enabled)
        return;
    switch (m_state.action) {
    case AppState::Action::TryAgain:
        // The failure is cleared before installing again, so the new attempt starts without the
        // old error.
        clearError();
        install();
        break;
    case AppState::Action::Get:
    case AppState::Action::Update:
        install();
        break;
    case AppState::Action::Open:
        open();
        break;
    case AppState::Action::Installing:
        break;
    }
}

void AppItem::install()
{
    // Started, not awaited: the model reports the job's course through its state.
    if (m_model && m_app)
        m_model->install(*m_app);
}

void AppItem::open()
{
    if (m_model && m_app)
        m_model->open(*m_app);
}

void AppItem::clearError()
{
    if (m_model && m_app)
        m_model->clearError(*m_app);
}

QString AppItem::badgeKind() const
{
    // Badge::None falls through to the empty string, which a view reads as no badge.
    switch (m_state.badge) {
    case AppState::Badge::None:
        break;
    case AppState::Badge::Installed:
        return QStringLiteral("installed");
    case AppState::Badge::Update:
        return QStringLiteral("update");
    }
    return QString();
}

void AppItem::cancel()
{
    if (m_model && m_app)
        m_model->cancel(m_app->productID);
}
