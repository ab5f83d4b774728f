/*
 * Tests the presentation layer that turns StoreModel state into what the UI shows: AppItem and
 * AppState for buttons, badges and facts, AppListModel and AppFilterModel for lists, StoreStatus
 * for header lines, and the text helpers for notes, progress words and notices. Before each test
 * function a new TestServer and ModelFixture are built; the helpers serve a catalog, feeds and
 * archives from that server and write installed bundles into the fixture's system applications
 * folder, after which a model loads and the test reads the presentation objects. Jobs are started
 * only through the model's install call, and QTRY macros wait for results that arrive through the
 * event loop.
 */
#include "harness/bundlefactory.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/testserver.h"
#include "presentation/activitylistmodel.h"
#include "presentation/appfiltermodel.h"
#include "presentation/appitem.h"
#include "presentation/applistmodel.h"
#include "presentation/installwords.h"
#include "presentation/notestext.h"
#include "presentation/storestatus.h"
#include "presentation/updatenotices.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

// Lets InstallProgress be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(InstallProgress)

using namespace CatalogFixtures;
using Action = AppState::Action;
using Badge = AppState::Badge;

namespace {

// What the test makes of one app's job before looking at its state.
enum class JobSetup { None, Failed, Working };

// Eight MiB of filler per archive; the list test expects a whole archive of this size to give at
// least one progress report before its install ends.
constexpr qsizetype archiveSize = 8 * 1024 * 1024;

} // namespace

class PresentationTest : public QObject
{
    Q_OBJECT

private:
    Signer m_signer;
    // Rebuilt in init together with the fixture, which takes its URL.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ModelFixture> m_fixture;

    // Apps with a feed at /feeds/ID.xml, a tagline and a short version "2.2" per release.
    void serveCatalog(const QStringList &productIDs)
    {
        QList<QJsonObject> apps;
        for (const QString &id : productIDs) {
            QJsonObject app = CatalogFixtures::app(id);
            // The upper-cased ID is the name the list rows show, for example "B" for "b".
            app.insert(QStringLiteral("name"), id.toUpper());
            // The tagline is a map from language to text; the fixture's language reads the "en"
            // entry, which the detail lines fall back to.
            app.insert(QStringLiteral("tagline"),
                       QJsonObject{{QStringLiteral("en"), QStringLiteral("Notes for ") + id}});
            // Each app's feed address is on the test server; an app whose feed was never served
            // gets no release from it.
            app.insert(QStringLiteral("appcastURL"), m_server->url(QStringLiteral("/feeds/%1.xml").arg(id)).toString());
            apps.append(app);
        }
        // Replaces any earlier catalog response, so calling it again changes what the next load
        // sees.
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
    }

    // A release whose archive never comes, so that its install stays at its start; or a
    // large one that comes whole (and then fails its signature check).
    enum class Archive { Held, Whole };
    void serveRelease(const QString &productID, const QString &build, Archive archiveAnswer = Archive::Held)
    {
        const QString archive = QStringLiteral("/archives/%1.zip").arg(productID);
        // One item per feed: the given build, short version 2.2 (the version the detail lines and
        // facts show), and an enclosure on the test server with a signature.
        const QByteArray feed =
            "<rss><channel><item><sparkle:version>" + build.toUtf8() +
            "</sparkle:version><sparkle:shortVersionString>2.2</sparkle:shortVersionString><enclosure url=\"" +
            m_server->url(archive).toString().toUtf8() + "\" sparkle:edSignature=\"AA==\"/></item></channel></rss>";
        m_server->respond(QStringLiteral("/feeds/%1.xml").arg(productID).toLatin1(),
                          HttpResponse::ok(feed, "application/rss+xml"));
        // The same archive path is used for every release of an app, so serving a new one replaces
        // the old.
        HttpResponse answer = HttpResponse::ok(QByteArray(archiveSize, 'z'), "application/zip");
        // A held archive leaves the download waiting, so its job stays at its start for as long as
        // the test needs.
        answer.stall = archiveAnswer == Archive::Held;
        m_server->respond(archive.toLatin1(), answer);
    }

    void installCopy(const QString &productID, const QString &shortVersion, const QString &build)
    {
        // Writes a bundle folder named after the product ID, with a bundle identifier built from
        // it, and the given short version and build.
        BundleFactory::write(m_fixture->environment.locations.systemApplications + u'/' + productID +
                                 QStringLiteral(".app"),
                             BundleFactory::info(QStringLiteral("com.orvel.") + productID, shortVersion, build));
    }

    static CatalogApp appOf(const StoreModel &model, const QString &productID)
    {
        for (const CatalogApp &app : model.apps()) {
            if (app.productID == productID)
                return app;
        }
        // An ID absent from the catalog gives a default CatalogApp with an empty product ID.
        return {};
    }

    // Puts the app's job into the asked state through the model's own operations.
    static void makeJob(StoreModel &model, const QString &productID, JobSetup setup)
    {
        // Failed rows serve no feed, so their install fails on its own; Working rows serve a held
        // archive, so their job stays running.
        if (setup == JobSetup::None)
            return;
        model.install(appOf(model, productID));
        // Only a failure is waited for; a working job is left as soon as install returns.
        if (setup == JobSetup::Failed)
            QTRY_COMPARE(model.jobs().value(productID).state, Job::State::Failed);
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<TestServer>();
        m_fixture = std::make_unique<ModelFixture>(m_signer, m_server->url());
    }

    // One row per rule of the button and of the badge, in their order of precedence.
    void stateRules_data()
    {
        QTest::addColumn<QString>("installed"); // the copy's build, or none
        QTest::addColumn<QString>("release");   // the feed's build, or no feed
        QTest::addColumn<JobSetup>("job");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Badge>("badge");

        // A failed job makes the button Try Again whatever the copy, while the badge still follows
        // the installed copy.
        QTest::newRow("a failure beats an installed copy")
            << "120"
            << "" << JobSetup::Failed << Action::TryAgain << true << Badge::Installed;
        QTest::newRow("a failure beats a missing copy")
            << ""
            << "" << JobSetup::Failed << Action::TryAgain << true << Badge::None;
        // A running job disables the button; the badge still shows Update, since copy 120 is older
        // than release 121.
        QTest::newRow("a running job shows its progress")
            << "120"
            << "121" << JobSetup::Working << Action::Installing << false << Badge::Update;
        QTest::newRow("not installed, release known") << ""
                                                      << "121" << JobSetup::None << Action::Get << true << Badge::None;
        // Without a known release, Get is shown but disabled.
        QTest::newRow("not installed, no release") << ""
                                                   << "" << JobSetup::None << Action::Get << false << Badge::None;
        QTest::newRow("an older copy") << "120"
                                       << "121" << JobSetup::None << Action::Update << true << Badge::Update;
        QTest::newRow("the release's build") << "121"
                                             << "121" << JobSetup::None << Action::Open << true << Badge::Installed;
        // A copy newer than the feed counts as installed: no downgrade is offered.
        QTest::newRow("a newer copy") << "122"
                                      << "121" << JobSetup::None << Action::Open << true << Badge::Installed;
        // With the feed unread, an installed copy is simply opened.
        QTest::newRow("installed, feed unread") << "120"
                                                << "" << JobSetup::None << Action::Open << true << Badge::Installed;
    }

