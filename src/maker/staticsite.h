#pragma once

#include "maker/httpsserver.h"

#include <QString>

// Serves the files of one folder, read-only: the maker's service is a folder of signed
// files ("v1/catalog", feeds, archives, images) on any static host.
class StaticSite
{
public:
    // archiveRate, when given, sends the files of "archives/" at that many bytes a second, as
    // a slow connection would: to see downloads under way.
    explicit StaticSite(QString root, qint64 archiveRate = 0);

    HttpResponse operator()(const HttpRequest &request) const;

private:
    QString m_root;
    qint64 m_archiveRate;
};
