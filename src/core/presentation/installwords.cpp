/*
 * Turns install failures and progress phases into translated sentences in the InstallWords
 * context. Byte counts are formatted as SI sizes in the current locale for the download line. Each
 * function maps one enum value, or one state of the download counters, to one sentence.
 */
#include "presentation/installwords.h"

#include <QCoreApplication>
#include <QLocale>

namespace InstallWords {
namespace {

// "644 kB", "2.5 MB", "48 MB": a decimal only where it says something.
QString size(qint64 bytes)
{
    // One decimal only from 1 MB up to 10 MB: 2,500,000 bytes reads 2.5 MB, 48,000,000 reads 48 MB
    // and 644,000 reads 644 kB.
    const bool fewMegabytes = bytes >= 1'000'000 && bytes < 10'000'000;
    return QLocale().formattedDataSize(bytes, fewMegabytes ? 1 : 0, QLocale::DataSizeSIFormat);
}

} // namespace

QString failure(InstallFailure::Kind kind)
{
    using Kind = InstallFailure::Kind;
    switch (kind) {
    // Download and file-system failures leave the switch for the connection sentence after it,
    // which also answers any kind the switch returns nothing for.
    case Kind::Download:
    case Kind::FileSystem:
        break;
    // Failed signature checks and an archive for another app share one sentence.
    case Kind::BadArchiveSignature:
    case Kind::BadCodeSignature:
    case Kind::WrongApp:
        return QCoreApplication::translate("InstallWords",
                                           "This download did not pass the security check, so it was not installed.");
    case Kind::NoAppInArchive:
    case Kind::Extract:
        return QCoreApplication::translate("InstallWords", "The download could not be opened.");
    case Kind::CannotReplace:
        return QCoreApplication::translate(
            "InstallWords", "The app could not be replaced. Quit it and try again, or update it from the app itself.");
    case Kind::NoRelease:
        return QCoreApplication::translate("InstallWords", "Could not reach the update feed.");
    case Kind::OlderCopyPreferred:
        return QCoreApplication::translate("InstallWords",
                                           "The update was installed, but this computer still opens an older copy. "
                                           "Remove the older copy and try again.");
    // The empty string means nothing is shown for a cancellation.
    case Kind::Cancelled:
        return QString();
    }
    return QCoreApplication::translate("InstallWords",
                                       "The download did not finish. Check your connection and try again.");
}

QString step(const InstallProgress &progress)
{
    using Phase = InstallProgress::Phase;
    switch (progress.phase) {
    case Phase::WaitingToQuit:
        return QCoreApplication::translate("InstallWords", "Waiting for the app to quit…");
    case Phase::Downloading:
        // With a known total, both counts show; with bytes but no total, the count alone; before
        // any byte, the bare phase.
        if (progress.bytesTotal > 0)
            //: The bytes of a download so far and in all: "Downloading 12 MB of 48 MB".
            return QCoreApplication::translate("InstallWords", "Downloading %1 of %2")
                .arg(size(progress.bytesDone), size(progress.bytesTotal));
        if (progress.bytesDone > 0)
            return QCoreApplication::translate("InstallWords", "Downloading %1").arg(size(progress.bytesDone));
        return QCoreApplication::translate("InstallWords", "Downloading…");
    case Phase::Verifying:
        return QCoreApplication::translate("InstallWords", "Verifying…");
    case Phase::Installing:
        return QCoreApplication::translate("InstallWords", "Installing…");
    case Phase::Opening:
        return QCoreApplication::translate("InstallWords", "Opening…");
    }
    // Any phase the switch returns nothing for gets an empty line.
    return QString();
}

QString opensAtNextStart(const QString &version, const QString &name)
{
    //: An update installed while the app kept running: "Version 3.2 opens the next time you start Lumen."
    return QCoreApplication::translate("InstallWords", "Version %1 opens the next time you start %2.")
        .arg(version, name);
}

} // namespace InstallWords
