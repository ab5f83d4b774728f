/*
 * Keeps one window's selected section and its path of pages, whose last entry is the product ID of
 * an open detail page. The section comes from the stored "section" default at construction. Two
 * apps wait until the model holds apps: one asked for from outside, kept in m_request, and the one
 * the "openApp" default names. Both are tried again when the model is set and when its apps go
 * from none to some. setPath is the only place the path changes and pathChanged is emitted.
 */
#include "presentation/storenavigation.h"

#include <algorithm>

StoreNavigation::StoreNavigation(QObject *parent) : StoreNavigation(UserDefaults::standard(), parent) {}

StoreNavigation::StoreNavigation(UserDefaults defaults, QObject *parent)
    : QObject(parent), m_defaults(std::move(defaults)),
      m_section(StoreSections::fromStored(m_defaults.string(QStringLiteral("section"))))
{}

void StoreNavigation::setModel(StoreModel *model)
{
    // Setting the same model again returns here, so nothing is connected twice and modelChanged is
    // not emitted.
    if (m_model == model)
        return;
    // Drops every connection from the old model to this object, so its appsChanged no longer
    // reaches noteApps.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &StoreModel::appsChanged, this, &StoreNavigation::noteApps);
    // Set directly rather than through noteApps, so the two calls below run even when the value
    // stays the same.
    m_hasApps = m_model && !m_model->apps().isEmpty();
    Q_EMIT modelChanged();
    // Runs before answerRequest, so a request from outside, which sets the path outright, wins
    // over the launch option's page.
    openRequestedApp();
    answerRequest();
}

void StoreNavigation::select(const QString &section)
{
    const std::optional<StoreSection> chosen = StoreSections::fromRawValue(section);
    // Unknown names and the current section return early and leave an open detail page as it is.
    if (!chosen || *chosen == m_section)
        return;
    m_section = *chosen;
    Q_EMIT sectionChanged();
    setPath({});
}

void StoreNavigation::showSection(const QVariant &section)
{
    // A QVariant converts numbers and lists to strings; the message must carry a string itself.
    if (section.typeId() == QMetaType::QString)
        select(section.toString());
}

void StoreNavigation::openApp(const QString &productID)
{
    setPath({productID});
}

void StoreNavigation::showRequestedApp(const QString &productID)
{
    m_request = productID;
    answerRequest();
}

void StoreNavigation::answerRequest()
{
    // A request waits until the catalog holds apps; a second request before then replaces the
    // first.
    if (!m_request || !m_hasApps)
        return;
    // The request is taken out before it is acted on, so each one is answered only once.
    const QString productID = *std::exchange(m_request, std::nullopt);
    if (inCatalog(productID)) {
        openApp(productID);
        return;
    }
    // With no such app Explore is shown; the setPath below clears the path even when Explore was
    // already selected, since select then returns early.
    select(StoreSections::rawValue(StoreSection::Explore));
    setPath({});
}

bool StoreNavigation::inCatalog(const QString &productID) const
{
    const QList<CatalogApp> &apps = m_model->apps();
    return std::any_of(apps.cbegin(), apps.cend(), [&](const CatalogApp &app) { return app.productID == productID; });
}

void StoreNavigation::back()
{
    // At the root there is nothing to go back to; otherwise the last page goes, so ["a", "b"]
    // becomes ["a"].
    if (m_path.isEmpty())
        return;
    QStringList path = m_path;
    path.removeLast();
    setPath(std::move(path));
}

void StoreNavigation::noteApps()
{
    const bool hasApps = m_model && !m_model->apps().isEmpty();
    // Only a change between no apps and some apps matters; a catalog whose contents change leaves
    // the shown page alone.
    if (hasApps == m_hasApps)
        return;
    m_hasApps = hasApps;
    openRequestedApp();
    answerRequest();
}

void StoreNavigation::openRequestedApp()
{
    // Only read, never removed: like "section", it is a launch option.
    const std::optional<QString> requested = m_defaults.string(QStringLiteral("openApp"));
    // Opens only on an empty path, so a page already shown is never replaced by the launch option.
    if (requested && m_path.isEmpty() && m_model && inCatalog(*requested))
        openApp(*requested);
}

void StoreNavigation::setPath(QStringList path)
{
    // An equal path emits nothing.
    if (path == m_path)
        return;
    m_path = std::move(path);
    Q_EMIT pathChanged();
}
