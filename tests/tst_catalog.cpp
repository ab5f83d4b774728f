/*
 * Tests the decoding and reading of signed store catalogs. Envelopes are built with the fixture
 * Signer and passed to CatalogLoader::decode, and each is expected to come back either as a
 * catalog or as a single CatalogError. Hand-made envelopes set each field separately, so one field
 * can be broken while the others stay valid. Other cases call Catalog::fromJSON and Catalog::read
 * directly to check field types, URLs, the version number, duplicate keys and the wording of read
 * problems. CatalogApp::localized is checked for its language fallback, and each *_data table
 * feeds the test slot of the same name.
 */
#include "catalog/catalogloader.h"
#include "catalog/servicesignature.h"
#include "crypto/base64.h"
#include "harness/catalogfixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace CatalogFixtures;

namespace {

// Writes the object without whitespace. Every envelope value is a string, so the outer brace is
// the only brace, which the duplicated-catalog row in decodeErrors_data depends on when it edits
// the bytes.
QByteArray envelopeJSON(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString url64(const QByteArray &bytes)
{
    // The encodeURL alphabet is ASCII, so fromLatin1 turns it into text unchanged.
    return QString::fromLatin1(Base64::encodeURL(bytes));
}

} // namespace

class CatalogTest : public QObject
{
    Q_OBJECT

private:
    // Supplies the key, key ID and issuer that decode's configuration expects; a case that needs a
    // foreign key or issuer builds its own Signer.
    Signer m_signer;

    CatalogResult decode(const QByteArray &envelope) const
    {
        // The loader takes m_signer's configuration, so the test envelopes pass the key and issuer
        // checks unless a case breaks them on purpose; the second argument is left empty.
        return CatalogLoader(m_signer.configuration(), QString()).decode(envelope);
    }

    // An envelope with its fields given one by one, for the cases a real signer never writes.
    QByteArray handMade(const QByteArray &payload, const QString &kid, const QString &catalogText = {},
                        const QString &signatureText = {}) const
    {
        // A null catalogText or signatureText means the honest value: the payload's base64url, or
        // m_signer's signature over exactly these payload bytes. An empty but non-null string is
        // used as given.
        return envelopeJSON({
            {QStringLiteral("kid"), kid},
            {QStringLiteral("catalog"), catalogText.isNull() ? url64(payload) : catalogText},
            {QStringLiteral("signature"), signatureText.isNull() ? url64(m_signer.key.sign(payload)) : signatureText},
        });
    }

private Q_SLOTS:
    // The round trip must keep both apps, and the first app's fields must come back as the fixture
    // wrote them, read through its accessors.
    void acceptsASignedCatalog()
    {
        const CatalogResult result = decode(m_signer.envelopeOf({app(QStringLiteral("a")), app(QStringLiteral("b"))}));
        QVERIFY(result);
        QCOMPARE(result->issuer, m_signer.issuer);
        QCOMPARE(result->apps.size(), 2);
        const CatalogApp &first = result->apps.first();
        QCOMPARE(first.productID, QStringLiteral("a"));
        QCOMPARE(first.bundleID, QStringLiteral("com.orvel.a"));
        QCOMPARE(first.appcastURL(), QUrl(QStringLiteral("https://apps.orvel.example/a/appcast.xml")));
        QCOMPARE(first.screenshotURLs(), QList<QUrl>{QUrl(QStringLiteral("https://apps.orvel.example/a/1.png"))});
        QCOMPARE(first.taglineFor(u"en"), QStringLiteral("Tagline"));
    }

    // Each row pairs an envelope with the one error decode must report. Where an envelope has
    // several faults, the row fixes which check wins, so changing the order of checks in the
    // loader changes these expectations.
    void decodeErrors_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<CatalogError>("error");

        const QByteArray good = catalogJSON(m_signer.issuer, {app(QStringLiteral("a"))});
        const QString wrongKid = QStringLiteral("other-key");
        const QString goodText = url64(good);
        QString brokenText = goodText;
        // A line break inside the base64url text makes the catalog undecodable while the other
        // fields stay well formed.
        brokenText.insert(8, u'\n');

