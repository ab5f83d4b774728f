#include "presentation/updatenotices.h"

#include <QLocale>

namespace {

QString names(const QList<CatalogApp> &apps, const QString &language)
{
    QStringList names;
    for (const CatalogApp &app : apps)
        names.append(app.name);
    return QLocale(language).createSeparatedList(names);
}

} // namespace

UpdateNotice UpdateNotice::available(const QList<CatalogApp> &apps, const QString &language)
{
    if (apps.size() == 1)
        return {tr("An app update is available"), names(apps, language)};
    //: %1 is a number of apps, two or more
    return {tr("%1 app updates are available").arg(QLocale(language).toString(apps.size())), names(apps, language)};
}

UpdateNotice UpdateNotice::important(const CatalogApp &app)
{
    //: %1 is an app's name
    return {tr("An important update of %1 is available").arg(app.name),
            tr("Its maker asks that it be installed soon.")};
}

UpdateNotice UpdateNotice::updated(const QList<CatalogApp> &apps, const QString &language)
{
    if (apps.size() == 1)
        //: %1 is an app's name
        return {tr("%1 was updated").arg(apps.first().name), QString()};
    //: %1 names the apps, as "Lumen and Tally"
    return {tr("%1 were updated").arg(names(apps, language)), QString()};
}

UpdateNotice UpdateNotice::failed(const CatalogApp &app)
{
    //: %1 is an app's name
    return {tr("%1 could not be updated").arg(app.name), tr("Open the store to try again.")};
}
