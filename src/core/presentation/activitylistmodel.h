#pragma once

#include "model/storemodel.h"

#include <QAbstractListModel>
#include <QPointer>

// Account's "Recent activity": the last hundred things the store did to the apps, newest
// first, each with what it changed (the notes of the version put in place) or why it failed.
class ActivityListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // "Lumen 3.2"
        DetailRole,                   // "Updated from 3.1 · 3 days ago"
        MoreRole,                     // the notes as text, or the failure's sentence; may be empty
        FailedRole,
    };
    static constexpr qsizetype shown = 100;

    explicit ActivityListModel(StoreModel *model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QString detail(const Activity &activity) const;
    QString appName(const QString &productID) const;

    QPointer<StoreModel> m_model;
};
