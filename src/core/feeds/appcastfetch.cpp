#include "feeds/appcastfetch.h"

#include "feeds/appcastparser.h"
#include "net/httpfetch.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace AppcastFetch {

QCoro::Task<Expected<QList<AppcastRelease>, Problem>> examine(QNetworkAccessManager *session, QUrl feed,
                                                              SystemVersion systemVersion,
                                                              AppcastParser::Channels channels, TransferLimits limits)
{
    QCoro::Task<Expected<HTTPAnswer, QString>> fetching = HTTPFetch::fetch(session, feed, limits);
    const Expected<HTTPAnswer, QString> answer = co_await fetching;
    if (!answer)
        co_return Problem{Failure::Unreadable, false, answer.error()};
    if (!answer->complete)
        co_return Problem{Failure::Unreadable, true, HTTPFetch::incompleteAnswer(feed, *answer)};
    // The future is held before it is awaited: GCC 12 destroys the arguments of a QtConcurrent
    // call made inside the co_await expression twice.
    QFuture<Expected<QList<AppcastRelease>, AppcastParser::Failure>> parsing =
        QtConcurrent::run(&AppcastParser::runnable, answer->body, systemVersion, channels);
    Expected<QList<AppcastRelease>, AppcastParser::Failure> parsed = co_await parsing;
    if (!parsed) {
        const Failure failure =
            parsed.error() == AppcastParser::Failure::Malformed ? Failure::Malformed : Failure::NothingRunnable;
        co_return Problem{failure, true,
                          QStringLiteral("the feed %1 offers no release: %2")
                              .arg(feed.toString(QUrl::FullyEncoded), AppcastParser::failureName(parsed.error()))};
    }
    co_return std::move(parsed).value();
}

QCoro::Task<Expected<AppcastRelease, Failure>> newest(QNetworkAccessManager *session, QUrl feed,
                                                      SystemVersion systemVersion, TransferLimits limits)
{
    Expected<QList<AppcastRelease>, Problem> releases = co_await examine(session, feed, systemVersion, {}, limits);
    if (!releases)
        co_return releases.error().failure;
    co_return *std::find_if(releases->cbegin(), releases->cend(),
                            [](const AppcastRelease &release) { return !release.informational; });
}

} // namespace AppcastFetch