        QTest::newRow("not JSON") << QByteArray("<html>hello</html>") << CatalogError::Malformed;
        QTest::newRow("JSON array") << QByteArray("[]") << CatalogError::Malformed;
        const QByteArray unsignedPayload = catalogJSON(m_signer.issuer, {app(QStringLiteral("b"))});
        // The replace puts a second, unsigned catalog key ahead of the signed one. A reader that
        // kept the last value would pass verification, so the row expects a duplicate key on its
        // own to make the envelope Malformed.
        QTest::newRow("catalog twice, the signed one last")
            << handMade(good, m_signer.keyID)
                   .replace("{", "{\"catalog\":\"" + url64(unsignedPayload).toLatin1() + "\",")
            << CatalogError::Malformed;
        QTest::newRow("missing kid") << envelopeJSON({{QStringLiteral("catalog"), goodText},
                                                      {QStringLiteral("signature"), url64(m_signer.key.sign(good))}})
                                     << CatalogError::Malformed;
        QTest::newRow("kid not a string")
            << envelopeJSON({{QStringLiteral("kid"), 1},
                             {QStringLiteral("catalog"), goodText},
                             {QStringLiteral("signature"), url64(m_signer.key.sign(good))}})
            << CatalogError::Malformed;
        // The payload is decoded before the key identifier is looked at.
        QTest::newRow("line break in catalog, wrong kid too")
            << handMade(good, wrongKid, brokenText) << CatalogError::Malformed;
        // The signature is valid for the payload, but the kid names no configured key. That is
        // reported as BadSignature, not Malformed.
        QTest::newRow("right signature, other kid") << handMade(good, wrongKid) << CatalogError::BadSignature;
        QTest::newRow("signature of other bytes")
            << handMade(good, m_signer.keyID, {}, url64(m_signer.key.sign(good + ' '))) << CatalogError::BadSignature;
        // An undecodable signature counts as a failed verification, while an undecodable catalog
        // (the line-break row) counts as Malformed.
        QTest::newRow("signature not base64")
            << handMade(good, m_signer.keyID, {}, QStringLiteral("***")) << CatalogError::BadSignature;
        QTest::newRow("signed by another key") << Signer{}.envelope(good) << CatalogError::BadSignature;
        const QByteArray notJSON("this is not a catalog");
        // Together with the next row, this fixes the order: the signature is checked before the
        // payload is parsed. A bad signature therefore outranks unparsable JSON, and only a
        // verified payload is judged on its content.
        QTest::newRow("bad signature over a non-JSON payload")
            << handMade(notJSON, m_signer.keyID, {}, url64(m_signer.key.sign(good))) << CatalogError::BadSignature;
        QTest::newRow("good signature over a non-JSON payload")
            << m_signer.envelope(notJSON) << CatalogError::Malformed;

        // Same key with a different issuer: the signature verifies, so only the issuer check can
        // reject this envelope.
        Signer otherIssuer;
        otherIssuer.key = m_signer.key;
        otherIssuer.issuer = QStringLiteral("someone-else");
        QTest::newRow("wrong issuer") << otherIssuer.envelopeOf({app(QStringLiteral("a"))})
                                      << CatalogError::WrongIssuer;
        QJsonObject noTeam = app(QStringLiteral("b"));
        noTeam.remove(QStringLiteral("teamID"));
        // An app without teamID outranks the wrong issuer, so the row expects the whole catalog to
        // be parsed before its issuer is compared.
        QTest::newRow("wrong issuer and a malformed app")
            << otherIssuer.envelopeOf({app(QStringLiteral("a")), noTeam}) << CatalogError::Malformed;
    }

