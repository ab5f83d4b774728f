/*
 * Exposes the store model's activity history as a list for the view, one row per entry up to a
 * cap. Each row has a title made of the app's name and version, and a detail line saying what
 * happened and when. It also carries either the failure's words or the release notes. Any change
 * to the history or to the app catalog resets the whole list, because both the rows and the names
 * come from them.
 */
#include "presentation/activitylistmodel.h"

#include "presentation/installwords.h"
#include "presentation/notestext.h"
#include "presentation/relativedate.h"

ActivityListModel::ActivityListModel(StoreModel *model, QObject *parent) : QAbstractListModel(parent), m_model(model)
{
    for (auto changed : {&StoreModel::historyChanged, &StoreModel::appsChanged}) {
        // A full reset rather than row inserts, since a catalog change can alter every title; the
        // count is announced after the reset so views read the new number of rows.
        connect(model, changed, this, [this] {
            beginResetModel();
            endResetModel();
            Q_EMIT countChanged();
        });
    }
}

int ActivityListModel::rowCount(const QModelIndex &parent) const
{
    // Only the first history entries, up to shown, become rows; a child index has none.
    return parent.isValid() || !m_model ? 0 : int(std::min(m_model->history().size(), shown));
}

QVariant ActivityListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_model)
        return {};
    const Activity &activity = m_model->history().at(index.row());
    switch (role) {
    case TitleRole:
        return QStringLiteral("%1 %2").arg(appName(activity.productID), activity.toVersion);
    case DetailRole:
        return detail(activity);
    case MoreRole:
        if (activity.failure)
            return InstallWords::failure(activity.failure->kind);
        // Without a failure, the notes are rendered through a release built only from the
        // activity's stored notes and format.
        return NotesText::of(AppcastRelease{.releaseNotes = activity.notes, .notesFormat = activity.notesFormat});
    case FailedRole:
        return activity.failure.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> ActivityListModel::roleNames() const
{
    return {{TitleRole, "title"}, {DetailRole, "detail"}, {MoreRole, "more"}, {FailedRole, "failed"}};
}

QString ActivityListModel::detail(const Activity &activity) const
{
    const QString when = RelativeDate::describe(activity.time, m_model->now(), m_model->language());
    using Kind = Activity::Kind;
    if (activity.failure) {
        switch (activity.kind) {
        case Kind::Install:
            //: %1 says when, as "3 days ago"
            return tr("Could not install · %1").arg(when);
        case Kind::Update:
            //: %1 is the version the app stayed at, %2 says when
            return tr("Could not update from %1 · %2").arg(activity.fromVersion, when);
        case Kind::Revert:
            //: %1 says when
            return tr("Could not go back · %1").arg(when);
        }
    }
    switch (activity.kind) {
    case Kind::Install:
        //: %1 says when, as "3 days ago"
        return tr("Installed · %1").arg(when);
    case Kind::Update:
        //: %1 is the version before, %2 says when
        return tr("Updated from %1 · %2").arg(activity.fromVersion, when);
    case Kind::Revert:
        //: %1 is the version left, %2 says when
        return tr("Went back from %1 · %2").arg(activity.fromVersion, when);
    }
    // Reached only for a kind that neither switch lists; the time alone is shown.
    return when;
}

QString ActivityListModel::appName(const QString &productID) const
{
    for (const CatalogApp &app : m_model->apps()) {
        if (app.productID == productID)
            return app.name;
    }
    // An app no longer in the catalog is titled by its product identifier.
    return productID;
}
