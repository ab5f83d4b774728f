/*
 * Narrows and orders an AppListModel's rows for one list. A row stays only if its scope, the
 * user's filter and the search text all accept it, and in the Updates scope important rows come
 * first. The setters only store the new value and queue one re-filter, so several changes in the
 * same turn of the event loop filter once. The count is checked after rows enter or leave. It is
 * held back during a re-filter, so a view hears at most one countChanged per pass.
 */
#include "presentation/appfiltermodel.h"

#include "presentation/applistmodel.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs: the field is one line, and other white space may be searched for.
QString trimmedOfBlanks(const QString &text)
{
    // Example: " \tfoo \n" gives start 2, and end stops at the newline, so the result is "foo \n".
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

AppFilterModel::AppFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // A change of importance orders the updates again.
    setSortRole(AppListModel::ImportantRole);
    // Rows can also come and go between filterings, when the source model inserts, removes or
    // resets, so each of these checks the count again.
    connect(this, &QAbstractItemModel::rowsInserted, this, &AppFilterModel::noteCount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &AppFilterModel::noteCount);
    connect(this, &QAbstractItemModel::modelReset, this, &AppFilterModel::noteCount);
    connect(this, &QAbstractItemModel::layoutChanged, this, &AppFilterModel::noteCount);
}

void AppFilterModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    scheduleFiltering();
}

void AppFilterModel::setFilter(Filter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    scheduleFiltering();
}

void AppFilterModel::setScope(Scope scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
    // Only the updates are ordered: important ones first, otherwise as the catalog has them.
    sort(scope == Scope::Updates ? 0 : -1);
    scheduleFiltering();
}

bool AppFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Important rows sort before the rest, and ties keep source row order. Example: rows 0
    // (plain), 1 (important), 2 (plain) come out as 1, 0, 2.
    const bool leftImportant = left.data(AppListModel::ImportantRole).toBool();
    const bool rightImportant = right.data(AppListModel::ImportantRole).toBool();
    if (leftImportant != rightImportant)
        return leftImportant;
    return left.row() < right.row();
}

bool AppFilterModel::matches(const QString &query, const QString &name, const QString &tagline)
{
    // Example: query " Lum\t", name "Lumen", tagline "Photo editor" gives needle "lum", found in
    // "lumen photo editor". The joining space lets a needle span both fields.
    const QString needle = trimmedOfBlanks(query).toLower();
    return needle.isEmpty() || (name + u' ' + tagline).toLower().contains(needle);
}

bool AppFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const bool installed = index.data(AppListModel::InstalledRole).toBool();
    const bool update = index.data(AppListModel::BadgeRole).value<AppState::Badge>() == AppState::Badge::Update;
    switch (m_scope) {
    case Scope::All:
        break;
    case Scope::Installed:
        if (!installed)
            return false;
        break;
    case Scope::NotInstalled:
        if (installed)
            return false;
        break;
    case Scope::Updates:
        if (!update)
            return false;
        break;
    case Scope::Skipped:
        if (!index.data(AppListModel::SkippedRole).toBool())
            return false;
        break;
    }
    // The filter applies on top of the scope: a row must pass both.
    if ((m_filter == Filter::Installed && !installed) || (m_filter == Filter::NotInstalled && installed))
        return false;
    return matches(m_query, index.data(AppListModel::NameRole).toString(),
                   index.data(AppListModel::TaglineRole).toString());
}

void AppFilterModel::scheduleFiltering()
{
    if (m_filteringScheduled)
        return;
    m_filteringScheduled = true;
    // Queued, so applyFiltering runs once control returns to the event loop, after every setter
    // called in this turn.
    QMetaObject::invokeMethod(this, &AppFilterModel::applyFiltering, Qt::QueuedConnection);
}

void AppFilterModel::applyFiltering()
{
    m_filteringScheduled = false;
    // Rows leave in runs, one signal each; the count changes once.
    m_filtering = true;
    // invalidateRowsFilter re-runs filterAcceptsRow on every row. Its row signals reach noteCount,
    // which m_filtering makes return early.
    invalidateRowsFilter();
    m_filtering = false;
    noteCount();
}

void AppFilterModel::noteCount()
{
    // Emits only when the count really differs from the one last reported.
    if (m_filtering || m_count == rowCount())
        return;
    m_count = rowCount();
    Q_EMIT countChanged();
}
