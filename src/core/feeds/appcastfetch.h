#pragma once

#include "feeds/appcastparser.h"
#include "feeds/appcastrelease.h"
#include "net/httpfetch.h"
#include "platform/systemversion.h"
#include "support/expected.h"

#include <QUrl>
#include <optional>
#include <qcorotask.h>

class QNetworkAccessManager;

namespace AppcastFetch {

// Why a feed gave no release.
enum class Failure {
    Unreadable,      // no complete answer
    Malformed,       // not well-formed XML
    NothingRunnable, // no full release this system runs
};

// A failure as those who report it need it: what happened in words, with the feed's address,
// and whether anything answered at all (a transfer that failed did not; a 404 did).
struct Problem
{
    Failure failure;
    bool answered;
    QString detail;

    bool operator==(const Problem &) const = default;
};

// The items an app's feed offers this system on the channels admitted (AppcastParser::runnable), newest
// first, or the problem. The feed is parsed on the thread pool, so that large feeds never hold
// up the main thread.
QCoro::Task<Expected<QList<AppcastRelease>, Problem>> examine(QNetworkAccessManager *session, QUrl feed,
                                                              SystemVersion systemVersion,
                                                              AppcastParser::Channels channels = {},
                                                              TransferLimits limits = HTTPFetch::documentLimits());

// The newest release to install on the default channel, with the failure alone.
QCoro::Task<Expected<AppcastRelease, Failure>> newest(QNetworkAccessManager *session, QUrl feed,
                                                      SystemVersion systemVersion,
                                                      TransferLimits limits = HTTPFetch::documentLimits());

} // namespace AppcastFetch
