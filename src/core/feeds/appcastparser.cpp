#include "feeds/appcastparser.h"

#include "catalog/version.h"
#include "support/plaininteger.h"
#include "support/urlparsing.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

namespace {

const QString itemName = QStringLiteral("item");
const QString enclosureName = QStringLiteral("enclosure");
const QString shortVersionName = QStringLiteral("sparkle:shortVersionString");
const QString versionName = QStringLiteral("sparkle:version");
const QString minimumSystemName = QStringLiteral("sparkle:minimumSystemVersion");
const QString deltaFromName = QStringLiteral("sparkle:deltaFrom");
const QString channelName = QStringLiteral("sparkle:channel");
const QString urlName = QStringLiteral("url");
const QString lengthName = QStringLiteral("length");
const QString edSignatureName = QStringLiteral("sparkle:edSignature");
const QString descriptionName = QStringLiteral("description");
const QString formatName = QStringLiteral("sparkle:format");
const QString notesLinkName = QStringLiteral("sparkle:releaseNotesLink");
const QString fullNotesLinkName = QStringLiteral("sparkle:fullReleaseNotesLink");
const QString languageName = QStringLiteral("xml:lang");
const QString pubDateName = QStringLiteral("pubDate");
const QString criticalName = QStringLiteral("sparkle:criticalUpdate");
const QString informationalName = QStringLiteral("sparkle:informationalUpdate");
const QString belowVersionName = QStringLiteral("sparkle:belowVersion");
const QString linkName = QStringLiteral("link");

constexpr qsizetype maximumNotesLength = 256 * 1024;

// Attributes by the name as written, prefix included.
std::optional<QString> attribute(const QXmlStreamAttributes &attributes, QStringView name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.qualifiedName() == name)
            return attribute.value().toString();
    }
    return std::nullopt;
}

AppcastRelease::NotesFormat notesFormat(const std::optional<QString> &format)
{
    if (!format || format->isEmpty() || *format == QLatin1String("html"))
        return AppcastRelease::NotesFormat::Html;
    if (*format == QLatin1String("plain-text"))
        return AppcastRelease::NotesFormat::PlainText;
    if (*format == QLatin1String("markdown"))
        return AppcastRelease::NotesFormat::Markdown;
    return AppcastRelease::NotesFormat::Unknown;
}

// A "pubDate", leniently: RFC 822 as RSS asks (with the old zone names too), or an ISO 8601
// date or time as some feeds write; anything else is no date.
std::optional<QDateTime> publicationDate(QString text)
{
    text = text.simplified();
    static const QList<std::pair<QString, QString>> zones{
        {QStringLiteral(" GMT"), QStringLiteral(" +0000")}, {QStringLiteral(" UTC"), QStringLiteral(" +0000")},
        {QStringLiteral(" UT"), QStringLiteral(" +0000")},  {QStringLiteral(" Z"), QStringLiteral(" +0000")},
        {QStringLiteral(" EST"), QStringLiteral(" -0500")}, {QStringLiteral(" EDT"), QStringLiteral(" -0400")},
        {QStringLiteral(" CST"), QStringLiteral(" -0600")}, {QStringLiteral(" CDT"), QStringLiteral(" -0500")},
        {QStringLiteral(" MST"), QStringLiteral(" -0700")}, {QStringLiteral(" MDT"), QStringLiteral(" -0600")},
        {QStringLiteral(" PST"), QStringLiteral(" -0800")}, {QStringLiteral(" PDT"), QStringLiteral(" -0700")},
    };
    for (const auto &[name, offset] : zones) {
        if (text.endsWith(name)) {
            text = text.chopped(name.size()) + offset;
            break;
        }
    }
    QDateTime time = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            time = QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    return time.isValid() ? std::make_optional(time) : std::nullopt;
}

// The parsing state of one feed: the item being read and the releases found so far.
class FeedReader
{
public:
    void elementStarted(QStringView name, const QXmlStreamAttributes &attributes);
    void charactersFound(QStringView characters);
    void elementEnded(QStringView name);

    QList<AppcastRelease> releases;

private:
    std::optional<AppcastRelease> itemRelease() const;

    bool m_inItem = false;
    QString m_text;
    std::optional<QString> m_shortVersion;
    std::optional<QString> m_build;
    std::optional<QString> m_minimumSystem;
    std::optional<QXmlStreamAttributes> m_enclosure; // implicitly shared: remembering one copies nothing
    QString m_linkLanguage;                          // of the notes link being read
    AppcastRelease m_item;                           // what the item says for people
};

void FeedReader::elementStarted(QStringView name, const QXmlStreamAttributes &attributes)
{
    m_text.clear();
    if (name == itemName) {
        m_inItem = true;
        m_shortVersion.reset();
        m_build.reset();
        m_minimumSystem.reset();
        m_enclosure.reset();
        m_item = AppcastRelease{};
    } else if (!m_inItem) {
        return;
    } else if (name == enclosureName) {
        // Delta archives (feeds list them after the full one) are never installed, so they
        // must not displace the item's full archive.
        if (attribute(attributes, deltaFromName))
            return;
        m_enclosure = attributes;
    } else if (name == descriptionName) {
        m_item.notesFormat = notesFormat(attribute(attributes, formatName));
    } else if (name == notesLinkName || name == fullNotesLinkName) {
        m_linkLanguage = attribute(attributes, languageName).value_or(QString());
    } else if (name == criticalName) {
        // The element alone, or in the older "sparkle:tags"; a version bounds the builds it
        // is critical for.
        m_item.critical.emplace();
        if (const std::optional<QString> below = attribute(attributes, versionName))
            m_item.critical->below.append(below->trimmed());
    } else if (name == informationalName) {
        m_item.informational.emplace();
    }
}

