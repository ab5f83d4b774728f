/*
 * Turns the catalog's JSON bytes into Catalog and CatalogApp values and picks an app's text for a
 * language. read parses strictly, requires version, issuer and apps, then reads each app, stopping
 * at the first bad record and naming it by its position and, when readable, its productID. One
 * SharedTexts is passed to every app's reader for the fields read with sharedString and
 * stringPairs. fromJSON is read with the message thrown away.
 */
#include "catalog/catalog.h"

#include "support/jsonfieldreader.h"
#include "support/strictjson.h"

namespace {

Expected<CatalogApp, QString> appFromJSON(simdjson::dom::element value, SharedTexts &shared)
{
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return QStringLiteral("not an object");
    JSONFieldReader read(object);
    CatalogApp app{
        .productID = read.string("productID"),
        .name = read.string("name"),
        .bundleID = read.string("bundleID"),
        .teamID = read.sharedString("teamID", shared),
        .appcastAddress = read.address("appcastURL"),
        .sparklePublicKey = read.string("sparklePublicKey"),
        .websiteAddress = read.address("websiteURL"),
        .iconAddress = read.address("iconURL"),
        .minimumSystemVersion = read.sharedString("minimumSystemVersion", shared),
        .category = read.sharedString("category", shared),
        .tagline = read.stringPairs("tagline", shared),
        .description = read.stringPairs("description", shared),
        .screenshotAddresses = read.addressList("screenshots"),
    };
    // The reader keeps the first problem it meets, so one check after all fields suffices.
    if (!read.ok())
        return read.problem();
    return app;
}

// "app 3", and its product identifier when it has a readable one.
QString recordName(qsizetype number, simdjson::dom::element value)
{
    // Read again only to name a failed record; when the record is not an object or has no readable
    // productID, the number alone is used.
    const QString record = QStringLiteral("app %1").arg(number);
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return record;
    JSONFieldReader read(object);
    const QString id = read.string("productID");
    return read.ok() ? QStringLiteral("%1 (\"%2\")").arg(record, id) : record;
}

} // namespace

QList<QUrl> CatalogApp::screenshotURLs() const
{
    QList<QUrl> urls;
    urls.reserve(screenshotAddresses.size());
    for (const QString &address : screenshotAddresses)
        urls.append(QUrl(address, QUrl::StrictMode));
    return urls;
}

QString CatalogApp::localized(const LocalizedTexts &texts, QStringView language)
{
    const auto textFor = [&texts](QStringView tag) -> const QString * {
        for (const auto &[textTag, text] : texts) {
            if (textTag == tag)
                return &text;
        }
        return nullptr;
    };
    QString tag = language.toString();
    tag.replace(u'_', u'-');
    // "pt_BR" becomes ["pt", "BR"], trying "pt-BR", then "pt", then "en", then the empty string.
    // Matching is case sensitive, and an empty language skips straight to "en".
    QStringList parts = tag.split(u'-', Qt::SkipEmptyParts);
    while (!parts.isEmpty()) {
        if (const QString *text = textFor(parts.join(u'-')))
            return *text;
        parts.removeLast();
    }
    const QString *english = textFor(u"en");
    return english ? *english : QString();
}

std::optional<Catalog> Catalog::fromJSON(const QByteArray &json)
{
    Expected<Catalog, QString> catalog = read(json);
    if (!catalog)
        return std::nullopt;
    // The reason for a refusal is dropped here; read keeps it.
    return std::move(catalog).value();
}

Expected<Catalog, QString> Catalog::read(const QByteArray &json)
{
    simdjson::dom::parser parser;
    const Expected<simdjson::dom::element, QString> document = StrictJSON::parse(parser, json);
    if (!document)
        return QStringLiteral("not JSON: ") + document.error();
    simdjson::dom::object object;
    // A valid JSON array or scalar at the top level is refused here.
    if (document->get_object().get(object) != simdjson::SUCCESS)
        return QStringLiteral("not a JSON object");
    JSONFieldReader read(object);
    Catalog catalog;
    catalog.version = read.integer("version");
    catalog.issuer = read.string("issuer");
    const std::optional<simdjson::dom::array> apps = read.array("apps");
    // apps is dereferenced below only after this check, which fails when the field is missing.
    if (!read.ok())
        return read.problem();
    catalog.apps.reserve(qsizetype(apps->size()));
    SharedTexts shared; // viewing the parser's texts, so gone before it
    for (const simdjson::dom::element value : *apps) {
        Expected<CatalogApp, QString> app = appFromJSON(value, shared);
        if (!app)
            return QStringLiteral("%1: %2").arg(recordName(catalog.apps.size() + 1, value), app.error());
        catalog.apps.append(std::move(app).value());
    }
    return catalog;
}
