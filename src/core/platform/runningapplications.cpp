#include "platform/runningapplications.h"

#include "platform/bundle.h"
#include "platform/detachedlaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

#include <csignal>
#include <cstring>
#include <sys/types.h>

namespace {

// The bundle a path lies in as one of its executables.
std::optional<QString> bundleOfExecutable(const QString &path)
{
    const qsizetype marker = path.lastIndexOf(QLatin1String(".app/Contents/MacOS/"));
    return marker >= 0 && QDir::isAbsolutePath(path) ? std::optional(path.left(marker + 4)) : std::nullopt;
}

// The bundle a process runs from: its executable's or, for a script (whose process is its
// interpreter), that of the script its command line names first.
std::optional<QString> bundleOf(qint64 process)
{
    if (std::optional<QString> bundle =
            bundleOfExecutable(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process))))
        return bundle;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
    if (!commandLine.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The interpreter, its options, the script: the script comes within the first few words.
    const QList<QByteArray> words = commandLine.read(64 * 1024).split('\0');
    for (qsizetype word = 1; word < std::min<qsizetype>(words.size(), 4); ++word) {
        if (std::optional<QString> bundle = bundleOfExecutable(QFile::decodeName(words[word])))
            return bundle;
    }
    return std::nullopt;
}

// Every live process that runs from an app bundle, with that bundle's path.
QList<std::pair<qint64, QString>> bundledProcesses(const ProcessTable &table)
{
    QList<std::pair<qint64, QString>> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 process = entry.toLongLong(&numeric);
        if (!numeric || !table.isRunning(process))
            continue;
        if (std::optional<QString> bundle = bundleOf(process))
            found.append({process, *bundle});
    }
    return found;
}

} // namespace

QList<qint64> ProcessTable::find(const QString &bundleID) const
{
    QList<qint64> processes;
    QHash<QString, QString> identifiers; // bundle → identifier, read once per bundle
    for (const auto &[process, bundle] : bundledProcesses(*this)) {
        if (!identifiers.contains(bundle))
            identifiers.insert(bundle, Bundle::at(bundle).string(QStringLiteral("CFBundleIdentifier")));
        if (identifiers.value(bundle) == bundleID)
            processes.append(process);
    }
    return processes;
}

QList<qint64> ProcessTable::findIn(const QString &bundle) const
{
    const QString canonical = QFileInfo(bundle).canonicalFilePath();
    const QString wanted = canonical.isEmpty() ? QFileInfo(bundle).absoluteFilePath() : canonical;
    QList<qint64> processes;
    for (const auto &[process, path] : bundledProcesses(*this)) {
        if (path == wanted)
            processes.append(process);
    }
    return processes;
}

void ProcessTable::terminate(qint64 process) const
{
    ::kill(pid_t(process), SIGTERM);
}

bool ProcessTable::isRunning(qint64 process) const
{
    // A process that has exited but not been collected yet (a zombie) is gone for us.
    QFile status(QStringLiteral("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

Expected<Unit, QString> ProcessTable::launch(const QString &bundle) const
{
    const QString executable = Bundle::at(bundle).string(QStringLiteral("CFBundleExecutable"));
    if (executable.isEmpty())
        return QStringLiteral("%1 names no executable (CFBundleExecutable in its Info.plist)").arg(bundle);
    const QString macOS = bundle + QStringLiteral("/Contents/MacOS");
    const QString program = macOS + u'/' + executable;
    const QFileInfo file(program);
    if (!file.exists())
        return QStringLiteral("%1 does not exist").arg(program);
    if (!file.isFile() || !file.isExecutable())
        return QStringLiteral("%1 is not an executable file").arg(program);
    const Expected<Unit, int> launched = launchDetached(program, macOS);
    if (!launched)
        return QStringLiteral("%1 could not be started: %2")
            .arg(program, QString::fromLocal8Bit(std::strerror(launched.error())));
    return Unit{};
}
