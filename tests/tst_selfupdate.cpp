/*
 * Tests the store's self-update path against a local test machine. A check reads the served
 * appcast feed and picks a build newer than the running one. An install verifies the downloaded
 * archive and code signature, then swaps the running bundle. Preferences decide whether and when
 * checks happen. Data-driven tests pass a Publish callback that shapes the feed, archive or server
 * reply, then call check() with running build "100". install() needs a release that a successful
 * check returned. The tests assert the outcome and also what is left in the applications and
 * temporary folders.
 */
#include "codesign/bundlesignatureverifier.h"
#include "harness/bundlefactory.h"
#include "harness/storemachine.h"
#include "platform/bundle.h"
#include "platform/runningapplications.h"
#include "selfupdate/storeupdatecheck.h"
#include "selfupdate/storeupdateinstall.h"
#include "selfupdate/storeupdatepreferences.h"
#include "support/waitforresult.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Kind = InstallFailure::Kind;
using CheckResult = Expected<std::optional<AppcastRelease>, AppcastFetch::Failure>;

// What a test does to the store's feed, the release or the server before the store looks.
using Publish = std::function<void(StorePublication &store, ReleaseFactory &releases, TestServer &server)>;
// These declarations let the types serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Publish)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(std::optional<AppcastFetch::Failure>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Every path below the folder with its bytes (or a link's target): equal digests, equal trees.
QByteArray treeDigest(const QString &folder)
{
    // The digest covers each entry's path as well as its contents, so it only compares trees at
    // the same location. Renamed entries and empty folders therefore change it too.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // Sorting makes the digest independent of the order in which QDirIterator visits entries.
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        hash.addData(path.toUtf8());
        const QFileInfo info(path);
        // The link test comes before isFile, because QFileInfo::isFile follows links. A link is
        // hashed by its target text, not by the bytes it points to.
        if (info.isSymLink()) {
            hash.addData(info.symLinkTarget().toUtf8());
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            hash.addData(file.readAll());
        }
    }
    return hash.result();
}

} // namespace

class SelfUpdateTest : public QObject
{
    Q_OBJECT

private:
    // init() recreates the machine before each test, so no feed, settings or bundle carries over
    // from one test to the next.
    std::unique_ptr<StoreMachine> m_machine;
    // The verifier trusts only this machine's release-factory anchors. Bundles signed by any other
    // ReleaseFactory come out as UntrustedSigner.
    std::shared_ptr<BundleSignatureVerifier> m_verifier;

    // This blocks on the asynchronous check of the machine's feed. Every call passes {6, 1, 0},
    // and the feed item in the "only for a newer system" row, which requires 99, is expected to
    // yield nothing.
    CheckResult check(const QString &runningBuild) const
    {
        return waitForResult(
            StoreUpdateCheck::check(&m_machine->session, m_machine->store.feed(), runningBuild, {6, 1, 0}));
    }

    Expected<StoreReplacement, InstallFailure> install(const AppcastRelease &release) const
    {
        // The install is given the running copy's team. The "another team" row expects
        // BadCodeSignature when a release carries a different one. qFatal stops the whole run,
        // because nothing else can pass without a signed fixture.
        const CodeSignatureResult<QString> team = m_verifier->team(m_machine->store.running());
        if (!team)
            qFatal("the running test store is not signed");
        // The archive key comes from the same release factory that signs archives, which the
        // "tampered archive" row relies on.
        return waitForResult(StoreUpdateInstall::install(&m_machine->session, m_verifier, m_machine->store.running(),
                                                         *team, m_machine->releases.archivePublicKey(), release,
                                                         m_machine->temporary(), {}));
    }

    QStringList workFolders() const
    {
        // Leftover install work lives in "tessel-store-*" entries in the temporary folder. Every
        // install test expects none to remain.
        return QDir(m_machine->temporary())
            .entryList({QStringLiteral("tessel-store-*")}, QDir::AllEntries | QDir::Hidden);
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function.
        m_machine = std::make_unique<StoreMachine>();
        m_verifier = std::make_shared<BundleSignatureVerifier>(m_machine->releases.anchors());
    }

