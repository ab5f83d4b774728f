#pragma once

#include "feeds/appcastrelease.h"
#include "platform/systemversion.h"
#include "support/expected.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// Reads an update feed in the appcast dialect of RSS, event by event. Element and attribute
// names are matched exactly as written, prefix included ("sparkle:version"): no namespace
// resolution, so a feed that binds the prefix to another namespace still reads the same.
namespace AppcastParser {

enum class Failure {
    Malformed,       // not well-formed XML, or an entity that would have to be fetched
    NothingRunnable, // well-formed, but no full release this system can run
};

// The channels a person gets besides the default one everyone gets: none, those named, or
// every channel a feed names (a beta, say, for those who opted in).
struct Channels
{
    bool every = false;
    QStringList named;

    bool admit(const QString &channel) const { return channel.isEmpty() || every || named.contains(channel); }
};

// The items this system can run, newest first: those whose minimum system is not newer, on a
// channel admitted, informational ones too (they install nothing). On equal builds the earlier
// item comes first. A feed without a release to install among them offers nothing runnable.
Expected<QList<AppcastRelease>, Failure> runnable(const QByteArray &feed, const SystemVersion &systemVersion,
                                                  const Channels &channels = {});

// The first of them that can be installed.
Expected<AppcastRelease, Failure> newest(const QByteArray &feed, const SystemVersion &systemVersion,
                                         const Channels &channels = {});

// Every usable item in document order, on whatever channel, informational ones too; nothing
// when the document is not well-formed.
std::optional<QList<AppcastRelease>> releases(const QByteArray &feed);

// "malformed" or "nothing runnable", for logs and tools.
QString failureName(Failure failure);

} // namespace AppcastParser