void FeedReader::charactersFound(QStringView characters)
{
    // Text outside an item is never read (element ends there do nothing), so it is not kept:
    // channel descriptions and release notes can be large.
    if (m_inItem)
        m_text.append(characters);
}

void FeedReader::elementEnded(QStringView name)
{
    if (!m_inItem)
        return;
    if (name == shortVersionName) {
        m_shortVersion = m_text.trimmed();
    } else if (name == versionName) {
        m_build = m_text.trimmed();
    } else if (name == minimumSystemName) {
        m_minimumSystem = m_text.trimmed();
    } else if (name == descriptionName) {
        // Notes are for reading: what goes past a generous length is cut, not kept.
        const QString notes = m_text.left(maximumNotesLength).trimmed();
        if (!notes.isEmpty())
            m_item.releaseNotes = notes;
    } else if (name == notesLinkName || name == fullNotesLinkName) {
        if (const std::optional<QUrl> url = parseURL(m_text.trimmed()))
            (name == notesLinkName ? m_item.releaseNotesLinks : m_item.fullReleaseNotesLinks)
                .append({m_linkLanguage, *url});
    } else if (name == pubDateName) {
        m_item.published = publicationDate(m_text);
    } else if (name == channelName) {
        m_item.channel = m_text.trimmed();
    } else if (name == belowVersionName && m_item.informational) {
        m_item.informational->below.append(m_text.trimmed());
    } else if (name == linkName) {
        m_item.link = parseURL(m_text.trimmed());
    } else if (name == itemName) {
        m_inItem = false;
        if (std::optional<AppcastRelease> release = itemRelease())
            releases.append(std::move(*release));
    }
}

std::optional<AppcastRelease> FeedReader::itemRelease() const
{
    AppcastRelease release = m_item;
    const QXmlStreamAttributes enclosure = m_enclosure.value_or(QXmlStreamAttributes());
    const QString build = m_build.value_or(attribute(enclosure, versionName).value_or(QString()));
    if (build.isEmpty())
        return std::nullopt;
    release.build = build;
    release.shortVersion = m_shortVersion.value_or(attribute(enclosure, shortVersionName).value_or(build));
    release.minimumSystemVersion = m_minimumSystem ? m_minimumSystem : attribute(enclosure, minimumSystemName);
    // An informational item tells of a release and installs nothing: it needs no archive.
    if (release.informational)
        return release;
    const QString urlText = attribute(enclosure, urlName).value_or(QString());
    const std::optional<QUrl> url = parseURL(urlText);
    if (!url || !hasHTTPSScheme(urlText))
        return std::nullopt;
    release.url = *url;
    if (const std::optional<QString> length = attribute(enclosure, lengthName))
        release.length = parsePlainInteger(*length);
    release.edSignature = attribute(enclosure, edSignatureName);
    return release;
}

} // namespace

namespace AppcastParser {

std::optional<QList<AppcastRelease>> releases(const QByteArray &feed)
{
    FeedReader parser;
    QXmlStreamReader reader(feed);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            parser.elementStarted(reader.qualifiedName(), reader.attributes());
            break;
        case QXmlStreamReader::Characters:
            parser.charactersFound(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            parser.elementEnded(reader.qualifiedName());
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the reader could not expand (an external one): never fetched.
            return std::nullopt;
        default:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return std::move(parser.releases);
}

Expected<QList<AppcastRelease>, Failure> runnable(const QByteArray &feed, const SystemVersion &systemVersion,
                                                  const Channels &channels)
{
    std::optional<QList<AppcastRelease>> all = releases(feed);
    if (!all)
        return Failure::Malformed;
    const QString system = systemVersion.full();
    QList<AppcastRelease> found;
    for (AppcastRelease &release : *all) {
        if (!channels.admit(release.channel))
            continue;
        if (release.minimumSystemVersion &&
            Version::compare(*release.minimumSystemVersion, system) == Version::Order::Descending)
            continue;
        found.append(std::move(release));
    }
    if (std::none_of(found.cbegin(), found.cend(),
                     [](const AppcastRelease &release) { return !release.informational; }))
        return Failure::NothingRunnable;
    std::stable_sort(found.begin(), found.end(), [](const AppcastRelease &a, const AppcastRelease &b) {
        return Version::compare(a.build, b.build) == Version::Order::Descending;
    });
    return found;
}

Expected<AppcastRelease, Failure> newest(const QByteArray &feed, const SystemVersion &systemVersion,
                                         const Channels &channels)
{
    Expected<QList<AppcastRelease>, Failure> found = runnable(feed, systemVersion, channels);
    if (!found)
        return found.error();
    return *std::find_if(found->cbegin(), found->cend(),
                         [](const AppcastRelease &release) { return !release.informational; });
}

QString failureName(Failure failure)
{
    switch (failure) {
    case Failure::Malformed:
        break;
    case Failure::NothingRunnable:
        return QStringLiteral("nothing runnable");
    }
    return QStringLiteral("malformed");
}

} // namespace AppcastParser
