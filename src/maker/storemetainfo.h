#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>

// The store's AppStream metainfo: what software centres and the desktop show of it.
namespace StoreMetainfo {

struct Release
{
    QString version;
    QDate date;
};

// "com.orvel.TesselStore": the desktop entry, icon and metainfo share it.
extern const QString componentID;

// Releases newest first; screenshots in the order shown, the first the default.
QByteArray xml(const QList<Release> &releases, const QList<QUrl> &screenshots, const QUrl &homepage);

} // namespace StoreMetainfo
