#include "feeds/appcastrelease.h"

#include "catalog/version.h"

#include <algorithm>

bool AppcastRelease::BuildRange::covers(const QString &build) const
{
    return below.isEmpty() || std::any_of(below.cbegin(), below.cend(), [&build](const QString &bound) {
               return Version::compare(build, bound) == Version::Order::Ascending;
           });
}

std::optional<QUrl> AppcastRelease::linkFor(const QList<LocalizedLink> &links, const QString &language)
{
    const QString primary = language.section(u'-', 0, 0);
    for (const QString &wanted : {language, primary, QString()}) {
        for (const LocalizedLink &link : links) {
            if (link.language.compare(wanted, Qt::CaseInsensitive) == 0)
                return link.url;
        }
    }
    return std::nullopt;
}
