/*
 * Loads the signed catalog from the service, checks it, and keeps a copy on disk as the offline
 * fallback. load fetches the endpoint. On a failed or incomplete answer it reads the cached copy;
 * otherwise it checks the body and writes the raw bytes to the cache only once they are accepted.
 * check is the one gate for bytes from both the network and the cache: envelope shape, base64url
 * payload, key id, signature, catalog shape, then issuer, in that order. cached and decode run the
 * same check but return only the kind of error.
 */
#include "catalog/catalogloader.h"

#include "catalog/cataloglog.h"
#include "catalog/servicesignature.h"
#include "crypto/base64.h"
#include "platform/locations.h"
#include "support/jsonfieldreader.h"
#include "support/nofollowfile.h"
#include "support/strictjson.h"

#include <QDir>
#include <QFileInfo>

// The envelope is refused unless kid, catalog and signature are all present as texts; catalog is
// kept as UTF-8 bytes for decoding.
std::optional<CatalogLoader::Envelope> CatalogLoader::Envelope::parse(const QByteArray &bytes)
{
    simdjson::dom::parser parser;
    const Expected<simdjson::dom::element, QString> document = StrictJSON::parse(parser, bytes);
    simdjson::dom::object object;
    if (!document || document->get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    JSONFieldReader read(object);
    Envelope envelope{read.string("kid"), read.utf8("catalog"), read.string("signature")};
    if (!read.ok())
        return std::nullopt;
    return envelope;
}

CatalogLoader::CatalogLoader(ServiceConfiguration configuration, QString cacheURL)
    : m_configuration(std::move(configuration)), m_cacheURL(std::move(cacheURL))
{}

QString CatalogLoader::defaultCacheURL()
{
    return defaultCacheURL(Locations::standard());
}

QString CatalogLoader::defaultCacheURL(const Locations &locations)
{
    // A dataHome of "/data" gives "/data/Tessel Store/catalog.json".
    return locations.dataHome + QStringLiteral("/Tessel Store/catalog.json");
}

QUrl CatalogLoader::endpoint() const
{
    QUrl url = m_configuration.serverURL;
    QString path = url.path();
    // A server path "/api" gives "/api/v1/catalog"; an empty path gives "/v1/catalog".
    if (!path.endsWith(u'/'))
        path.append(u'/');
    url.setPath(path + QStringLiteral("v1/catalog"));
    return url;
}

QCoro::Task<CatalogLoad> CatalogLoader::load(QNetworkAccessManager *session, TransferLimits limits) const
{
    // The caller's loader may be gone by the time the answer arrives.
    const CatalogLoader loader = *this;
    const QUrl endpoint = loader.endpoint();
    QCoro::Task<Expected<HTTPAnswer, QString>> fetching = HTTPFetch::fetch(session, endpoint, limits);
    const Expected<HTTPAnswer, QString> answer = co_await fetching;
    if (!answer || !answer->complete) {
        qCInfo(lcCatalog) << "the service gave no complete catalog; reading the cached copy";
        const CatalogOrigin origin{CatalogOrigin::Source::Cache, QFileInfo(loader.m_cacheURL).lastModified().toUTC()};
        // The reason the service could not be used, either the transport error or the incomplete
        // answer, is reported alongside the cache's outcome.
        const QString serviceProblem = answer ? HTTPFetch::incompleteAnswer(endpoint, *answer) : answer.error();
        Expected<Catalog, CatalogRefusal> cached = loader.readCache();
        // When the cache fails too, both problems are returned: the service's and the cache's
        // detail.
        if (!cached)
            co_return CatalogLoad{cached.error().error, origin, serviceProblem, cached.error().detail};
        co_return CatalogLoad{std::move(cached).value(), origin, serviceProblem, {}};
    }
    // Nothing reaches the cache without passing this check first.
    Expected<Catalog, CatalogRefusal> checked = loader.check(answer->body);
    if (!checked) {
        qCWarning(lcCatalog).noquote() << "the service's catalog was refused:" << checked.error().detail;
        const QString problem = QStringLiteral("the catalog from %1 was refused: %2")
                                    .arg(endpoint.toString(QUrl::FullyEncoded), checked.error().detail);
        // A refused service catalog does not fall back to the cache; the load carries only the
        // error kind and the reason.
        co_return CatalogLoad{checked.error().error, {}, problem, {}};
    }
    // The envelope bytes are kept rather than the decoded catalog, so readCache checks the
    // signature again on every read.
    loader.store(answer->body);
    co_return CatalogLoad{std::move(checked).value(), {}, {}, {}};
}

CatalogResult CatalogLoader::cached() const
{
    Expected<Catalog, CatalogRefusal> cached = readCache();
    if (!cached)
        return cached.error().error;
    return std::move(cached).value();
}

Expected<Catalog, CatalogRefusal> CatalogLoader::readCache() const
{
    // The cache path is not trusted to hold a file: a link, FIFO, device or huge sparse file
    // there must neither hang the store nor fill its memory. The limit is a download's.
    const Expected<QByteArray, QString> bytes = NoFollowFile::read(m_cacheURL, HTTPFetch::maximumBodySize);
    if (!bytes) {
        qCWarning(lcCatalog).noquote() << "no cached catalog:" << bytes.error();
        // A file that cannot be read at all is Unavailable; a file that is read but refused keeps
        // the error kind that check gave it.
        return CatalogRefusal{CatalogError::Unavailable,
                              QStringLiteral("no kept copy could be read at %1: %2").arg(m_cacheURL, bytes.error())};
    }
    Expected<Catalog, CatalogRefusal> result = check(bytes.value());
    if (!result) {
        qCWarning(lcCatalog).noquote() << "the cached catalog was refused:" << result.error().detail;
        return CatalogRefusal{
            result.error().error,
            QStringLiteral("the kept copy at %1 was refused: %2").arg(m_cacheURL, result.error().detail)};
    }
    return result;
}

CatalogResult CatalogLoader::decode(const QByteArray &bytes) const
{
    Expected<Catalog, CatalogRefusal> checked = check(bytes);
    if (!checked)
        return checked.error().error;
    return std::move(checked).value();
}

Expected<Catalog, CatalogRefusal> CatalogLoader::check(const QByteArray &bytes) const
{
    // Every refusal pairs a kind for the callers with a detail for the log and the user.
    const auto refused = [](CatalogError error, QString detail) { return CatalogRefusal{error, std::move(detail)}; };
    const std::optional<Envelope> envelope = Envelope::parse(bytes);
    if (!envelope)
        return refused(CatalogError::Malformed,
                       QStringLiteral("not a signed envelope (a JSON object with the texts kid, catalog, signature)"));
    // Decoded before the key id is compared, so an unreadable payload reports Malformed even when
    // the key id is also wrong.
    const std::optional<QByteArray> payload = Base64::decodeURL(envelope->catalog);
    if (!payload)
        return refused(CatalogError::Malformed, QStringLiteral("the envelope's catalog is not base64url"));
    if (envelope->kid != m_configuration.keyID)
        return refused(CatalogError::BadSignature,
                       QStringLiteral("signed with the key id \"%1\", but the key id \"%2\" is expected")
                           .arg(envelope->kid, m_configuration.keyID));
    // The signature is verified over the decoded payload bytes, before any of them is parsed as a
    // catalog.
    if (!ServiceSignature::isValid(envelope->signature, *payload, m_configuration))
        return refused(
            CatalogError::BadSignature,
            QStringLiteral("the signature does not verify with the public key expected for the key id \"%1\"")
                .arg(m_configuration.keyID));
    Expected<Catalog, QString> catalog = Catalog::read(*payload);
    if (!catalog)
        return refused(CatalogError::Malformed, QStringLiteral("the signed catalog is refused: ") + catalog.error());
    // The issuer lies inside the signed payload, so it is compared only after the signature holds.
    if (catalog->issuer != m_configuration.issuer)
        return refused(CatalogError::WrongIssuer,
                       QStringLiteral("the catalog names the issuer \"%1\", but the issuer \"%2\" is expected")
                           .arg(catalog->issuer, m_configuration.issuer));
    return std::move(catalog).value();
}

void CatalogLoader::store(const QByteArray &bytes) const
{
    // A cache that cannot be written only costs the offline fallback.
    QDir().mkpath(QFileInfo(m_cacheURL).absolutePath());
    const Expected<Unit, QString> stored = NoFollowFile::replace(m_cacheURL, bytes);
    if (!stored)
        qCWarning(lcCatalog).noquote() << "the catalog cache could not be written:" << stored.error();
}
