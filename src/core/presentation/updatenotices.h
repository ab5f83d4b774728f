#pragma once

#include "catalog/catalog.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the store's desktop notifications say about the apps' updates.
struct UpdateNotice
{
    Q_DECLARE_TR_FUNCTIONS(UpdateNotice)

public:
    QString title;
    QString body;

    // "3 app updates are available", the apps' names in the body.
    static UpdateNotice available(const QList<CatalogApp> &apps, const QString &language);
    // One important update, alone.
    static UpdateNotice important(const CatalogApp &app);
    // What automatic updates did: "Lumen and Tally were updated".
    static UpdateNotice updated(const QList<CatalogApp> &apps, const QString &language);
    static UpdateNotice failed(const CatalogApp &app);

    // The notification's actions.
    static QString updateAll() { return tr("Update All"); }
    static QString show() { return tr("Show"); }

    bool operator==(const UpdateNotice &) const = default;
};
