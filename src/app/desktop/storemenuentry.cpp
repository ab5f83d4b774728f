/*
 * Puts the store's menu entry, its D-Bus service file, its symbolic tray icon and the bundle's own
 * icons and metainfo under the user's data home, and removes the entry again once its bundle is
 * gone. The entry's and service file's paths derive from the store's bus service name, so their
 * file names match that name. registerBundle writes the files in turn and stops at the first that
 * fails; installDesktopFiles compares each file before copying it.
 */
#include "app/desktop/storemenuentry.h"

#include "app/desktop/singleinstance.h"
#include "platform/bundle.h"
#include "platform/desktopentry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace StoreMenuEntry {

QString entryPath(const Locations &locations)
{
    // For example, a data home of /home/u/.local/share gives /home/u/.local/share/applications/
    // followed by the service name and .desktop.
    return locations.dataHome + QStringLiteral("/applications/") + SingleInstance::serviceName +
           QStringLiteral(".desktop");
}

QString busServicePath(const Locations &locations)
{
    return locations.dataHome + QStringLiteral("/dbus-1/services/") + SingleInstance::serviceName +
           QStringLiteral(".service");
}

QString symbolicIconPath(const Locations &locations, const QString &iconName)
{
    return locations.dataHome + QStringLiteral("/icons/hicolor/symbolic/apps/") + iconName + QStringLiteral(".svg");
}

// The icons at every size and the metainfo the bundle carries for the desktop, put where the
// desktop looks for the user's own; each only when it differs, so that a start writes nothing.
bool installDesktopFiles(const Locations &locations, const QString &bundlePath)
{
    const QString share = bundlePath + QStringLiteral("/Contents/Resources/share");
    // Stays true only if every file that differed was written; one failed copy does not stop the
    // others.
    bool installed = true;
    for (const QString &part : {QStringLiteral("icons"), QStringLiteral("metainfo")}) {
        QDirIterator files(share + u'/' + part, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile source(files.next());
            // Keeps the path below share, so share/icons/hicolor/48x48/apps/x.png lands at
            // dataHome/icons/hicolor/48x48/apps/x.png.
            const QString target = locations.dataHome + u'/' + QDir(share).relativeFilePath(source.fileName());
            QFile current(target);
            // A source that cannot be read is skipped and does not count as a failure.
            if (!source.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = source.readAll();
            if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
                continue;
            QDir().mkpath(QFileInfo(target).absolutePath());
            QSaveFile copy(target);
            // installed comes last in the chain so that this copy is still attempted after an
            // earlier one failed.
            installed =
                copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.commit() && installed;
        }
    }
    return installed;
}

bool registerBundle(const Locations &locations, const QString &bundlePath, const QString &iconName,
                    const QByteArray &symbolicIcon)
{
    const Bundle bundle = Bundle::at(bundlePath);
    const std::optional<QString> entry =
        DesktopEntry::forBundle(bundle, {},
                                {{"DBusActivatable", QStringLiteral("true")},
                                 {"Icon", SingleInstance::serviceName},
                                 {"Comment", QStringLiteral("Install Orvel's apps and keep them up to date")},
                                 {"Categories", QStringLiteral("System;PackageManager;")}});
    if (!entry)
        return false;
    const QString executable =
        bundle.path() + QStringLiteral("/Contents/MacOS/") + bundle.string(QStringLiteral("CFBundleExecutable"));
    // Exec must fit on one line of the service file, so a path with a control character cannot be
    // registered.
    if (std::any_of(executable.cbegin(), executable.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return false;
    // The bus reads Exec as a shell would a word in double quotes; it knows no field codes.
    QString quoted;
    // Escapes the four characters special inside double quotes, so a path holding $HOME is written
    // as \$HOME and not expanded.
    for (const QChar c : executable) {
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            quoted.append(u'\\');
        quoted.append(c);
    }
    const QString service =
        QStringLiteral("[D-BUS Service]\nName=%1\nExec=\"%2\"\n").arg(SingleInstance::serviceName, quoted);
    QSaveFile icon(symbolicIconPath(locations, iconName));
    QDir().mkpath(QFileInfo(icon.fileName()).absolutePath());
    // Evaluated left to right: the first write that fails stops the rest and makes the result
    // false.
    return DesktopEntry::write(entryPath(locations), *entry) &&
           DesktopEntry::write(busServicePath(locations), service) && icon.open(QIODevice::WriteOnly) &&
           icon.write(symbolicIcon) == symbolicIcon.size() && icon.commit() &&
           installDesktopFiles(locations, bundle.path());
}

void removeIfGone(const Locations &locations)
{
    const QString bundle = DesktopEntry::read(entryPath(locations)).value(DesktopEntry::pathKey);
    // Removes nothing when no entry or no path is recorded, or while the bundle's directory still
    // exists.
    if (bundle.isEmpty() || QFileInfo(bundle).isDir())
        return;
    QFile::remove(entryPath(locations));
    // Only these two are removed; the symbolic icon and the copied icons and metainfo stay.
    QFile::remove(busServicePath(locations));
}

} // namespace StoreMenuEntry
