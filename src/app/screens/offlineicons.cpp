/*
 * Maps product identifiers to PNG paths by scanning the files of one folder once, keeping only
 * those an image reader accepts; path then answers lookups from that map.
 */
#include "app/screens/offlineicons.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

OfflineIcons OfflineIcons::fromFolder(const std::optional<QString> &folder)
{
    OfflineIcons icons;
    if (!folder)
        return icons;
    const QFileInfoList entries = QDir(*folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        // Exactly "png": the name before it is the product identifier, dots and all.
        if (entry.suffix() != QLatin1String("png"))
            continue;
        QImageReader reader(entry.filePath());
        // A file whose header the reader rejects, or whose reported size is empty, is left out
        // rather than listed as an icon.
        if (reader.canRead() && !reader.size().isEmpty())
            icons.m_paths.insert(entry.completeBaseName(), entry.filePath());
    }
    return icons;
}

OfflineIcons OfflineIcons::ofBundle(const std::optional<QString> &resourceBundle)
{
    return fromFolder(resourceBundle ? std::optional(*resourceBundle + QStringLiteral("/AppIcons")) : std::nullopt);
}

std::optional<QString> OfflineIcons::path(const QString &productID) const
{
    const auto found = m_paths.constFind(productID);
    return found == m_paths.cend() ? std::nullopt : std::optional(*found);
}