    void stateRules()
    {
        QFETCH(QString, installed);
        QFETCH(QString, release);
        QFETCH(JobSetup, job);
        QFETCH(Action, action);
        QFETCH(bool, enabled);
        QFETCH(Badge, badge);
        serveCatalog({QStringLiteral("a")});
        if (!release.isEmpty())
            serveRelease(QStringLiteral("a"), release);
        // Every copy has short version 2.1; only the build decides how it compares with the
        // release.
        if (!installed.isEmpty())
            installCopy(QStringLiteral("a"), QStringLiteral("2.1"), installed);
        const auto model = m_fixture->makeModel();
        // Created before the load, so the state changes the load causes are signalled to the spy.
        AppItem item(model.get(), QStringLiteral("a"));
        QSignalSpy changed(&item, &AppItem::stateChanged);
        QCoro::waitFor(model->load());
        makeJob(*model, QStringLiteral("a"), job);

        QCOMPARE(item.action(), action);
        QCOMPARE(item.actionEnabled(), enabled);
        QCOMPARE(item.badge(), badge);
        // The item's state must equal one computed afresh from the model, so it holds no stale
        // copy.
        QCOMPARE(item.state(), AppState::of(*model, appOf(*model, QStringLiteral("a"))));
        QVERIFY(changed.count() > 0);
        QCOMPARE(item.failureMessage().isEmpty(), job != JobSetup::Failed);
        // A download that has not reported yet spins.
        QCOMPARE(item.indeterminate(), job == JobSetup::Working);
    }

    // A feed of items, each "build[:critical][:beta]".
    void serveItems(const QString &productID, const QStringList &items)
    {
        // Items appear in the order given; none carries a signature, and each points at the same
        // enclosure outside the test server.
        QByteArray feed = "<rss><channel>";
        for (const QString &item : items) {
            // The first part is always the build; "critical" and "beta" may come in any order, and
            // other parts are ignored.
            const QStringList parts = item.split(u':');
            feed += "<item><sparkle:version>" + parts[0].toUtf8() + "</sparkle:version>";
            if (parts.contains(QStringLiteral("critical")))
                feed += "<sparkle:criticalUpdate/>";
            if (parts.contains(QStringLiteral("beta")))
                feed += "<sparkle:channel>beta</sparkle:channel>";
            feed += "<enclosure url=\"https://d.example/a.zip\"/></item>";
        }
        m_server->respond(QStringLiteral("/feeds/%1.xml").arg(productID).toLatin1(),
                          HttpResponse::ok(feed + "</channel></rss>", "application/rss+xml"));
    }

    QStringList updateIDs(const StoreModel &model)
    {
        QStringList ids;
        for (const CatalogApp &app : model.updates())
            ids.append(app.productID);
        return ids;
    }

    // Skip 3.2: it leaves the updates; 3.3 brings it back; the skip outlives the store; an
    // important update cannot be skipped and comes first.
    void skippedAndImportantUpdates()
    {
        serveCatalog({QStringLiteral("a"), QStringLiteral("b")});
        // The first app goes from 310 to 320; the second from 100 to 200, marked critical.
        serveItems(QStringLiteral("a"), {QStringLiteral("320")});
        serveItems(QStringLiteral("b"), {QStringLiteral("200:critical")});
        installCopy(QStringLiteral("a"), QStringLiteral("3.1"), QStringLiteral("310"));
        installCopy(QStringLiteral("b"), QStringLiteral("1.0"), QStringLiteral("100"));
        {
            const auto model = m_fixture->makeModel();
            QCoro::waitFor(model->load());
            // The important update is listed first even though the catalog lists its app second.
            QCOMPARE(updateIDs(*model), (QStringList{"b", "a"}));
            const AppState important = AppState::of(*model, appOf(*model, QStringLiteral("b")));
            QVERIFY(important.important && !important.canSkip);
            // Skipping the important update does nothing; skippedUpdates grows only by the other
            // app.
            model->skip(QStringLiteral("b"));
            model->skip(QStringLiteral("a"));
            QCOMPARE(updateIDs(*model), QStringList{"b"});
            QCOMPARE(model->skippedUpdates().size(), 1);
            const AppState skipped = AppState::of(*model, appOf(*model, QStringLiteral("a")));
            // A skipped update keeps the Installed badge and cannot be skipped again.
            QVERIFY(skipped.skipped && !skipped.canSkip && skipped.badge == AppState::Badge::Installed);
            // Still there to update by hand.
            QCOMPARE(skipped.action, AppState::Action::Update);
            // An item given its app after the model loaded tells its notes too.
            AppItem item;
            item.setModel(model.get());
            QSignalSpy notes(&item, &AppItem::notesChanged);
            // Setting the ID after the model, once the model is loaded, still emits notesChanged
            // once, with the one new release 320 in the notes.
            item.setProductID(QStringLiteral("a"));
            QCOMPARE(notes.count(), 1);
            QCOMPARE(item.whatsNew().size(), 1);
        }
        // A new model after the old one is destroyed still hides the first app, so the skip was
        // stored and read back.
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        QCOMPARE(updateIDs(*model), QStringList{"b"});
        // Publishing 330 replaces the skipped 320, so the app is offered again after the check.
        serveItems(QStringLiteral("a"), {QStringLiteral("320"), QStringLiteral("330")});
        QCoro::waitFor(model->checkForUpdates());
        QCOMPARE(updateIDs(*model), (QStringList{"b", "a"}));
        // This skips 330, and unskip undoes it straight away.
        model->skip(QStringLiteral("a"));
        model->unskip(QStringLiteral("a"));
        QCOMPARE(updateIDs(*model), (QStringList{"b", "a"}));
    }

