/*
 * Tests AppcastParser against sample feeds on disk and against small feeds built inline. newest()
 * picks the one release to install for a system version and a list of channels, failing with
 * Malformed or NothingRunnable. releases() lists every item with its details for people. Each
 * data-driven test pairs an _data function that adds rows with a body that fetches the row's
 * columns by name. feed() wraps item snippets in the rss and channel frame with the sparkle prefix
 * declared, and sonoma is the system most tests run as.
 */
#include "feeds/appcastparser.h"

#include <QFile>
#include <QTest>

namespace {

// Reads a feed from the folder named by the TESSEL_TEST_DATA macro; a missing file aborts the
// whole run through qFatal instead of failing one test.
QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(TESSEL_TEST_DATA "/feeds/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test feed %s", name);
    return file.readAll();
}

// A feed of the given items inside the usual RSS frame.
QByteArray feed(const QByteArray &items)
{
    // The sparkle prefix is declared once on rss, so every item snippet may use sparkle: elements
    // without declaring it.
    return "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel>" +
           items + "</channel></rss>";
}

// System 14.5.0, which newest() compares each minimumSystemVersion against in most tests.
const SystemVersion sonoma{14, 5, 0};

} // namespace

class AppcastParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realisticFeeds()
    {
        // The three files on disk cover field extraction and channel skipping (lumen.xml), a feed
        // with no length or signature (quire-legacy.xml), and a tie between builds
        // (tally-equal-builds.xml).
        const auto lumen = AppcastParser::newest(dataFile("lumen.xml"), sonoma);
        QVERIFY(lumen);
        // The beta is on a channel (and needs a newer system); the delta-only item never counts; deltas after the
        // full archive leave it in place.
        QCOMPARE(lumen->build, QStringLiteral("320"));
        QCOMPARE(lumen->shortVersion, QStringLiteral("3.2"));
        QCOMPARE(lumen->url, QUrl(QStringLiteral("https://downloads.orvel.example/lumen/Lumen-3.2.zip")));
        QCOMPARE(lumen->length, std::optional<qint64>(48211234));
        // Only the start of the signature is compared, so the file may hold any longer value.
        QVERIFY(lumen->edSignature->startsWith(QStringLiteral("Zm9v")));
        QCOMPARE(lumen->minimumSystemVersion, std::optional<QString>(QStringLiteral("13.0")));
        // The item's notes as written, markup and all; the channel's description is no item's.
        QVERIFY(lumen->releaseNotes->startsWith(QStringLiteral("<h2>What's new</h2>")));
        // Markup inside the notes stays text: the sparkle:version there does not become the item's
        // build, as the 320 above shows.
        QVERIFY(lumen->releaseNotes->contains(QStringLiteral("<sparkle:version>999</sparkle:version>")));
        // The newest item is on the beta channel: a newer system still gets the stable release.
        QCOMPARE(AppcastParser::newest(dataFile("lumen.xml"), {15, 0, 0})->build, QStringLiteral("320"));

        const auto quire = AppcastParser::newest(dataFile("quire-legacy.xml"), sonoma);
        QVERIFY(quire);
        QCOMPARE(quire->build, QStringLiteral("2024.10"));
        QCOMPARE(quire->shortVersion, QStringLiteral("2024.10"));
        QCOMPARE(quire->length, std::nullopt);
        QCOMPARE(quire->edSignature, std::nullopt);
        QCOMPARE(quire->minimumSystemVersion, std::optional<QString>(QStringLiteral("12.0")));
        // Notes belong to their own item only.
        QCOMPARE(quire->releaseNotes, std::nullopt);
        // releases() keeps document order: its first item has notes, while the item newest() picks
        // has none.
        QCOMPARE(AppcastParser::releases(dataFile("quire-legacy.xml"))->first().releaseNotes,
                 std::optional<QString>(QStringLiteral("Spring release.")));
        QCOMPARE(AppcastParser::newest(dataFile("tally-equal-builds.xml"), sonoma)->releaseNotes, std::nullopt);

        const auto tally = AppcastParser::newest(dataFile("tally-equal-builds.xml"), sonoma);
        // Two items share build 120, and the URL shows the first one in the document was taken.
        QCOMPARE(tally->url, QUrl(QStringLiteral("https://d.orvel.example/tally-120-first.zip")));
    }

    void itemRules_data()
    {
        // Each row gives item markup, the expected build and the expected short version; an empty
        // build means newest() must find nothing.
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("build"); // empty: no release
        QTest::addColumn<QString>("shortVersion");

        QTest::newRow("http refused") << QByteArray("<item><sparkle:version>1</sparkle:version>"
                                                    "<enclosure url=\"http://a.example/x.zip\"/></item>")
                                      << ""
                                      << "";
        // The scheme is matched as written: only a lower-case https is accepted.
        QTest::newRow("scheme in capitals refused") << QByteArray("<item><sparkle:version>1</sparkle:version>"
                                                                  "<enclosure url=\"HTTPS://a.example/x.zip\"/></item>")
                                                    << ""
                                                    << "";
        QTest::newRow("https accepted") << QByteArray("<item><sparkle:version>1</sparkle:version>"
                                                      "<enclosure url=\"https://a.example/x.zip\"/></item>")
                                        << "1"
                                        << "1";
        // The element's 42 wins over the attribute's 41; with no short version given, the short
        // version falls back to the build.
        QTest::newRow("element beats attribute")
            << QByteArray("<item><sparkle:version>42</sparkle:version>"
                          "<enclosure url=\"https://a/x\" sparkle:version=\"41\"/></item>")
            << "42"
            << "42";
        QTest::newRow("attribute alone") << QByteArray("<item><enclosure url=\"https://a/x\" sparkle:version=\"41\" "
                                                       "sparkle:shortVersionString=\"4.1\"/></item>")
                                         << "41"
                                         << "4.1";
        QTest::newRow("no version at all") << QByteArray("<item><enclosure url=\"https://a/x\"/></item>") << ""
                                           << "";
        // A whitespace-only element still counts as present: trimmed to empty, it hides the
        // attribute's 41 and leaves the item with no version.
        QTest::newRow("empty element hides the attribute")
            << QByteArray("<item><sparkle:version>  </sparkle:version><enclosure url=\"https://a/x\" "
                          "sparkle:version=\"41\"/></item>")
            << ""
            << "";
        QTest::newRow("values trimmed") << QByteArray("<item><sparkle:version>\n  7\n</sparkle:version>"
                                                      "<sparkle:shortVersionString> 0.7 </sparkle:shortVersionString>"
                                                      "<enclosure url=\"https://a/x\"/></item>")
                                        << "7"
                                        << "0.7";
        QTest::newRow("no enclosure") << QByteArray("<item><sparkle:version>1</sparkle:version></item>") << ""
                                      << "";
        // An enclosure without a url is treated like no enclosure.
        QTest::newRow("enclosure without attributes") << QByteArray("<item><sparkle:version>1</sparkle:version>"
                                                                    "<enclosure/></item>")
                                                      << ""
                                                      << "";
        // The sparkle namespace under another prefix is not recognised, so elements are matched by
        // the literal sparkle: prefix.
        QTest::newRow("other prefix not recognised")
            << QByteArray(
                   "<item xmlns:s=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><s:version>1</s:version>"
                   "<enclosure url=\"https://a/x\"/></item>")
            << ""
            << "";
        // Enclosures inside sparkle:deltas are not full archives, so an item with only those gives
        // no release.
        QTest::newRow("only deltas") << QByteArray("<item><sparkle:version>2</sparkle:version><sparkle:deltas>"
                                                   "<enclosure url=\"https://a/d\" sparkle:deltaFrom=\"1\"/>"
                                                   "</sparkle:deltas></item>")
                                     << ""
                                     << "";
        // With two full enclosures, the second supplies the url and its shortVersionString
        // attribute gives b.
        QTest::newRow("last full enclosure wins")
            << QByteArray("<item><sparkle:version>2</sparkle:version>"
                          "<enclosure url=\"https://a/first\"/>"
                          "<enclosure url=\"https://a/second\" sparkle:shortVersionString=\"b\"/>"
                          "</item>")
            << "2"
            << "b";
        // With no item around it, an enclosure's attributes are ignored even though they name a
        // version.
        QTest::newRow("enclosure outside an item ignored")
            << QByteArray("<enclosure url=\"https://a/x\" sparkle:version=\"5\"/>") << ""
            << "";
        // CDATA text is taken like plain text and trimmed to 42.
        QTest::newRow("CDATA inside the version")
            << QByteArray(
                   "<item><sparkle:version><![CDATA[ 42 ]]></sparkle:version><enclosure url=\"https://a/x\"/></item>")
            << "42"
            << "42";
        // A nested element restarts the collected text, so the 4 before <b> is lost and 2 becomes
        // the version.
        QTest::newRow("text reset by a nested element")
            << QByteArray("<item><sparkle:version>4<b>2</b></sparkle:version><enclosure url=\"https://a/x\"/></item>")
            << "2"
            << "2";
    }

    void itemRules()
    {
        QFETCH(QByteArray, items);
        QFETCH(QString, build);
        QFETCH(QString, shortVersion);
        const auto release = AppcastParser::newest(feed(items), sonoma);
        // Whether a release came back must match whether a build was expected; fields are compared
        // only when one did.
        QCOMPARE(release.hasValue(), !build.isEmpty());
        if (release) {
            QCOMPARE(release->build, build);
            QCOMPARE(release->shortVersion, shortVersion);
        }
    }

    void length_data()
    {
        QTest::addColumn<QByteArray>("length");
        // -1 stands for no length; the release itself must come back in every row.
        QTest::addColumn<qint64>("expected"); // -1: none
        QTest::newRow("plain") << QByteArray("1048576") << qint64(1048576);
        QTest::newRow("unparsable") << QByteArray("12 MB") << qint64(-1);
        // A number too large for qint64 is handled like unreadable text: the length is dropped.
        QTest::newRow("overflowing") << QByteArray("99999999999999999999999") << qint64(-1);
    }

    // The length is a hint: one that cannot be read is dropped, and the release stays.
    void length()
    {
        QFETCH(QByteArray, length);
        QFETCH(qint64, expected);
        const auto release = AppcastParser::newest(
            feed("<item><sparkle:version>1</sparkle:version><enclosure url=\"https://a/x\" length=\"" + length +
                 "\"/></item>"),
            sonoma);
        QVERIFY(release);
        QCOMPARE(release->length, expected < 0 ? std::nullopt : std::optional<qint64>(expected));
    }

    void choice_data()
    {
        // url is the expected enclosure path without its leading slash, empty when nothing runs;
        // channels are the channel names asked for.
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("channels");

        auto item = [](const char *build, const char *minimum, const char *url) {
            QByteArray text = "<item><sparkle:version>" + QByteArray(build) + "</sparkle:version>";
            if (minimum)
                text += "<sparkle:minimumSystemVersion>" + QByteArray(minimum) + "</sparkle:minimumSystemVersion>";
            return text + "<enclosure url=\"https://a/" + url + "\"/></item>";
        };
        QTest::newRow("highest build, any order")
            << item("100", nullptr, "a") + item("120", nullptr, "b") + item("110", nullptr, "c") << "b"
            << QStringList();
        QTest::newRow("equal builds keep the first")
            << item("120", nullptr, "a") + item("120", nullptr, "b") << "a" << QStringList();
        // Against 14.5.0, a minimum of 15.0 is skipped, while 14.5 equals the system and runs.
        QTest::newRow("newer system skipped")
            << item("200", "15.0", "new") + item("150", "14.5", "ok") << "ok" << QStringList();
        QTest::newRow("no minimum is a candidate")
            << item("150", "14.5", "a") + item("151", nullptr, "b") << "b" << QStringList();
        // 14.5.1 is above 14.5.0, so the higher build 2 loses to build 1.
        QTest::newRow("patch level counts")
            << item("2", "14.5.1", "a") + item("1", "14.5.0", "b") << "b" << QStringList();
        // A minimum given as an enclosure attribute excludes build 9 just as the element would.
        QTest::newRow("minimum as attribute")
            << QByteArray("<item><enclosure url=\"https://a/x\" sparkle:version=\"9\" "
                          "sparkle:minimumSystemVersion=\"99\"/></item>") +
                   item("1", nullptr, "y")
            << "y" << QStringList();
        QTest::newRow("nothing this system runs") << item("5", "20", "a") << "" << QStringList();
        // Inserts a sparkle:channel element at the start of an item made by item().
        auto onChannel = [&](const char *channel, const char *build, const char *url) {
            return item(build, nullptr, url)
                .replace("<item>", "<item><sparkle:channel>" + QByteArray(channel) + "</sparkle:channel>");
        };
        // Items on any channel are left out unless that channel is named in the options.
        QTest::newRow("newest on the beta channel")
            << onChannel("beta", "300", "beta") + item("200", nullptr, "stable") << "stable" << QStringList();
        QTest::newRow("any channel name")
            << item("200", nullptr, "stable") + onChannel("nightly", "201", "nightly") << "stable" << QStringList();
        QTest::newRow("only item on a channel") << onChannel("beta", "300", "beta") << "" << QStringList();
        // With beta asked for, both channels compete and the higher build wins: 300 here, 200 in
        // the next row.
        QTest::newRow("beta for one who asked")
            << onChannel("beta", "300", "beta") + item("200", nullptr, "stable") << "beta" << QStringList{"beta"};
        QTest::newRow("stable newer than the beta")
            << onChannel("beta", "190", "beta") + item("200", nullptr, "stable") << "stable" << QStringList{"beta"};
        // An informationalUpdate item is never chosen, even with a higher build and an enclosure.
        QTest::newRow("informational items install nothing")
            << item("200", nullptr, "stable") +
                   QByteArray("<item><sparkle:version>300</sparkle:version><sparkle:informationalUpdate/>"
                              "<enclosure url=\"https://a/info\"/></item>")
            << "stable" << QStringList();
    }

    void choice()
    {
        QFETCH(QByteArray, items);
        QFETCH(QString, url);
        QFETCH(QStringList, channels);
        // The channels go in as the named field of the options, set by designated initializer.
        const auto release = AppcastParser::newest(feed(items), sonoma, {.named = channels});
        // mid(1) drops the leading slash, so /stable compares with stable; no release compares as
        // an empty string.
        QCOMPARE(release ? release->url.path().mid(1) : QString(), url);
        // Every row without a release must fail as NothingRunnable, not as Malformed.
        if (!release)
            QCOMPARE(release.error(), AppcastParser::Failure::NothingRunnable);
    }

    // What an item says for people, in the shapes real feeds write it.
    void whatPeopleRead()
    {
        // Four items in document order: 300 with markdown notes, links per language and a critical
        // marker bounded by a version; 250 with the tag form and rtf notes; 400, informational and
        // without an enclosure; 100 with an unreadable date.
        const auto all = AppcastParser::releases(
            feed("<item><sparkle:version>300</sparkle:version><pubDate>Mon, 16 Sep 2024 10:00:00 +0000</pubDate>"
                 "<description sparkle:format=\"markdown\"><![CDATA[# Faster]]></description>"
                 "<sparkle:releaseNotesLink>https://n/en.html</sparkle:releaseNotesLink>"
                 "<sparkle:releaseNotesLink xml:lang=\"de\">https://n/de.html</sparkle:releaseNotesLink>"
                 "<sparkle:fullReleaseNotesLink>https://n/all.html</sparkle:fullReleaseNotesLink>"
                 "<sparkle:criticalUpdate sparkle:version=\"250\"/><enclosure url=\"https://a/3\"/></item>"
                 "<item><sparkle:version>250</sparkle:version><pubDate>2024-09-02</pubDate>"
                 "<sparkle:tags><sparkle:criticalUpdate/></sparkle:tags>"
                 "<description sparkle:format=\"rtf\">x</description><enclosure url=\"https://a/2\"/></item>"
                 "<item><sparkle:version>400</sparkle:version><pubDate>Tue, 3 Sep 2024 09:00:00 PDT</pubDate>"
                 "<link>https://orvel.example/lumen-4</link><sparkle:informationalUpdate>"
                 "<sparkle:belowVersion>200</sparkle:belowVersion></sparkle:informationalUpdate></item>"
                 "<item><sparkle:version>100</sparkle:version><pubDate>last Tuesday</pubDate>"
                 "<enclosure url=\"https://a/1\"/></item>"));
        // Build 400 sits at index 2, so releases() keeps document order and does not sort by
        // build.
        QVERIFY(all && all->size() == 4);
        const AppcastRelease &newest = all->at(0), &older = all->at(1), &informational = all->at(2);
        QCOMPARE(newest.notesFormat, AppcastRelease::NotesFormat::Markdown);
        QCOMPARE(newest.releaseNotes, std::optional<QString>(QStringLiteral("# Faster")));
        QCOMPARE(newest.published, QDateTime(QDate(2024, 9, 16), QTime(10, 0), Qt::UTC));
        // de-AT falls back to the de link by its language; pt-BR, with no match, gets the link
        // without xml:lang.
        QCOMPARE(AppcastRelease::linkFor(newest.releaseNotesLinks, QStringLiteral("de-AT")), QUrl("https://n/de.html"));
        QCOMPARE(AppcastRelease::linkFor(newest.releaseNotesLinks, QStringLiteral("pt-BR")), QUrl("https://n/en.html"));
        // An empty locale also gets the link without xml:lang.
        QCOMPARE(AppcastRelease::linkFor(newest.fullReleaseNotesLinks, QString()), QUrl("https://n/all.html"));
        // Critical for builds below 250 only; the older form is critical for every build.
        QVERIFY(newest.critical && newest.critical->covers(QStringLiteral("200")) &&
                !newest.critical->covers(QStringLiteral("250")));
        QVERIFY(older.critical && older.critical->covers(QStringLiteral("999")));
        QCOMPARE(older.notesFormat, AppcastRelease::NotesFormat::Unknown);
        // A date without a time is read as midnight UTC.
        QCOMPARE(older.published, QDateTime(QDate(2024, 9, 2), QTime(0, 0), Qt::UTC));
        // Informational items need no archive and tell where to learn more.
        QVERIFY(informational.informational && informational.url.isEmpty());
        // belowVersion 200 makes it informational for 150 but not for 200 itself.
        QVERIFY(informational.informational->covers(QStringLiteral("150")) &&
                !informational.informational->covers(QStringLiteral("200")));
        QCOMPARE(informational.link, QUrl("https://orvel.example/lumen-4"));
        // The PDT zone is applied: 09:00 at seven hours behind UTC is 16:00 UTC.
        QCOMPARE(informational.published, QDateTime(QDate(2024, 9, 3), QTime(16, 0), Qt::UTC));
        // A date it cannot read is no date, and no error.
        QCOMPARE(all->at(3).published, std::nullopt);
        // An item with an enclosure and no informationalUpdate element has no informational
        // marker.
        QVERIFY(!newest.informational);
    }

    // A document that is not well-formed gives nothing, even after good items.
    void brokenDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        const QByteArray good = "<item><sparkle:version>1</sparkle:version><enclosure url=\"https://a/x\"/></item>";
        // Drops the last 25 bytes, which are the closing />, </item>, </channel> and </rss>,
        // leaving the second enclosure tag open after a good first item.
        QTest::newRow("cut off mid-element") << feed(good + good).left(feed(good + good).size() - 25);
        QTest::newRow("mismatched tags") << feed(good + "<item></channel>");
        // &nbsp; is not one of the entities XML predefines, and no DOCTYPE declares it.
        QTest::newRow("undeclared entity") << feed(good + "<title>&nbsp;</title>");
        QTest::newRow("not XML") << QByteArray("{\"json\": true}");
        // An empty document fails as Malformed too, not as NothingRunnable.
        QTest::newRow("empty") << QByteArray();
    }

    void brokenDocuments()
    {
        QFETCH(QByteArray, document);
        const auto release = AppcastParser::newest(document, sonoma);
        QVERIFY(!release);
        QCOMPARE(release.error(), AppcastParser::Failure::Malformed);
    }

    // Hostile documents finish quickly, fetch nothing, and give nothing or a safe result.
    void hostileDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        const QByteArray item = "<item><sparkle:version>1</sparkle:version><enclosure url=\"https://a/x\"/></item>";

        // Entities l1 to l9 each refer ten times to the level below, so &l9; would expand to 10^9
        // copies of lol.
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY l0 \"lol\">";
        for (int i = 1; i < 10; ++i)
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                      QByteArray("&l").append(QByteArray::number(i - 1)).append(';').repeated(10) + "\">";
        laughs += "]><rss><channel><title>&l9;</title>" + item + "</channel></rss>";
        QTest::newRow("billion laughs") << laughs;

        // The entity names a local file; if any release comes back, its url must still be the
        // item's own.
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
                          "<rss><channel><title>&xxe;</title>") +
                   item + "</channel></rss>";
        QTest::newRow("external DTD")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss SYSTEM \"https://evil.example/x.dtd\">"
                          "<rss><channel>") +
                   item + "</channel></rss>";
        // Elements nested 100000 deep come before the one good item.
        QTest::newRow("deep nesting") << feed(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) +
                                              item);
        // A version of 20 * 1024 * 1024 bytes, all the digit 7.
        QTest::newRow("huge text node") << feed("<item><sparkle:version>" + QByteArray(20 * 1024 * 1024, '7') +
                                                "</sparkle:version><enclosure url=\"https://a/x\"/></item>");
    }

    void hostileDocuments()
    {
        QFETCH(QByteArray, document);
        // Neither a failure nor a release is required; only the url is checked when there is a
        // release.
        const auto release = AppcastParser::newest(document, sonoma);
        // Whatever comes back must be a release of the document itself, never of fetched text.
        if (release)
            QCOMPARE(release->url, QUrl(QStringLiteral("https://a/x")));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AppcastParserTest)
#include "tst_appcastparser.moc"
