#pragma once

#include "support/expected.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>

// Texts by language tag ("pt-BR"), sorted by tag, each tag once: a catalog holds thousands of
// these, mostly of one or two languages, where a map costs twice the allocations.
using LocalizedTexts = QList<std::pair<QString, QString>>;

// One app of the maker's catalog; every per-app state in the store is keyed by its productID.
struct CatalogApp
{
    QString productID;
    QString name;
    QString bundleID;
    QString teamID;
    // Addresses are kept as written, each one that parseURL accepts: a QUrl is made where one is
    // used, since making thousands of them costs more than reading the rest of a catalog.
    QString appcastAddress;
    QString sparklePublicKey;
    QString websiteAddress;
    QString iconAddress;
    QString minimumSystemVersion;
    QString category;
    LocalizedTexts tagline;
    LocalizedTexts description;
    QStringList screenshotAddresses;

    const QString &id() const { return productID; }

    QUrl appcastURL() const { return QUrl(appcastAddress, QUrl::StrictMode); }
    QUrl websiteURL() const { return QUrl(websiteAddress, QUrl::StrictMode); }
    QUrl iconURL() const { return QUrl(iconAddress, QUrl::StrictMode); }
    QList<QUrl> screenshotURLs() const;

    QString taglineFor(QStringView language) const { return localized(tagline, language); }
    QString descriptionFor(QStringView language) const { return localized(description, language); }

    // The text for a language tag, falling back through shorter tags, then "en", then "".
    static QString localized(const LocalizedTexts &texts, QStringView language);

    bool operator==(const CatalogApp &) const = default;
};

// The catalog document carried inside the signed envelope.
struct Catalog
{
    qint64 version = 0;
    QString issuer;
    QList<CatalogApp> apps;

    // The document from its JSON bytes, or nothing when any part is not of the expected shape.
    static std::optional<Catalog> fromJSON(const QByteArray &json);
    // The same, with what is wrong in words, naming the field and the record.
    static Expected<Catalog, QString> read(const QByteArray &json);

    bool operator==(const Catalog &) const = default;
};