    // An item that only tells of a release is offered to read about, for the builds it names.
    void informationalReleases_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("line");
        // The feed holds an installable 150 and an informational 400 bounded below 200; a copy at
        // 100 is below the bound and gets the line.
        QTest::newRow("below its bound") << "100"
                                         << "https://orvel.example/4"
                                         << "Version 400 is available.";
        // A copy at 200 is not below the bound, so nothing is offered.
        QTest::newRow("at its bound") << "200"
                                      << "https://orvel.example/4"
                                      << "";
        // A link over plain http is not offered, even below the bound.
        QTest::newRow("a page not over https") << "100"
                                               << "http://orvel.example/4"
                                               << "";
    }

    void informationalReleases()
    {
        QFETCH(QString, installed);
        QFETCH(QString, link);
        serveCatalog({QStringLiteral("a")});
        m_server->respond("/feeds/a.xml", HttpResponse::ok("<rss><channel><item><sparkle:version>150</sparkle:version>"
                                                           "<enclosure url=\"https://d.example/a.zip\"/></item>"
                                                           "<item><sparkle:version>400</sparkle:version><link>" +
                                                               link.toUtf8() +
                                                               "</link><sparkle:informationalUpdate><sparkle:"
                                                               "belowVersion>200</sparkle:belowVersion></"
                                                               "sparkle:informationalUpdate></item></channel></rss>",
                                                           "application/rss+xml"));
        installCopy(QStringLiteral("a"), QStringLiteral("1.0"), installed);
        const auto model = m_fixture->makeModel();
        AppItem item(model.get(), QStringLiteral("a"));
        QCoro::waitFor(model->load());
        QTEST(item.learnMoreLine(), "line");
        // The line and the address come and go together.
        QCOMPARE(item.learnMoreURL().isEmpty(), item.learnMoreLine().isEmpty());
        // Nothing of it is ever installed or listed as what changed.
        QCOMPARE(model->releases().value(QStringLiteral("a")).build, QStringLiteral("150"));
        // A copy at 100 sees at most the one installable item, never the informational one.
        QVERIFY(model->newReleases(QStringLiteral("a")).size() <= 1);
    }

    // Notes behind a link: fetched over HTTPS within their limit, kept for the next run, and
    // said to be missing otherwise; a picture in them is never fetched.
    void linkedNotes_data()
    {
        QTest::addColumn<QString>("link"); // on the test server, or a whole address
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString missing = QStringLiteral("Release notes are not available.");
        // A relative link is served by the test server; the picture in the body must not be
        // requested.
        QTest::newRow("fetched") << "/notes.html" << 200 << QByteArray("<p>Linked <img src=\"/x.png\"></p>")
                                 << "Linked";
        QTest::newRow("not found") << "/notes.html" << 404 << QByteArray() << missing;
        // Fifty MiB is over the limit for notes, so they are reported missing.
        QTest::newRow("50 MB") << "/notes.html" << 200 << QByteArray(50 * 1024 * 1024, 'a') << missing;
        // An absolute http address: no request is made for it, and the missing text is shown.
        QTest::newRow("over http") << "http://127.0.0.1:9/notes.html" << 200 << QByteArray() << missing;
    }

    void linkedNotes()
    {
        QFETCH(QString, link);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Relative links resolve on the test server; absolute ones are used as written.
        const QUrl url = link.startsWith(u'/') ? m_server->url(link) : QUrl(link);
        serveCatalog({QStringLiteral("a")});
        m_server->respond("/feeds/a.xml",
                          HttpResponse::ok("<rss><channel><item><sparkle:version>200</sparkle:version>"
                                           "<sparkle:releaseNotesLink>" +
                                               url.toString().toUtf8() +
                                               "</sparkle:releaseNotesLink><sparkle:fullReleaseNotesLink>" +
                                               url.toString().toUtf8() +
                                               "</sparkle:fullReleaseNotesLink><enclosure "
                                               "url=\"https://d.example/a.zip\"/></item></channel></rss>",
                                           "application/rss+xml"));
        HttpResponse notes = HttpResponse::ok(body, "text/html");
        // The status overrides the 200 that HttpResponse::ok set.
        notes.status = status;
        m_server->respond("/notes.html", notes);
        installCopy(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("100"));
        // Two runs with separate models; a small body served with status 200 is fetched once and
        // then read from what the first run kept, so it allows one hit, and any other row up to
        // one per run.
        for (int run = 0; run < 2; ++run) {
            const auto model = m_fixture->makeModel();
            AppItem item(model.get(), QStringLiteral("a"));
            QCoro::waitFor(model->load());
            // The missing text is not empty either, so this wait also ends for rows whose fetch
            // fails.
            QTRY_VERIFY(!item.whatsNew().value(0).toMap().value(QStringLiteral("text")).toString().isEmpty());
            QTEST(item.whatsNew().value(0).toMap().value(QStringLiteral("text")).toString(), "text");
            // The page of all notes is only ever opened over https.
            QCOMPARE(item.whatsNew().value(0).toMap().value(QStringLiteral("allNotes")).toUrl(),
                     url.scheme() == QLatin1String("https") ? url : QUrl());
        }
        // The second run read what the first kept; nothing in the notes was fetched.
        QVERIFY(m_server->hits("/notes.html") <= (status == 200 && body.size() < 1000 ? 1 : 2));
        // The image in the fetched notes was never requested.
        QCOMPARE(m_server->hits("/x.png"), 0);
    }

    // Betas only for those who ask; turning them off again never offers a downgrade.
    void betaVersionsForThoseWhoAsk()
    {
        serveCatalog({QStringLiteral("a")});
        serveItems(QStringLiteral("a"), {QStringLiteral("200"), QStringLiteral("300:beta")});
        installCopy(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("100"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        // Without betas, the newest non-beta item, 200, is chosen.
        QCOMPARE(model->releases().value(QStringLiteral("a")).build, QStringLiteral("200"));
        // The switch names the channel it enables, though none of its releases is offered yet.
        StoreStatus status(model.get());
        // Built before betas are on; its line already names the channel.
        QVERIFY(status.betaLine().contains(QStringLiteral("from the channel “beta”")));
        model->setBetaVersions(true);
        QCOMPARE(model->releases().value(QStringLiteral("a")).build, QStringLiteral("300"));
        // Turning betas on chooses 300 from the feed already read: there is still one request.
        QCOMPARE(m_server->hits("/feeds/a.xml"), 1);
        // A beta copy at 300 is installed and rescanned, so turning betas off below would offer
        // 200 if downgrades were offered.
        installCopy(QStringLiteral("a"), QStringLiteral("3.0b"), QStringLiteral("300"));
        model->scanInstalled();
        model->setBetaVersions(false);
        QCOMPARE(model->releases().value(QStringLiteral("a")).build, QStringLiteral("200"));
        // Release 200 is older than the copy at 300, so nothing is listed as an update.
        QVERIFY(model->updates().isEmpty());
    }

    void progressIsDeterminateOnlyForAKnownDownload_data()
    {
        using Phase = InstallProgress::Phase;
        QTest::addColumn<InstallProgress>("progress");
        QTest::addColumn<bool>("determinate");
        QTest::addColumn<QString>("line");
        // A default progress has no bytes and no total, so it is indeterminate.
        QTest::newRow("not begun") << InstallProgress{} << false << "Downloading…";
        // Sizes are in decimal megabytes: 12,000,000 bytes of 48,000,000 read as 12 MB of 48 MB.
        QTest::newRow("a quarter") << InstallProgress{.bytesDone = 12'000'000, .bytesTotal = 48'000'000} << true
                                   << "Downloading 12 MB of 48 MB";
        QTest::newRow("all of it") << InstallProgress{.bytesDone = 48'000'000, .bytesTotal = 48'000'000} << true
                                   << "Downloading 48 MB of 48 MB";
        // Without a total, the bytes so far are still shown, 2,500,000 as 2.5 MB, but the bar
        // spins.
        QTest::newRow("no length told") << InstallProgress{.bytesDone = 2'500'000} << false << "Downloading 2.5 MB";
        // Phases after the download have their own words and are never determinate.
        QTest::newRow("waiting for the app")
            << InstallProgress{.phase = Phase::WaitingToQuit} << false << "Waiting for the app to quit…";
        QTest::newRow("verifying") << InstallProgress{.phase = Phase::Verifying} << false << "Verifying…";
        QTest::newRow("installing") << InstallProgress{.phase = Phase::Installing} << false << "Installing…";
    }

    void progressIsDeterminateOnlyForAKnownDownload()
    {
        QFETCH(InstallProgress, progress);
        QTEST(AppState::isDeterminate(progress), "determinate");
        QTEST(InstallWords::step(progress), "line");
    }

    // Notes are text: markup goes, and nothing in it is run, drawn or fetched.
    void notesAreText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Block elements end lines, and list items become lines starting with a bullet.
        QTest::newRow("blocks and lists") << "<h2>New</h2><ul><li>Faster</li><li>Smaller</li></ul>"
                                          << "New\n• Faster\n• Smaller";
        // Script and style are dropped with their content, even markup-looking text inside a
        // script.
        QTest::newRow("script and style") << "<p>One</p><script>alert('<p>x</p>')</script><style>p{}</style>Two"
                                          << "One\nTwo";
        QTest::newRow("events, links and pictures")
            << "<p onclick=\"steal()\">Read <a href=\"javascript:steal()\">this</a> and <a "
               "href='data:text/html,x'>that</a><img src=\"https://127.0.0.1/x.png\" onerror=\"steal()\"></p>"
            << "Read this and that";
        // Named and numeric references are decoded; the zero reference and an unknown name stay as
        // written.
        QTest::newRow("references") << "Fish &amp; chips &lt;3 &#x1F600; &#0; &bogus;"
                                    << "Fish & chips <3 😀 &#0; &bogus;";
        // A comment is removed with what it holds, and a tag left unclosed at the end is dropped.
        QTest::newRow("comment and an unclosed tag") << "a<!-- <b>hidden</b> -->b<i"
                                                     << "ab";
        // A greater-than sign inside a quoted attribute does not end the tag.
        QTest::newRow("quoted angle") << "<a title=\"1 > 0\">yes</a>"
                                      << "yes";
    }

    void notesAreText()
    {
        QFETCH(QString, html);
        QTEST(NotesText::fromHtml(html), "text");
    }

    void markdownNotesAreText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("text");
        // Closing hashes go with the heading marks, wrapped lines join with a space, emphasis
        // marks go, both bullet marks become a bullet, and numbered items stay as written.
        QTest::newRow("heading, paragraph and list")
            << "## What's new ##\n\nNotes that\nwrap.\n\n- **Faster** sums\n* _Smaller_ files\n1. First"
            << "What's new\nNotes that wrap.\n• Faster sums\n• Smaller files\n1. First";
        // Links and pictures keep only their text, an autolink keeps its address, and a code span
        // keeps its content literally.
        QTest::newRow("links, pictures and code")
            << "See [the guide](javascript:x) ![logo](https://127.0.0.1/x.png) <https://orvel.example> `a*b*c`"
            << "See the guide logo https://orvel.example a*b*c";
        // Fenced code is kept verbatim, a quote loses its marker, a rule line is dropped, and
        // underscores inside a word are not emphasis.
        QTest::newRow("fence, quote and rule") << "```\n**kept**\n```\n> quoted\n\n---\nsnake_case_name"
                                               << "**kept**\nquoted\nsnake_case_name";
    }

    void markdownNotesAreText()
    {
        QFETCH(QString, markdown);
        QTEST(NotesText::fromMarkdown(markdown), "text");
    }

    void notesHeading()
    {
        // Without a publication time, the heading is the short version alone.
        AppcastRelease release{.shortVersion = QStringLiteral("3.2")};
        const QDateTime now(QDate(2024, 9, 19), QTime(12, 0), Qt::UTC);
        QCOMPARE(NotesText::heading(release, now, QStringLiteral("en")), QStringLiteral("3.2"));
        release.published = now.addDays(-3);
        // The relative time is counted from the given moment, not from the real clock.
        QCOMPARE(NotesText::heading(release, now, QStringLiteral("en")), QStringLiteral("3.2 · Released 3 days ago"));
        release.releaseNotes = QStringLiteral("<b>bold</b> *as written*");
        // Notes of an unknown format are returned exactly as written, neither HTML nor Markdown
        // converted.
        release.notesFormat = AppcastRelease::NotesFormat::Unknown;
        QCOMPARE(NotesText::of(release), QStringLiteral("<b>bold</b> *as written*"));
    }

    // Recent activity: the app and version, what was done and when, and the notes or the reason.
    void activityRows()
    {
        serveCatalog({QStringLiteral("a")});
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        // The history file is at the path the fixture's locations give, so a model made later
        // reads the same file.
        ActivityHistory history(ActivityHistory::path(m_fixture->environment.locations));
        const QDateTime now = model->now();
        history.record({.productID = QStringLiteral("a"),
                        .kind = Activity::Kind::Update,
                        .fromVersion = QStringLiteral("3.1"),
                        .toVersion = QStringLiteral("3.2"),
                        .time = now.addDays(-3),
                        .notes = QStringLiteral("* Faster"),
                        .notesFormat = AppcastRelease::NotesFormat::Markdown});
        // A failure for an ID not in the catalog: its title falls back to the raw ID and the
        // version.
        history.record({.productID = QStringLiteral("gone"),
                        .toVersion = QStringLiteral("1.0"),
                        .time = now,
                        .failure = InstallFailure::of(InstallFailure::Kind::BadArchiveSignature, QString())});
        // Made after both records were written, so the rows come from what the history file holds.
        const auto reloaded = m_fixture->makeModel();
        QCoro::waitFor(reloaded->load());
        ActivityListModel rows(reloaded.get());
        QCOMPARE(rows.rowCount(), 2);
        const auto cell = [&rows](int row, ActivityListModel::Role role) {
            return rows.data(rows.index(row), role).toString();
        };
        // The newer record comes first: row 0 is the one made at the model's current time.
        QCOMPARE(cell(0, ActivityListModel::TitleRole), QStringLiteral("gone 1.0"));
        // When, in the fixture's language.
        QVERIFY(cell(0, ActivityListModel::DetailRole).startsWith(QStringLiteral("Could not install · ")));
        QVERIFY(cell(0, ActivityListModel::MoreRole).contains(QStringLiteral("security check")));
        QVERIFY(cell(1, ActivityListModel::DetailRole).startsWith(QStringLiteral("Updated from 3.1 · ")));
        // The Markdown notes are shown as text, with their list mark turned into a bullet.
        QCOMPARE(cell(1, ActivityListModel::MoreRole), QStringLiteral("• Faster"));
    }

    void updateNotices()
    {
        CatalogApp lumen;
        lumen.name = QStringLiteral("Lumen");
        CatalogApp tally;
        tally.name = QStringLiteral("Tally");
        const QString en = QStringLiteral("en");
        // The title counts the apps, and the body joins two names with "and".
        QCOMPARE(UpdateNotice::available({lumen, tally}, en),
                 (UpdateNotice{QStringLiteral("2 app updates are available"), QStringLiteral("Lumen and Tally")}));
        // The title's verb follows the number of apps.
        QCOMPARE(UpdateNotice::updated({lumen, tally}, en).title, QStringLiteral("Lumen and Tally were updated"));
        QCOMPARE(UpdateNotice::updated({lumen}, en).title, QStringLiteral("Lumen was updated"));
    }

    void rowDetailLines()
    {
        serveCatalog({QStringLiteral("fresh"), QStringLiteral("old"), QStringLiteral("unread")});
        serveRelease(QStringLiteral("old"), QStringLiteral("121"));
        installCopy(QStringLiteral("old"), QStringLiteral("2.1"), QStringLiteral("120"));
        installCopy(QStringLiteral("unread"), QStringLiteral("1.4"), QStringLiteral("14"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        // Not installed and with no feed: both detail lines fall back to the tagline.
        const AppState fresh = AppState::of(*model, appOf(*model, QStringLiteral("fresh")));
        QCOMPARE(fresh.detail, QStringLiteral("Notes for fresh"));
        QCOMPARE(fresh.updateDetail, QStringLiteral("Notes for fresh"));
        const AppState old = AppState::of(*model, appOf(*model, QStringLiteral("old")));
        QCOMPARE(old.detail, QStringLiteral("Version 2.1"));
        // Installed 2.1 against the release's short version 2.2 gives the arrow line.
        QCOMPARE(old.updateDetail, QStringLiteral("2.1 \u2192 2.2"));
        QCOMPARE(old.installedBuild, QStringLiteral("120"));
        QCOMPARE(old.availableBuild, QStringLiteral("121"));
        // Installed but with its feed unread: the update line gives the copy's version.
        const AppState unread = AppState::of(*model, appOf(*model, QStringLiteral("unread")));
        QCOMPARE(unread.updateDetail, QStringLiteral("Version 1.4"));
    }

    void activateDoesWhatTheButtonSays()
    {
        serveCatalog({QStringLiteral("a"), QStringLiteral("b")});
        serveRelease(QStringLiteral("a"), QStringLiteral("121"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        // No feed was served for this app, so there is no release to get.
        AppItem unknown(model.get(), QStringLiteral("b"));
        QCOMPARE(unknown.action(), Action::Get);
        unknown.activate(); // disabled: no release, so nothing starts
        QVERIFY(!model->jobs().contains(QStringLiteral("b")));

        AppItem item(model.get(), QStringLiteral("a"));
        // This app has a held archive, so its install starts and stays at its start.
        item.activate();
        QCOMPARE(item.action(), Action::Installing);
        item.activate(); // while installing: nothing
        QCOMPARE(model->jobs().size(), 1);
    }

    void tryAgainClearsTheFailureAndInstalls()
    {
        serveCatalog({QStringLiteral("a")});
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        AppItem item(model.get(), QStringLiteral("a"));
        // No feed is served yet, so the install fails.
        makeJob(*model, QStringLiteral("a"), JobSetup::Failed);
        QCOMPARE(item.action(), Action::TryAgain);
        // The feed is there now: trying again reaches the download.
        serveRelease(QStringLiteral("a"), QStringLiteral("121"));
        // Loading again lets the model read the feed now served, so trying again has a release to
        // install.
        QCoro::waitFor(model->load());
        item.activate();
        QCOMPARE(item.action(), Action::Installing);
        QVERIFY(item.failureMessage().isEmpty());
    }

    void listFollowsTheCatalogAndOneAppAtATime()
    {
        serveCatalog({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // This archive comes whole, so its install runs through the download and then fails.
        serveRelease(QStringLiteral("b"), QStringLiteral("121"), Archive::Whole);
        const auto model = m_fixture->makeModel();
        // Created before the load, so the count starts at zero and the load's change is seen.
        AppListModel list(model.get());
        // Checks every change the list reports for consistency while the test runs.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy count(&list, &AppListModel::countChanged);
        QCoro::waitFor(model->load());
        QCOMPARE(list.count(), 3);
        // The load changes the count once.
        QCOMPARE(count.count(), 1);
        QCOMPARE(list.index(1).data(AppListModel::NameRole).toString(), QStringLiteral("B"));
        QCOMPARE(list.index(1).data(AppListModel::TaglineRole).toString(), QStringLiteral("Notes for b"));

        // Every download report the model keeps is one dataChanged, on the app's row only.
        int kept = 0;
        // Counts each job change the model keeps while the job is working, the start and every
        // progress report.
        connect(model.get(), &StoreModel::jobChanged, this,
                [&kept, &model](const QString &id) { kept += model->jobs().value(id).state == Job::State::Working; });
        QSignalSpy dataChanged(&list, &AppListModel::dataChanged);
        // Waits until the install ends, here in failure.
        QCoro::waitFor(model->install(appOf(*model, QStringLiteral("b"))));
        QVERIFY(kept >= 2);                      // the start and at least one report
        // One dataChanged for each working change, and one more for the failure.
        QCOMPARE(dataChanged.count(), kept + 1); // and one when the job failed
        for (const QList<QVariant> &change : std::as_const(dataChanged))
            QCOMPARE(change.at(0).toModelIndex().row(), 1);
        // A report for a progress change leaves out the name role, so only the roles that change
        // are named.
        QVERIFY(!dataChanged.at(1).at(2).value<QList<int>>().contains(AppListModel::NameRole));
        QCOMPARE(list.index(1).data(AppListModel::ActionRole).value<Action>(), Action::TryAgain);

        // The catalog now has one app, so the next load removes two rows and changes the count
        // again.
        serveCatalog({QStringLiteral("a")});
        QCoro::waitFor(model->load());
        QCOMPARE(list.count(), 1);
        QCOMPARE(count.count(), 2);
    }

    void searchRule_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // The app is named "Lumen", its tagline "Light for your photos".
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaces only") << "   " << true;
        // Spaces and tabs around the query are trimmed before matching, and matching ignores case.
        QTest::newRow("tabs and spaces around") << "\t lumen \t" << true;
        QTest::newRow("capital letters") << "LIGHT" << true;
        // The name and the tagline are searched as one string joined by a single space.
        QTest::newRow("across the joining space") << "men li" << true;
        QTest::newRow("two spaces across the join") << "men  li" << false;
        // Only spaces and tabs are trimmed, so the newline stays part of the query and finds
        // nothing.
        QTest::newRow("a newline is not trimmed") << "lumen\n" << false;
        QTest::newRow("inside a word") << "otos" << true;
        QTest::newRow("nothing") << "quire" << false;
        // The query is matched as one piece of text, not word by word.
        QTest::newRow("words out of order") << "photos light" << false;
    }

    void searchRule()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        QCOMPARE(AppFilterModel::matches(query, QStringLiteral("Lumen"), QStringLiteral("Light for your photos")),
                 matches);
    }

    void scopesAndFiltersKeepCatalogOrder_data()
    {
        QTest::addColumn<AppFilterModel::Scope>("scope");
        QTest::addColumn<AppFilterModel::Filter>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        using Scope = AppFilterModel::Scope;
        using Filter = AppFilterModel::Filter;
        // a: installed and current, b: not installed, c: installed with an update, d: not installed.
        QTest::newRow("everything") << Scope::All << Filter::All << "" << QStringList{"a", "b", "c", "d"};
        // Rows keep catalog order whatever the scope or filter.
        QTest::newRow("installed") << Scope::All << Filter::Installed << "" << QStringList{"a", "c"};
        QTest::newRow("not installed") << Scope::All << Filter::NotInstalled << "" << QStringList{"b", "d"};
        // The query picks d by its tagline "Notes for d"; the filter then keeps only apps not
        // installed.
        QTest::newRow("search and filter") << Scope::All << Filter::NotInstalled << "for d" << QStringList{"d"};
        QTest::newRow("updates") << Scope::Updates << Filter::All << "" << QStringList{"c"};
        QTest::newRow("my apps") << Scope::Installed << Filter::All << "" << QStringList{"a", "c"};
        QTest::newRow("not on this machine") << Scope::NotInstalled << Filter::All << "" << QStringList{"b", "d"};
        // Scope and filter both apply, so when they disagree nothing is shown.
        QTest::newRow("scope and filter disagree") << Scope::Installed << Filter::NotInstalled << "" << QStringList{};
        QTest::newRow("matching nothing") << Scope::All << Filter::All << "zzz" << QStringList{};
    }

    void scopesAndFiltersKeepCatalogOrder()
    {
        QFETCH(AppFilterModel::Scope, scope);
        QFETCH(AppFilterModel::Filter, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        serveCatalog({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        // Only c has a release, newer than its copy; a's copy has no feed, so it counts as
        // current.
        serveRelease(QStringLiteral("c"), QStringLiteral("121"));
        installCopy(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("1"));
        installCopy(QStringLiteral("c"), QStringLiteral("2.1"), QStringLiteral("120"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        AppListModel list(model.get());
        AppFilterModel filtered;
        // Watches the filter model itself, where rows are hidden and shown.
        QAbstractItemModelTester tester(&filtered, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filtered.setSourceModel(&list);
        // Created after the source is set, so only the changes caused by the three setters are
        // counted.
        QSignalSpy count(&filtered, &AppFilterModel::countChanged);
        filtered.setScope(scope);
        filtered.setFilter(filter);
        filtered.setQuery(query);
        // QTRY allows the filtering to happen after the setters return; with all four rows kept,
        // the count never changes.
        QTRY_COMPARE(filtered.count(), int(shown.size()));
        QStringList ids;
        for (int row = 0; row < filtered.rowCount(); ++row)
            ids.append(filtered.index(row, 0).data(AppListModel::ProductIDRole).toString());
        QCOMPARE(ids, shown);
        // Three properties set together filter once.
        QCOMPARE(count.count(), shown.size() == 4 ? 0 : 1);
    }

    // A smaller catalog that changes an app waiting for its update: the model reports the
    // changed updates before the list has heard of the catalog, and the list must not read
    // past the new one.
    void aSmallerCatalogChangesAnUpdate()
    {
        // Only c is installed and has a newer release, so it is the single update.
        serveCatalog({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        serveRelease(QStringLiteral("c"), QStringLiteral("121"));
        installCopy(QStringLiteral("c"), QStringLiteral("2.1"), QStringLiteral("120"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        AppListModel list(model.get());
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The list is built after this load, so it starts with all three rows.
        QCOMPARE(model->updates().size(), 1);

        // The new catalog holds c alone, renamed and with its feed, so its update stays while the
        // list shrinks.
        QJsonObject renamed = CatalogFixtures::app(QStringLiteral("c"));
        renamed.insert(QStringLiteral("name"), QStringLiteral("Renamed"));
        renamed.insert(QStringLiteral("appcastURL"), m_server->url(QStringLiteral("/feeds/c.xml")).toString());
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({renamed}), "application/json"));
        QCoro::waitFor(model->load());
        // The tester would fail if the list read a row past the new catalog.
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.index(0).data(AppListModel::NameRole).toString(), QStringLiteral("Renamed"));
        // The renamed app still offers its update after the smaller catalog.
        QCOMPARE(list.index(0).data(AppListModel::ActionRole).value<Action>(), Action::Update);
    }

    void anUpdateLeavesTheUpdatesList()
    {
        serveCatalog({QStringLiteral("c")});
        serveRelease(QStringLiteral("c"), QStringLiteral("121"));
        installCopy(QStringLiteral("c"), QStringLiteral("2.1"), QStringLiteral("120"));
        const auto model = m_fixture->makeModel();
        QCoro::waitFor(model->load());
        AppListModel list(model.get());
        AppFilterModel updates;
        updates.setSourceModel(&list);
        // Limits the list to apps with an update.
        updates.setScope(AppFilterModel::Scope::Updates);
        QTRY_COMPARE(updates.count(), 1);
        installCopy(QStringLiteral("c"), QStringLiteral("2.2"), QStringLiteral("121"));
        // The rescan finds the copy now at the release's build.
        model->scanInstalled();
        // Checked without waiting: the rescan updates the filtered count at once.
        QCOMPARE(updates.count(), 0);
    }

    void statusFollowsTheStore()
    {
        serveCatalog({QStringLiteral("a")});
        serveRelease(QStringLiteral("a"), QStringLiteral("121"));
        installCopy(QStringLiteral("a"), QStringLiteral("2.1"), QStringLiteral("120"));
        const auto model = m_fixture->makeModel();
        StoreStatus status(model.get());
        QSignalSpy checking(&status, &StoreStatus::checkingChanged);
        QSignalSpy updates(&status, &StoreStatus::updateCountChanged);
        // Before any load the model already reports Loading.
        QCOMPARE(status.loadState(), StoreModel::LoadState::Loading);
        status.reload();
        // Checking turns on at once when reload is called and off when the load ends: two changes.
        QVERIFY(status.checking());
        QTRY_VERIFY(!status.checking());
        QCOMPARE(checking.count(), 2);
        QCOMPARE(status.loadState(), StoreModel::LoadState::Ready);
        // One update: copy 120 is older than release 121.
        QCOMPARE(status.updateCount(), 1);
        QCOMPARE(updates.count(), 1);
        QVERIFY(status.lastChecked().isValid());
        // A check that fails still ends.
        m_server->respond("/v1/catalog", HttpResponse::notFound());
        // The catalog now answers 404; the check still turns checking off, for four changes in
        // all.
        status.reload();
        QTRY_VERIFY(!status.checking());
        QCOMPARE(checking.count(), 4);
    }

    void updatesHeader_data()
    {
        QTest::addColumn<int>("updates");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("canUpdateAll");
        // With nothing to update, Update All is not offered.
        QTest::newRow("none") << 0 << "Everything is up to date." << false;
        // With one update, the line names no count and Update All is not offered; only more than
        // one offers it.
        QTest::newRow("one") << 1 << "One app to update." << false;
        QTest::newRow("three") << 3 << "3 apps to update." << true;
    }

    // "Cancel All" is offered while installs run, and stops every one of them.
    void cancelAllStopsEveryJob()
    {
        serveCatalog({QStringLiteral("a"), QStringLiteral("b")});
        serveRelease(QStringLiteral("a"), QStringLiteral("121"));
        serveRelease(QStringLiteral("b"), QStringLiteral("121"));
        const auto model = m_fixture->makeModel();
        StoreStatus status(model.get());
        QCoro::waitFor(model->load());
        // No job runs yet, so Cancel All is not offered.
        QVERIFY(!status.canCancelAll());
        model->install(appOf(*model, QStringLiteral("a")));
        model->install(appOf(*model, QStringLiteral("b")));
        // Both archives are held; waiting until the second job is downloading makes sure both jobs
        // are running before they are cancelled.
        QTRY_COMPARE(model->jobs().value(QStringLiteral("b")).progress.phase, InstallProgress::Phase::Downloading);
        QVERIFY(status.canCancelAll());
        // Cancelling removes every job, not only the one shown.
        status.cancelAll();
        QTRY_VERIFY(model->jobs().isEmpty());
        QVERIFY(!status.canCancelAll());
    }

    void updatesHeader()
    {
        QFETCH(int, updates);
        QFETCH(QString, line);
        QFETCH(bool, canUpdateAll);
        const QStringList ids{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        serveCatalog(ids);
        // Every app installed; the first ones have a newer release, the last is current.
        for (int i = 0; i < ids.size(); ++i) {
            // The first rows' apps have a copy at 120 against release 121; the others are at 121,
            // so exactly that many updates exist.
            serveRelease(ids[i], QStringLiteral("121"));
            installCopy(ids[i], QStringLiteral("2.1"), i < updates ? QStringLiteral("120") : QStringLiteral("121"));
        }
        const auto model = m_fixture->makeModel();
        StoreStatus status(model.get());
        QSignalSpy changed(&status, &StoreStatus::updateCountChanged);
        QCoro::waitFor(model->load());
        QCOMPARE(status.updatesLine(), line);
        QCOMPARE(status.canUpdateAll(), canUpdateAll);
        QCOMPARE(changed.isEmpty(), updates == 0); // the line is bound, so it must notify
    }

    // A feed that could not be read is said under the header, and "up to date" is not claimed.
    void updatesHeaderSaysWhatCouldNotBeChecked()
    {
        serveCatalog({QStringLiteral("a"), QStringLiteral("b")});
        serveRelease(QStringLiteral("a"), QStringLiteral("121"));
        installCopy(QStringLiteral("a"), QStringLiteral("2.2"), QStringLiteral("121"));
        const auto model = m_fixture->makeModel();
        StoreStatus status(model.get());
        QSignalSpy changed(&status, &StoreStatus::updatesLineChanged);
        QCoro::waitFor(model->load()); // b's feed answers 404
        // One feed unread, so "up to date" is not claimed, and the problem line explains why.
        QCOMPARE(status.updatesLine(), QStringLiteral("No updates found."));
        QCOMPARE(status.checkProblemLine(),
                 QStringLiteral("Could not check one app: its update feed could not be read."));
        QVERIFY(!changed.isEmpty());

        changed.clear();
        // The app whose feed now answers is not installed, so it gives no update.
        serveRelease(QStringLiteral("b"), QStringLiteral("7"));
        QCoro::waitFor(model->load());
        // With every feed read, the store says it is up to date and the problem line is empty.
        QCOMPARE(status.updatesLine(), QStringLiteral("Everything is up to date."));
        QCOMPARE(status.checkProblemLine(), QString());
        QVERIFY(!changed.isEmpty());
    }

    void checkedLineFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("minutesLater"); // when the header is read, after the check ended
        QTest::addColumn<QString>("line");
        QTest::newRow("English, minutes") << "en" << 5 << "Checked 5 minutes ago";
        // Twenty-five hours later reads as yesterday.
        QTest::newRow("English, yesterday") << "en" << 25 * 60 << "Checked yesterday";
        // Only the relative time follows the language; the word before it stays English.
        QTest::newRow("German, minutes") << "de" << 5 << "Checked vor 5 Minuten";
        QTest::newRow("German, yesterday") << "de" << 25 * 60 << "Checked gestern";
    }

    void checkedLineFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, minutesLater);
        QFETCH(QString, line);
        serveCatalog({QStringLiteral("a")});
        // Shared by the clock given to the model and the lambda below, so moving it moves what the
        // model reads.
        const auto clock = std::make_shared<QDateTime>(QDate(2026, 12, 9), QTime(12, 0), Qt::UTC);
        m_fixture->environment.now = [clock] { return *clock; };
        m_fixture->environment.preferredLanguages = {language};
        const auto model = m_fixture->makeModel();
        // Connected before the status, so that the header reads the clock after it has moved on.
        connect(model.get(), &StoreModel::lastCheckedChanged, this,
                [clock, minutesLater] { *clock = clock->addSecs(minutesLater * 60); });
        // Created after the connection above, so Qt calls that lambda first and the header reads
        // the moved clock.
        StoreStatus status(model.get());
        QSignalSpy changed(&status, &StoreStatus::checkedLineChanged);
        // Nothing has been checked yet, so the line is empty.
        QCOMPARE(status.checkedLine(), QString());
        QCoro::waitFor(model->load());
        QCOMPARE(status.checkedLine(), line);
        QCOMPARE(changed.count(), 1);
    }

    void checkAgainWaitsForTheLoad_data()
    {
        QTest::addColumn<bool>("catalogAnswers");
        QTest::newRow("a load that succeeds") << true;
        QTest::newRow("a load that fails") << false;
    }

    void checkAgainWaitsForTheLoad()
    {
        QFETCH(bool, catalogAnswers);
        // When no catalog is served, the load fails.
        if (catalogAnswers)
            serveCatalog({QStringLiteral("a")});
        const auto model = m_fixture->makeModel();
        StoreStatus status(model.get());
        QSignalSpy checking(&status, &StoreStatus::checkingChanged);
        QVERIFY(status.canCheckAgain());
        status.reload();
        // While a load runs, checking again is not offered.
        QVERIFY(!status.canCheckAgain());
        QTRY_VERIFY(status.canCheckAgain());
        QCOMPARE(checking.count(), 2);
        // Either way the load ends, checking changes twice, and checking again is offered once
        // more.
        QCOMPARE(status.loadState(), catalogAnswers ? StoreModel::LoadState::Ready : StoreModel::LoadState::Failed);
        // A failed first load has checked nothing.
        QCOMPARE(status.checkedLine().isEmpty(), !catalogAnswers);
    }

    void detailFacts()
    {
        // The second argument ends up in the requirement fact, as "Linux 6.1".
        QList<QJsonObject> apps{CatalogFixtures::app(QStringLiteral("lumen"), QStringLiteral("6.1"))};
        apps[0].insert(QStringLiteral("appcastURL"), m_server->url(QStringLiteral("/feeds/lumen.xml")).toString());
        apps[0].insert(QStringLiteral("websiteURL"), QStringLiteral("http://orvel.example/apps/lumen/"));
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
        // With German preferred, the expected page address carries the language.
        m_fixture->environment.preferredLanguages = {QStringLiteral("de")};
        const auto model = m_fixture->makeModel();
        // Only the catalog is loaded; no feed is read, so the latest version shows a dash.
        QCoro::waitFor(model->loadCatalog());
        AppItem item(model.get(), QStringLiteral("lumen"));
        QCOMPARE(item.latestVersionFact(), QStringLiteral("\u2014")); // feed not read yet
        QCOMPARE(item.installedFact(), QStringLiteral("Not installed"));
        QCOMPARE(item.requirementFact(), QStringLiteral("Linux 6.1"));
        // The page address is expected over HTTPS although the website field below is plain http.
        QCOMPARE(item.pageURL(), QUrl(QStringLiteral("https://orvel.example/de/apps/lumen/")));
        QVERIFY(item.websiteURL().isEmpty()); // not over HTTPS: not offered

        QSignalSpy state(&item, &AppItem::stateChanged);
        serveRelease(QStringLiteral("lumen"), QStringLiteral("121"));
        // Reads the feed now served, so the latest version fact becomes the short version 2.2.
        QCoro::waitFor(model->checkForUpdates());
        QCOMPARE(item.latestVersionFact(), QStringLiteral("2.2"));
        // What an install ends with: the new copy on disk and a rescan, the page still open.
        installCopy(QStringLiteral("lumen"), QStringLiteral("2.2"), QStringLiteral("121"));
        // The rescan finds the new copy, and the installed fact shows its version.
        model->scanInstalled();
        QCOMPARE(item.installedFact(), QStringLiteral("2.2"));
        // One state change for the check and one for the rescan.
        QCOMPARE(state.count(), 2);
    }
};

QTEST_GUILESS_MAIN(PresentationTest)
#include "tst_presentation.moc"
