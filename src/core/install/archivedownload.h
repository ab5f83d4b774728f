#pragma once

#include "install/installfailure.h"
#include "install/installprogress.h"
#include "net/transferlimits.h"
#include "support/expected.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QNetworkAccessManager;

class InstallCancellation;
class PartialDownload;

namespace ArchiveDownload {

// The archive in its folder, and whether part of it came from an earlier, interrupted download.
struct Downloaded
{
    QString path;
    bool continued = false;
};

// The archive's file name: the address's last path component, percent-decoded, or "archive".
// A name that is not one plain path component (a decoded "/", "..") becomes "archive" too.
QString fileName(const QUrl &url);

// Streams the archive into the folder (never wholly into memory) and gives its path, telling
// the bytes as they come (the Downloading step); it waits its turn among the downloads from the
// same server (DownloadTurns) first. Only the body of a 200 or 206 answer is
// written. A transfer failure, a limit crossed or an answer that is not the whole resource is
// Download, a file that cannot be written FileSystem, a cancellation Cancelled, each with the
// reason; none leaves a file in the folder.
// With a partial download, the bytes go there first: kept bytes are continued (Range and
// If-Range) when the server answers with their rest, else the whole archive is received again
// (a 200, or once more after a 416 or another range); an interrupted or stopped transfer, or a
// failed answer that replaced nothing, keeps them for the next time, any other failure removes
// them.
QCoro::Task<Expected<Downloaded, InstallFailure>> download(QNetworkAccessManager *session, QUrl url, QString folder,
                                                           TransferLimits limits, ProgressCallback progress,
                                                           std::shared_ptr<InstallCancellation> cancellation = {},
                                                           const PartialDownload *partial = nullptr);

} // namespace ArchiveDownload