    void aNewerReleaseIsFoundPutInPlaceAndStarts()
    {
        // The running copy is build 100, so the published build 110 counts as newer.
        m_machine->store.publish(QStringLiteral("1.1"), QStringLiteral("110"),
                                 m_machine->store.release(QStringLiteral("1.1"), QStringLiteral("110")), std::nullopt,
                                 QStringLiteral("<p>Faster checks.</p>"));
        const CheckResult found = check(QStringLiteral("100"));
        // Success with an empty optional would mean nothing newer, so both the result and its
        // value must be present.
        QVERIFY(found && found.value());
        const AppcastRelease release = *found.value();
        QCOMPARE(release.shortVersion, QStringLiteral("1.1"));
        QCOMPARE(release.releaseNotes, std::optional<QString>(QStringLiteral("<p>Faster checks.</p>")));

        {
            // The scope ends the StoreReplacement's life before the folder checks that follow it.
            const Expected<StoreReplacement, InstallFailure> installed = install(release);
            // The error detail is read only when the install failed.
            QVERIFY2(installed, installed ? "" : qPrintable(installed.error().detail));
            // The new copy takes the running copy's own path instead of a new one.
            QCOMPARE(installed->bundle, m_machine->store.running());
            QCOMPARE(Bundle::at(m_machine->store.running()).string(QStringLiteral("CFBundleVersion")),
                     QStringLiteral("110"));
            QVERIFY(m_verifier->team(m_machine->store.running()));
        }
        // With the replacement the old copy is gone, and nothing of the install is left beside
        // the new one or in the temporary folder.
        QCOMPARE(QDir(m_machine->applications()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Tessel Store.app")});
        QCOMPARE(workFolders(), QStringList());
        // Launching is asynchronous. The started copy is expected to record "110\n" in launches()
        // within five seconds.
        QVERIFY(ProcessTable().launch(m_machine->store.running()));
        QTRY_COMPARE_WITH_TIMEOUT(m_machine->releases.launches(), QByteArray("110\n"), 5000);
    }

    // A new copy that does not take over gives the old one its place back, whole.
    void aReplacementIsPutBack()
    {
        // No release notes are given here.
        m_machine->store.publish(QStringLiteral("1.1"), QStringLiteral("110"),
                                 m_machine->store.release(QStringLiteral("1.1"), QStringLiteral("110")));
        const CheckResult found = check(QStringLiteral("100"));
        QVERIFY(found && found.value());
        {
            const Expected<StoreReplacement, InstallFailure> installed = install(*found.value());
            QVERIFY(installed);
            // Putting back happens while the replacement is still alive, before the scope closes.
            QVERIFY(installed->putBack());
        }
        // Build 100 with a valid signature shows the old copy came back whole.
        QCOMPARE(Bundle::at(m_machine->store.running()).string(QStringLiteral("CFBundleVersion")),
                 QStringLiteral("100"));
        QVERIFY(m_verifier->team(m_machine->store.running()));
        QCOMPARE(QDir(m_machine->applications()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Tessel Store.app")});
        QCOMPARE(workFolders(), QStringList());
    }

    void checkOutcomes_data()
    {
        QTest::addColumn<Publish>("publish");
        QTest::addColumn<QString>("found"); // the build offered; empty: nothing newer
        QTest::addColumn<std::optional<AppcastFetch::Failure>>("failure");

        // The archive bytes are a placeholder, since these rows only check and never install.
        // Version and build are both set to the build string.
        const auto announce = [](QString build) {
            return [build](StorePublication &store, ReleaseFactory &, TestServer &) {
                store.publish(build, build, QByteArray("an archive"));
            };
        };
        const std::optional<AppcastFetch::Failure> none;
        // Against running build 100, 100.1 is offered, while the same build and 99 are not.
        QTest::newRow("newer") << Publish(announce(QStringLiteral("100.1"))) << "100.1" << none;
        QTest::newRow("the same build") << Publish(announce(QStringLiteral("100"))) << "" << none;
        QTest::newRow("older") << Publish(announce(QStringLiteral("99"))) << "" << none;
        QTest::newRow("only for a newer system") << Publish([](StorePublication &, ReleaseFactory &,
                                                               TestServer &server) {
            // This row skips the publication and serves a raw feed whose item requires system
            // version 99.
            server.respond("/store/appcast.xml",
                           HttpResponse::ok("<rss><channel><item><sparkle:version>200</sparkle:version>"
                                            "<sparkle:minimumSystemVersion>99</sparkle:minimumSystemVersion>"
                                            "<enclosure url=\"https://127.0.0.1/s.zip\"/></item></channel></rss>",
                                            "application/rss+xml"));
        }) << "" << none;
        // With nothing published the fetch fails as Unreadable, which differs from a readable feed
        // offering nothing.
        QTest::newRow("no feed") << Publish([](StorePublication &, ReleaseFactory &, TestServer &) {}) << ""
                                 << std::optional(AppcastFetch::Failure::Unreadable);
        QTest::newRow("not XML") << Publish([](StorePublication &, ReleaseFactory &, TestServer &server) {
            // An unclosed document is reported as Malformed.
            server.respond("/store/appcast.xml", HttpResponse::ok("<rss><channel><item>", "application/rss+xml"));
        }) << "" << std::optional(AppcastFetch::Failure::Malformed);
    }

    void checkOutcomes()
    {
        QFETCH(Publish, publish);
        QFETCH(QString, found);
        QFETCH(std::optional<AppcastFetch::Failure>, failure);
        publish(m_machine->store, m_machine->releases, m_machine->server);
        const CheckResult result = check(QStringLiteral("100"));
        // Success is mapped to nullopt, so one comparison covers success and both failure kinds.
        QCOMPARE(result ? std::nullopt : std::optional(result.error()), failure);
        if (result)
            QCOMPARE(result.value() ? result.value()->build : QString(), found);
    }

    void refusedReleasesLeaveTheRunningCopy_data()
    {
        QTest::addColumn<Publish>("publish");
        QTest::addColumn<Kind>("kind");

        const QString version = QStringLiteral("1.1");
        const QString build = QStringLiteral("110");
        QTest::newRow("tampered archive")
            << Publish([=](StorePublication &store, ReleaseFactory &releases, TestServer &) {
                   // The signature is made over the untouched archive. Flipping one bit of the
                   // middle byte afterwards makes the archive no longer match it.
                   QByteArray archive = store.release(version, build);
                   const QString signature = releases.signature(archive);
                   archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x20);
                   store.publish(version, build, archive, signature);
               })
            << Kind::BadArchiveSignature;
        QTest::newRow("another identifier") << Publish([=](StorePublication &store, ReleaseFactory &, TestServer &) {
            // The archive is signed properly but carries another bundle identifier.
            store.publish(version, build, store.release(version, build, QStringLiteral("com.orvel.tessel-other")));
        }) << Kind::WrongApp;
        QTest::newRow("another team") << Publish([=](StorePublication &store, ReleaseFactory &, TestServer &) {
            // The release is signed under the team "OTHER67890" instead of the running copy's
            // team.
            store.publish(version, build,
                          store.release(version, build, StorePublication::bundleID, QStringLiteral("OTHER67890")));
        }) << Kind::BadCodeSignature;
        QTest::newRow("a build other than announced")
            << Publish([=](StorePublication &store, ReleaseFactory &, TestServer &) {
                   // The feed announces 110 while the archive's bundle says 109, and the mismatch
                   // is refused as WrongApp.
                   store.publish(version, build, store.release(version, QStringLiteral("109")));
               })
            << Kind::WrongApp;
    }

    void refusedReleasesLeaveTheRunningCopy()
    {
        QFETCH(Publish, publish);
        QFETCH(Kind, kind);
        // The digest is taken before publishing. A refused install must leave the applications
        // folder identical to it.
        const QByteArray before = treeDigest(m_machine->applications());
        publish(m_machine->store, m_machine->releases, m_machine->server);
        const CheckResult found = check(QStringLiteral("100"));
        QVERIFY(found && found.value());
        const Expected<StoreReplacement, InstallFailure> installed = install(*found.value());
        QVERIFY(!installed);
        QCOMPARE(installed.error().kind, kind);
        QCOMPARE(treeDigest(m_machine->applications()), before);
        QCOMPARE(workFolders(), QStringList());
    }

    void theTeamIsTheValidSignersOnly()
    {
        // The fixture copy is signed by ReleaseFactory::team.
        QCOMPARE(m_verifier->team(m_machine->store.running()).value(), QString::fromLatin1(ReleaseFactory::team));
        // BundleFactory writes a bundle without signing it.
        const QString unsignedBundle =
            BundleFactory::write(m_machine->path(QStringLiteral("Unsigned.app")),
                                 BundleFactory::info(StorePublication::bundleID, QStringLiteral("1.0"), "100"));
        QCOMPARE(m_verifier->team(unsignedBundle).error().kind, CodeSignatureFailure::Kind::Unsigned);
        // A second factory has its own anchors, which the verifier does not hold.
        ReleaseFactory stranger(m_machine->path(QStringLiteral("stranger")));
        const QString foreign = stranger.app(QStringLiteral("Tessel Store"), StorePublication::bundleID, "100");
        QCOMPARE(m_verifier->team(foreign).error().kind, CodeSignatureFailure::Kind::UntrustedSigner);
        // A valid signature over a copy changed since is no one's.
        QFile executable(m_machine->store.running() + QStringLiteral("/Contents/MacOS/app"));
        // Appending to the executable of the running copy is enough to break its signature. init()
        // gives the next test a fresh copy.
        QVERIFY(executable.open(QIODevice::Append));
        executable.write("# changed\n");
        executable.close();
        QCOMPARE(m_verifier->team(m_machine->store.running()).error().kind, CodeSignatureFailure::Kind::Modified);
    }

    void automaticChecks_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("checks");

        const QString key = QStringLiteral("SUEnableAutomaticChecks");
        const std::optional<QString> none;
        // Only a boolean true in the bundle turns checks on, and the string "YES" does not count.
        QTest::newRow("nothing said") << QVariantMap() << none << false;
        QTest::newRow("the bundle turns them on") << QVariantMap{{key, true}} << none << true;
        QTest::newRow("the bundle turns them off") << QVariantMap{{key, false}} << none << false;
        QTest::newRow("a string is no switch") << QVariantMap{{key, QStringLiteral("YES")}} << none << false;
        // A stored "false" outweighs the bundle's true.
        QTest::newRow("the user's choice over the bundle's")
            << QVariantMap{{key, true}} << std::optional(QStringLiteral("false")) << false;
        QTest::newRow("the user turned them on") << QVariantMap() << std::optional(QStringLiteral("true")) << true;
    }

    void automaticChecks()
    {
        QFETCH(QVariantMap, info);
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, checks);
        const auto settings = m_machine->defaults();
        // The stored choice is written as a string into the settings before the UserDefaults under
        // "store" is built on them.
        if (stored)
            settings->setValue(QStringLiteral("SUEnableAutomaticChecks"), *stored);
        const UserDefaults defaults({QStringLiteral("store")}, settings);
        StoreUpdatePreferences preferences(defaults, info);
        QCOMPARE(preferences.automaticallyChecks(), checks);
        // The choice is kept for the next launch, whatever the bundle says.
        preferences.setAutomaticallyChecks(!checks);
        // A second preferences object on the same defaults stands in for the next launch.
        QCOMPARE(StoreUpdatePreferences(defaults, info).automaticallyChecks(), !checks);
    }

    void aSkippedBuildIsOfferedOnlyWhenAskedFor()
    {
        const auto settings = m_machine->defaults();
        // An empty info dictionary is used, so only the stored values matter here.
        StoreUpdatePreferences preferences(UserDefaults({QStringLiteral("store")}, settings), {});
        AppcastRelease release;
        release.build = QStringLiteral("110");
        QVERIFY(preferences.offers(release, false));
        // Skipping records this release's build.
        preferences.skip(release);
        QVERIFY(!preferences.offers(release, false));
        // Passing true offers even a skipped build.
        QVERIFY(preferences.offers(release, true));
        release.build = QStringLiteral("111");
        // A skip holds only for the exact build it recorded.
        QVERIFY(preferences.offers(release, false));
    }

    void untilNextCheck_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("last");
        QTest::addColumn<qint64>("hours");

        // A fixed "now" keeps the rows independent of the real clock.
        const QDateTime now = QDateTime(QDate(2026, 12, 10), QTime(10, 0), Qt::UTC);
        QTest::newRow("never checked") << std::optional<QDateTime>() << qint64(0);
        // One hour after a check leaves 23 hours, consistent with a 24-hour interval.
        QTest::newRow("an hour ago") << std::optional(now.addSecs(-3600)) << qint64(23);
        // Exactly one day has passed, so a check is due now. A week ago also gives 0, not a
        // negative wait.
        QTest::newRow("a day ago") << std::optional(now.addDays(-1)) << qint64(0);
        QTest::newRow("a week ago") << std::optional(now.addDays(-7)) << qint64(0);
        // A last check three days in the future waits one full interval of 24 hours instead of 96.
        QTest::newRow("clock set back") << std::optional(now.addDays(3)) << qint64(24);
    }

    void untilNextCheck()
    {
        QFETCH(std::optional<QDateTime>, last);
        QFETCH(qint64, hours);
        const auto settings = m_machine->defaults();
        StoreUpdatePreferences preferences(UserDefaults({QStringLiteral("store")}, settings), {});
        if (last)
            preferences.setLastCheck(*last);
        // Read back as the next launch would.
        const StoreUpdatePreferences relaunched(UserDefaults({QStringLiteral("store")}, settings), {});
        // The last check round-trips through settings, and it stays empty when none was set.
        QCOMPARE(relaunched.lastCheck(), last);
        const QDateTime now = QDateTime(QDate(2026, 12, 10), QTime(10, 0), Qt::UTC);
        // The expected wait is compared in milliseconds, converted from whole hours.
        QCOMPARE(relaunched.untilNextCheck(now), std::chrono::milliseconds(std::chrono::hours(hours)));
    }
};

QTEST_GUILESS_MAIN(SelfUpdateTest)
#include "tst_selfupdate.moc"