    void decodeErrors()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(CatalogError, error);
        const CatalogResult result = decode(envelope);
        QVERIFY(!result);
        QCOMPARE(result.error(), error);
    }

    void paddingIsOptional()
    {
        const QByteArray payload = catalogJSON(m_signer.issuer, {app(QStringLiteral("a"))});
        QString catalogText = url64(payload);
        QString signatureText = url64(m_signer.key.sign(payload));
        // Pads each text to a multiple of four characters; for example, a 42-character text gets
        // two '=' and reaches 44. Padded and unpadded input must decode to the same catalog.
        while (catalogText.size() % 4)
            catalogText.append(u'=');
        while (signatureText.size() % 4)
            signatureText.append(u'=');
        const CatalogResult padded = decode(handMade(payload, m_signer.keyID, catalogText, signatureText));
        const CatalogResult unpadded = decode(handMade(payload, m_signer.keyID));
        QVERIFY(padded);
        QVERIFY(unpadded);
        QCOMPARE(*padded, *unpadded);
    }

    // Lengths one byte short of 32 and one beyond it; neither may yield a signing key.
    void unusableConfiguredKey_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("31 bytes") << 31;
        QTest::newRow("33 bytes") << 33;
    }

    void unusableConfiguredKey()
    {
        QFETCH(int, length);
        ServiceConfiguration configuration = m_signer.configuration();
        // The configured key becomes 'length' bytes of 0x11, so its length is its only fault.
        configuration.publicKey = url64(QByteArray(length, '\x11'));
        QVERIFY(!configuration.signingKey());
        // With no usable key, even an envelope that m_signer signed correctly must fail as
        // BadSignature, and ServiceSignature::isValid must refuse instead of passing.
        const CatalogResult result = CatalogLoader(configuration, QString()).decode(m_signer.envelopeOf({}));
        QCOMPARE(result.error(), CatalogError::BadSignature);
        QVERIFY(!ServiceSignature::isValid(u"", "", configuration));
    }

    void extraKeysAreIgnored()
    {
        // Unknown keys are added at all three levels (app record, catalog and envelope). The
        // decoded app must equal the one decoded from a plain envelope.
        QJsonObject extraApp = app(QStringLiteral("a"));
        extraApp.insert(QStringLiteral("price"), 3);
        QJsonObject catalog = QJsonDocument::fromJson(catalogJSON(m_signer.issuer, {extraApp})).object();
        catalog.insert(QStringLiteral("generatedAt"), QStringLiteral("today"));
        const QByteArray payload = QJsonDocument(catalog).toJson();
        // The payload is signed after the extra catalog key is added, so the signature covers the
        // changed bytes; the envelope key added next is outside the signature.
        QJsonObject envelope = QJsonDocument::fromJson(m_signer.envelope(payload)).object();
        envelope.insert(QStringLiteral("comment"), QStringLiteral("hi"));
        const CatalogResult result = decode(envelopeJSON(envelope));
        QVERIFY(result);
        QCOMPARE(result->apps.first(), decode(m_signer.envelopeOf({app(QStringLiteral("a"))}))->apps.first());
    }

    // Each row overwrites one field of a valid app record, so acceptance depends on that field
    // alone. Relative icon URLs and an empty screenshots array pass, while empty or invalid URLs,
    // non-object taglines, non-string tagline values and a null category fail.
    void documentShapes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("name as number") << "name" << QJsonValue(5) << false;
        QTest::newRow("empty URL") << "iconURL" << QJsonValue(QString()) << false;
        QTest::newRow("URL with a space") << "websiteURL" << QJsonValue(QStringLiteral("https://a b/")) << false;
        QTest::newRow("URL with a bad escape") << "appcastURL" << QJsonValue(QStringLiteral("https://a/%zz")) << false;
        QTest::newRow("tagline as string") << "tagline" << QJsonValue(QStringLiteral("hi")) << false;
        QTest::newRow("tagline with a number")
            << "tagline" << QJsonValue(QJsonObject{{QStringLiteral("en"), 1}}) << false;
        QTest::newRow("screenshots with a number") << "screenshots" << QJsonValue(QJsonArray{1}) << false;
        QTest::newRow("screenshots with an empty URL") << "screenshots" << QJsonValue(QJsonArray{QString()}) << false;
        QTest::newRow("no screenshots") << "screenshots" << QJsonValue(QJsonArray{}) << true;
        QTest::newRow("null category") << "category" << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("relative icon") << "iconURL" << QJsonValue(QStringLiteral("icons/a.png")) << true;
    }

    void documentShapes()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, accepted);
        QJsonObject record = app(QStringLiteral("a"));
        record.insert(key, value);
        // fromJSON is called directly, without an envelope or signature, so only the document's
        // shape is under test.
        QCOMPARE(Catalog::fromJSON(catalogJSON(QStringLiteral("i"), {record})).has_value(), accepted);
    }

    // The rows accept any number with a whole value that fits a signed 64-bit integer. So 2.0
    // passes, while 1.5, 1e300 and 9300000000000000000 (above 9223372036854775807) fail, as does
    // the string "1".
    void catalogVersionMustBeAnInteger_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("integer") << QByteArray("2") << true;
        QTest::newRow("fraction") << QByteArray("1.5") << false;
        QTest::newRow("string") << QByteArray("\"1\"") << false;
        QTest::newRow("huge") << QByteArray("1e300") << false;
        QTest::newRow("whole, with a point") << QByteArray("2.0") << true;
        QTest::newRow("beyond 9.2e18") << QByteArray("9300000000000000000") << false;
        QTest::newRow("beyond the signed range") << QByteArray("18446744073709551615") << false;
    }

    void catalogVersionMustBeAnInteger()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, accepted);
        // The version is spliced in as raw JSON text, so each number reaches the parser exactly as
        // written.
        const QByteArray json = "{\"version\":" + version + ",\"issuer\":\"i\",\"apps\":[]}";
        QCOMPARE(Catalog::fromJSON(json).has_value(), accepted);
    }

    // What is wrong, in words: where the JSON breaks, and which field of which record.
    void readProblems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");

        // A null problem means the document must be read without error. Every other problem is
        // matched as a prefix, so rows ending in "at offset " or "not JSON: " leave the position
        // and the parser's own words open.
        const QByteArray one = catalogJSON(QStringLiteral("i"), {app(QStringLiteral("a"))});
        // Copies 'one' before replacing, because QByteArray::replace works in place and every row
        // needs the untouched document.
        const auto edited = [&one](const char *from, const char *to) { return QByteArray(one).replace(from, to); };
        QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + one << QString();
        // The offset is one past the document's end, where the x stands after the space; a
        // 200-byte document, for example, reports offset 201.
        QTest::newRow("garbage after the document")
            << one + " x"
            << QStringLiteral("not JSON: garbage at the end of the document at offset %1").arg(one.size() + 1);
        QTest::newRow("a text that is not UTF-8")
            << edited("\"A\"", "\"\xff\"") << QStringLiteral("not JSON: invalid UTF8 string at offset ");
        // Read or not, every value must be JSON.
        QTest::newRow("an unknown escape in an unread field")
            << edited("{\"apps\"", "{\"note\":\"\\q\",\"apps\"") << QStringLiteral("not JSON: ");
        // Records are counted from 1, so the appended 2 is app 2. A record that is not an object
        // has no product ID to show.
        QTest::newRow("a record that is no object") << edited("}]", "},2]") << QStringLiteral("app 2: not an object");
        QTest::newRow("a field missing") << edited("\"name\":\"A\",", "")
                                         << QStringLiteral(
                                                "app 1 (\"a\"): the field \"name\" is missing or not of its type");
        // Readers differ in which of two values they take: neither is.
        QTest::newRow("a field twice") << edited("\"name\":\"A\"", "\"name\":\"A\",\"name\":\"B\"")
                                       << QStringLiteral("app 1 (\"a\"): the field \"name\" is given twice");
        // When productID itself is duplicated, the message names no ID in parentheses, unlike a
        // duplicate of any other field.
        QTest::newRow("the product twice") << edited("\"productID\":\"a\"", "\"productID\":\"a\",\"productID\":\"b\"")
                                           << QStringLiteral("app 1: the field \"productID\" is given twice");
        QTest::newRow("a language twice") << edited("{\"en\":\"Tagline\"}", "{\"en\":\"Tagline\",\"en\":\"Other\"}")
                                          << QStringLiteral("app 1 (\"a\"): the field \"tagline\" has \"en\" twice");
        // Top-level fields have no app prefix in their messages.
        QTest::newRow("the issuer twice") << edited("\"issuer\":\"i\"", "\"issuer\":\"i\",\"issuer\":\"j\"")
                                          << QStringLiteral("the field \"issuer\" is given twice");
    }

    void readProblems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const Expected<Catalog, QString> catalog = Catalog::read(json);
        // The result must be an error exactly when the row gives a problem; on a mismatch,
        // QVERIFY2 prints the actual message.
        QCOMPARE(catalog.hasValue(), problem.isNull());
        if (!catalog)
            QVERIFY2(catalog.error().startsWith(problem), qPrintable(catalog.error()));
    }

    // The rows trace the fallback: the exact key first, then the tag with trailing parts dropped,
    // then "en", and otherwise empty. The tag may use '_' as a separator, and its empty parts are
    // skipped. For zh-Hant-TW with keys zh-Hant, zh and en, the answer is zh-Hant. Keys are
    // compared case-sensitively, so "pt-br" misses "pt-BR" and the lookup falls to "en".
    void localized_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("underscore tag falls back to language") << QStringList{"pt", "en"} << "pt_BR"
                                                               << "pt";
        QTest::newRow("exact region") << QStringList{"pt", "pt-BR", "en"} << "pt-BR"
                                      << "pt-BR";
        QTest::newRow("only English") << QStringList{"en"} << "pt_BR"
                                      << "en";
        QTest::newRow("empty map") << QStringList{} << "pt_BR"
                                   << "";
        QTest::newRow("empty tag goes to English") << QStringList{"pt", "en"} << ""
                                                   << "en";
        QTest::newRow("script and region") << QStringList{"zh-Hant", "zh", "en"} << "zh-Hant-TW"
                                           << "zh-Hant";
        QTest::newRow("keys compared exactly") << QStringList{"pt-br", "en"} << "pt-BR"
                                               << "en";
        QTest::newRow("empty parts dropped") << QStringList{"de", "en"} << "de--AT-"
                                             << "de";
        QTest::newRow("no English, no match") << QStringList{"fr"} << "de"
                                              << "";
    }

    void localized()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        LocalizedTexts texts;
        // Each entry uses its key as its text, so the returned string shows which key was chosen.
        for (const QString &key : keys)
            texts.append({key, key});
        std::sort(texts.begin(), texts.end());
        QCOMPARE(CatalogApp::localized(texts, language), expected);
        CatalogApp app;
        app.description = texts;
        // descriptionFor must choose as localized does, and a tagline that was never set gives an
        // empty string for every language.
        QCOMPARE(app.descriptionFor(language), expected);
        QCOMPARE(app.taglineFor(language), QString());
    }
};

QTEST_GUILESS_MAIN(CatalogTest)
#include "tst_catalog.moc"
