/*
 * Runs the built tools tesselctl and tessel-service as child processes against a TestServer in
 * this process and files in temporary folders, then compares exit codes, standard output, standard
 * error and the files left behind. run() starts a tool with toolEnvironment() and waits through a
 * QSignalSpy, so this process's event loop keeps serving the tool's requests. init() gives each
 * test a new temporary folder for TMPDIR and runtime files and trusts the test authority again.
 * m_folder and m_signer last for the whole test object, so home, cache, Applications and key files
 * persist across tests. startInstall() leaves a tesselctl running once its download has begun, and
 * endsWith() then signals it.
 */
#include "crypto/base64.h"
#include "harness/bundlefactory.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/releasefactory.h"
#include "harness/testserver.h"
#include "maker/certificateissuer.h"
#include "platform/propertylist.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

using namespace CatalogFixtures;

namespace {

// What a finished tool gave back; a default Outcome, with exit code -1 and empty texts, is what
// run() returns when the tool did not finish in time.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TesselctlTest : public QObject
{
    Q_OBJECT

private:
    // Signs the catalog envelopes the test server serves; configurationArguments() passes its
    // issuer, key id and public key, so its envelopes verify with those arguments.
    Signer m_signer;
    // Lives as long as the test object, so the home, cache and Applications folders and any key
    // files are shared by all tests and data rows.
    QTemporaryDir m_folder;

    std::unique_ptr<QTemporaryDir> m_temporary; // the tools' temporary folder, one per test
    bool m_trustTestAuthority = true;           // whether the tools trust the test server's certificate

    // Starts from this process's environment and points temporary, runtime, home, data, cache and
    // system application folders at test folders, so the tools touch nothing outside them.
    QProcessEnvironment toolEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // TMPDIR is the per-test folder, so workFolders() sees only this test's work folders.
        environment.insert(QStringLiteral("TMPDIR"), m_temporary->path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_temporary->path()); // private: made 0700
        // Leaving the test authority out makes the tools reject the test server's certificate, as
        // the untrusted-authority row needs.
        if (m_trustTestAuthority)
            environment.insert(QStringLiteral("TESSEL_EXTRA_CA_CERTIFICATES"), caFile());
        environment.insert(QStringLiteral("HOME"), m_folder.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_folder.filePath(QStringLiteral("share")));
        environment.insert(QStringLiteral("TESSEL_SYSTEM_APPLICATIONS"),
                           m_folder.filePath(QStringLiteral("Applications")));
        return environment;
    }

    // Runs a tool without blocking the event loop, so that a test server in this process answers.
    Outcome run(const QString &tool, const QStringList &arguments)
    {
        // A local process that is destroyed on return; QProcess kills a process still running when
        // it is destroyed.
        QProcess process;
        process.setProcessEnvironment(toolEnvironment());
        // The spy exists before start(), so even a very quick exit is caught.
        QSignalSpy finished(&process, &QProcess::finished);
        // A bare tool name is taken from the build's binary folder; a name with a slash is run as
        // given, such as /usr/bin/script or a copy inside a store bundle.
        process.start(tool.contains(u'/') ? tool : QStringLiteral(TESSEL_BIN_DIR "/") + tool, arguments);
        // wait() runs the event loop, so the in-process server answers; after thirty seconds the
        // test gets the default Outcome.
        if (!finished.wait(30000))
            return {};
        // Output is read only after the tool has ended, decoded as UTF-8.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString caFile()
    {
        // The test server authority's certificate is written once into the shared folder and
        // reused by later runs.
        const QString path = m_folder.filePath(QStringLiteral("ca.pem"));
        if (!QFile::exists(path))
            write(QStringLiteral("ca.pem"), TestServer::authority().certificate);
        return path;
    }

    // The objects of --json output, one a line.
    // A code-signing authority and a team ORVEL12345 identity it issued, as a maker makes them.
    bool makeSigningIdentity(const QString &ca, const QString &identity)
    {
        // The second command runs only if the first exits 0; either failing makes the result
        // false.
        return run(QStringLiteral("tessel-service"), {QStringLiteral("make-ca"), QStringLiteral("--out"), ca})
                       .exitCode == 0 &&
               run(QStringLiteral("tessel-service"),
                   {QStringLiteral("make-signing-cert"), QStringLiteral("--ca"), ca, QStringLiteral("--team"),
                    QStringLiteral("ORVEL12345"), QStringLiteral("--out"), identity})
                       .exitCode == 0;
    }

    // Each non-empty line is parsed on its own; a line that is not a JSON object gives an empty
    // object.
    static QList<QJsonObject> jsonLines(const QString &out)
    {
        QList<QJsonObject> objects;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            objects.append(QJsonDocument::fromJson(line.toUtf8()).object());
        return objects;
    }

    // Base64 of the bytes so that file contents compare as strings; a file that cannot be opened
    // gives an empty string, so two missing files compare equal.
    static QString readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64()) : QString();
    }

    // The pixel size a PNG declares in its header.
    static QSize pngSize(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray header = file.read(24);
        return QSize(qFromBigEndian<qint32>(header.constData() + 16), qFromBigEndian<qint32>(header.constData() + 20));
    }

    // Writes into the shared folder and returns the path even when the file could not be opened;
    // parent folders are not created.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    QStringList configurationArguments() const
    {
        // The same signer every time, so these arguments match every envelope made by m_signer.
        const ServiceConfiguration configuration = m_signer.configuration();
        return {QStringLiteral("--issuer"), configuration.issuer,           QStringLiteral("--key-id"),
                configuration.keyID,        QStringLiteral("--public-key"), configuration.publicKey};
    }

    // A service whose Lumen download starts and then never gets an answer.
    void publishStalledDownload(TestServer &server)
    {
        // A catalog of one app whose feed offers build 1 with an archive at /lumen.zip.
        QJsonObject lumen = app(QStringLiteral("lumen"));
        lumen.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/lumen.xml")).toString());
        server.respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({lumen}), "application/json"));
        server.respond("/lumen.xml", HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>1"
                                                      "</sparkle:version><enclosure url=\"" +
                                                          server.url(QStringLiteral("/lumen.zip")).toString().toUtf8() +
                                                          "\"/></item></channel></rss>",
                                                      "application/rss+xml"));
        // The archive's response is set to stall, so a download of it begins and is left waiting.
        HttpResponse stalled;
        stalled.stall = true;
        server.respond("/lumen.zip", stalled);
    }

    // "tesselctl install lumen" (or another command), left running once its download has begun.
    std::unique_ptr<QProcess> startInstall(TestServer &server, const QStringList &command = {QStringLiteral("install"),
                                                                                             QStringLiteral("lumen")})
    {
        // Hits are counted before the start, so the wait below looks only for this process's
        // request.
        const int downloads = server.hits("/lumen.zip");
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(toolEnvironment());
        // The command's first word comes before --service and the configuration, and the rest of
        // it after them, as in "install --service URL ... lumen".
        process->start(QStringLiteral(TESSEL_BIN_DIR "/tesselctl"),
                       QStringList{command.first(), QStringLiteral("--service"), server.url().toString()} +
                           configurationArguments() + command.mid(1));
        // If no new request arrives within twenty seconds the test only warns and still returns
        // the process, so the checks that follow fail.
        if (!QTest::qWaitFor([&] { return server.hits("/lumen.zip") > downloads; }, 20000))
            qWarning() << "the install never began its download:" << process->readAllStandardError();
        return process;
    }

    QStringList workFolders() const
    {
        // Work folders are named tessel-store-* in the per-test TMPDIR.
        return QDir(m_temporary->path()).entryList({QStringLiteral("tessel-store-*")}, QDir::AllEntries | QDir::Hidden);
    }

    static bool endsWith(QProcess &process, int signal)
    {
        ::kill(pid_t(process.processId()), signal);
        return process.waitForFinished(20000);
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh temporary folder, so work folders from earlier tests are not
        // counted.
        m_temporary = std::make_unique<QTemporaryDir>();
        m_trustTestAuthority = true;
    }

    // A stop asked by a signal ends the download; the install removes its work folder and the
    // tool reports the signal as a shell would.
    void signalsEndAnInstallWithItsWorkFolder_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // The stalled download holds the install while it is signalled.
    void signalsEndAnInstallWithItsWorkFolder()
    {
        QFETCH(int, signal);
        TestServer server;
        publishStalledDownload(server);
        const std::unique_ptr<QProcess> install = startInstall(server);
        // A running install has exactly one work folder.
        QCOMPARE(workFolders().size(), 1);
        QVERIFY(endsWith(*install, signal));
        // A normal exit with code 128 plus the signal number (143 for SIGTERM, 130 for SIGINT)
        // means the tool caught the signal and ended itself, as a shell reports it.
        QCOMPARE(install->exitStatus(), QProcess::NormalExit);
        QCOMPARE(install->exitCode(), 128 + signal);
        QCOMPARE(workFolders(), QStringList());
    }

    // An update stopped by a signal leaves the installed copy as it was.
    void aSignalEndsAnUpdateAndKeepsTheInstalledCopy()
    {
        TestServer server;
        publishStalledDownload(server); // offers build 1
        // An installed copy at version 0.9, build 0, older than the feed's build 1, so "update
        // --all" downloads.
        const QString copy = BundleFactory::write(
            m_folder.filePath(QStringLiteral("Applications/Lumen.app")),
            BundleFactory::info(QStringLiteral("com.orvel.lumen"), QStringLiteral("0.9"), QStringLiteral("0")));
        // The Applications folder is every test's: the next install of Lumen must not find it.
        const auto removeCopy = qScopeGuard([copy] { QDir(copy).removeRecursively(); });
        const QString info = copy + QStringLiteral("/Contents/Info.plist");
        // The Info.plist bytes before the update, compared after the signal.
        const QString before = readFile(info);
        const std::unique_ptr<QProcess> update =
            startInstall(server, {QStringLiteral("update"), QStringLiteral("--all")});
        QCOMPARE(workFolders().size(), 1);
        QVERIFY(endsWith(*update, SIGINT));
        // 130 is 128 plus SIGINT's number on Linux.
        QCOMPARE(update->exitCode(), 130);
        QCOMPARE(workFolders(), QStringList());
        QCOMPARE(readFile(info), before);
    }

    // What a killed install leaves is removed by the next one; a running install's folder stays.
    void nextInstallRemovesOnlyFoldersOfEndedInstalls()
    {
        TestServer server;
        publishStalledDownload(server);
        // The first install stays running for the whole test.
        const std::unique_ptr<QProcess> running = startInstall(server);
        const QStringList runningFolder = workFolders();
        QCOMPARE(runningFolder.size(), 1);
        const std::unique_ptr<QProcess> killed = startInstall(server);
        QCOMPARE(workFolders().size(), 2);
        // Of the two work folders, the one that is not the running install's belongs to the
        // install about to be killed.
        QStringList killedFolder = workFolders();
        killedFolder.removeOne(runningFolder.first());
        QVERIFY(endsWith(*killed, SIGKILL));
        // SIGKILL cannot be caught, so the killed install's work folder stays behind.
        QCOMPARE(workFolders().size(), 2);

        // The next install removes the killed install's folder but not the running one's, leaving
        // its own and the running one's.
        const std::unique_ptr<QProcess> next = startInstall(server);
        const QStringList folders = workFolders();
        QCOMPARE(folders.size(), 2);
        QVERIFY(folders.contains(runningFolder.first()));
        QVERIFY(!folders.contains(killedFolder.first()));
        QVERIFY(endsWith(*running, SIGTERM));
        QVERIFY(endsWith(*next, SIGTERM));
        // Both remaining installs are ended with SIGTERM and each removes its own folder.
        QCOMPARE(workFolders(), QStringList());
    }

    // A store stopped in the middle of a download, even killed, leaves the bytes it received; the
    // next run asks only for the rest, on the condition that the file is still the same.
    void aStoppedDownloadContinuesInTheNextRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }

    void aStoppedDownloadContinuesInTheNextRun()
    {
        QFETCH(int, signal);
        TestServer server;
        publishStalledDownload(server);
        // The first response sends 40,000 bytes of an 80,000-byte body.
        const qsizetype received = 40000;
        QList<HttpRequest> requests;
        // Replaces the stalled archive with a handler that records each request.
        server.handle("/lumen.zip", [&requests](const HttpRequest &request) {
            requests.append(request);
            // The first bytes at once, the rest not before the test ends.
            HttpResponse first = HttpResponse::ok(QByteArray(received, 'a'), "application/zip");
            // The declared length is twice what is sent at once, and the ETag is what the next run
            // must send back in If-Range.
            first.headers = {{"ETag", "\"v1\""}, {"Content-Length", QByteArray::number(received * 2)}};
            first.more = [] { return QByteArray(received, 'b'); };
            // The rest would come only after ten minutes, long after the test ends.
            first.moreIntervalMilliseconds = 600000;
            return first;
        });
        QDir kept(m_folder.filePath(QStringLiteral("cache/Tessel Store/Downloads")));
        // The cache folder is shared with earlier rows, so their partial files are removed first;
        // QDir reports success when the folder is already gone.
        QVERIFY(kept.removeRecursively()); // an earlier row's
        const std::unique_ptr<QProcess> install = startInstall(server);
        const auto keptBytes = [&kept] {
            const QFileInfoList parts = kept.entryInfoList({QStringLiteral("*.part")});
            // The size of the first partial download file, or 0 when none exists yet.
            return parts.isEmpty() ? 0 : parts.first().size();
        };
        // The partial file must hold all 40,000 bytes before the signal, so the kept bytes are
        // known exactly even for SIGKILL.
        QTRY_COMPARE_WITH_TIMEOUT(keptBytes(), received, 20000);
        QVERIFY(endsWith(*install, signal));

        // startInstall() waits for the new request, so it has been recorded by the time the
        // requests are counted.
        const std::unique_ptr<QProcess> next = startInstall(server);
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests[1].headers.contains(
            std::pair(QByteArray("range"), "bytes=" + QByteArray::number(received) + '-')));
        QVERIFY(requests[1].headers.contains(std::pair(QByteArray("if-range"), QByteArray("\"v1\""))));
        QVERIFY(endsWith(*next, SIGTERM));
    }

    // On a terminal the bar tells the bytes of the archive's length; in a pipe, a line a tenth.
    void progressOnATerminalShowsTheBytes()
    {
        TestServer server;
        // Three million bytes, matching the length the feed declares below.
        const QByteArray archive(3'000'000, 'z');
        QJsonObject lumen = app(QStringLiteral("lumen"));
        lumen.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/lumen.xml")).toString());
        server.respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({lumen}), "application/json"));
        server.respond("/lumen.xml", HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>1"
                                                      "</sparkle:version><enclosure length=\"3000000\" url=\"" +
                                                          server.url(QStringLiteral("/lumen.zip")).toString().toUtf8() +
                                                          "\"/></item></channel></rss>",
                                                      "application/rss+xml"));
        server.respond("/lumen.zip", HttpResponse::ok(archive, "application/zip"));
        QStringList command{QStringLiteral(TESSEL_BIN_DIR "/tesselctl"), QStringLiteral("install"),
                            QStringLiteral("--no-open"), QStringLiteral("--service"), server.url().toString()};
        command += configurationArguments();
        command.append(QStringLiteral("lumen"));
        // Each word is wrapped in single quotes so that the shell started by script(1) passes the
        // URL and keys through unchanged.
        for (QString &word : command)
            word = u'\'' + word + u'\'';
        // script(1) gives the tool a terminal; what it drew comes back on its output.
        const Outcome drawn = run(QStringLiteral("/usr/bin/script"),
                                  {QStringLiteral("-qec"), command.join(u' '), QStringLiteral("/dev/null")});
        // The total appears as QLocale formats it in SI units with one decimal, after " of ".
        QVERIFY2(drawn.out.contains(QStringLiteral(" of ") +
                                    QLocale().formattedDataSize(archive.size(), 1, QLocale::DataSizeSIFormat)),
                 qPrintable(drawn.out));
        // A carriage return shows the bar being redrawn on the same line of the terminal.
        QVERIFY(drawn.out.contains(QStringLiteral("\r")));
    }

    void verifyCatalogReportsEachOutcome_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The stable name first, then the reason, then where the expectation came from.
        const QString source = QStringLiteral("  the service and its keys come from the command line\n");
        // A valid catalog exits 0 and prints each app's id and name, tab-separated.
        QTest::newRow("good") << m_signer.envelopeOf({app(QStringLiteral("a")), app(QStringLiteral("b"))}) << 0
                              << "a\tA\nb\tB\n"
                              << "";
        // Not an envelope at all: exit code 3.
        QTest::newRow("malformed")
            << QByteArray("{}") << 3 << ""
            << "error: malformed\n  not a signed envelope (a JSON object with the texts kid, catalog, signature)\n" +
                   source;
        // A fresh Signer gives an envelope whose signature the expected public key does not
        // accept.
        QTest::newRow("bad signature")
            << Signer{}.envelopeOf({}) << 3 << ""
            << "error: badSignature\n  the signature does not verify with the public key expected for the key id "
               "\"test-key-1\"\n" +
                   source;
        Signer otherKey;
        otherKey.keyID = QStringLiteral("k2");
        // The same signature check, but the envelope names a different key id than the one
        // expected.
        QTest::newRow("other key id")
            << otherKey.envelopeOf({}) << 3 << ""
            << "error: badSignature\n  signed with the key id \"k2\", but the key id \"test-key-1\" is expected\n" +
                   source;
        // Signed with the expected key, so the signature verifies, but under a different issuer.
        Signer other;
        other.key = m_signer.key;
        other.issuer = QStringLiteral("x");
        QTest::newRow("wrong issuer") << other.envelopeOf({}) << 3 << ""
                                      << "error: wrongIssuer\n  the catalog names the issuer \"x\", but the issuer "
                                         "\"test-issuer\" is expected\n" +
                                             source;
    }

    void verifyCatalogReportsEachOutcome()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString file = write(QStringLiteral("envelope"), envelope);
        // The envelope file comes last, after the verifying configuration.
        const Outcome outcome = run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("verify-catalog")} +
                                                                     configurationArguments() + QStringList{file});
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.out, out);
        QCOMPARE(outcome.err, err);
    }

    void compareVersionsTakesOperandsAfterDoubleDash()
    {
        // "--" ends option parsing, so "-1.0" is read as a version and not as an option.
        QCOMPARE(run(QStringLiteral("tesselctl"), {QStringLiteral("compare-versions"), QStringLiteral("--"),
                                                   QStringLiteral("-1.0"), QStringLiteral("1")})
                     .out,
                 QStringLiteral("ascending\n"));
        // Components compare as numbers: 10 is greater than 9, so 1.10 is newer.
        QCOMPARE(run(QStringLiteral("tesselctl"),
                     {QStringLiteral("compare-versions"), QStringLiteral("1.10"), QStringLiteral("1.9")})
                     .out,
                 QStringLiteral("descending\n"));
        // With only one version given, this is a usage error: exit code 2.
        const Outcome missing =
            run(QStringLiteral("tesselctl"), {QStringLiteral("compare-versions"), QStringLiteral("1")});
        QCOMPARE(missing.exitCode, 2);
        QVERIFY(missing.err.contains(QStringLiteral("usage")));
    }

    void catalogLoadsFromTheServiceThenTheCache()
    {
        TestServer server;
        // The first run loads from the service and saves a copy at the --cache path.
        server.respond("/v1/catalog",
                       HttpResponse::ok(m_signer.envelopeOf({app(QStringLiteral("a"))}), "application/json"));
        const QString cache = m_folder.filePath(QStringLiteral("cache.json"));
        const QStringList arguments =
            QStringList{QStringLiteral("catalog"), QStringLiteral("--service"), server.url().toString()} +
            configurationArguments() + QStringList{QStringLiteral("--cache"), cache};
        const Outcome online = run(QStringLiteral("tesselctl"), arguments);
        QCOMPARE(online.exitCode, 0);
        QCOMPARE(online.out, QStringLiteral("a\tA\n"));
        // With --json, each app is one JSON object on its own line.
        const QList<QJsonObject> listed =
            jsonLines(run(QStringLiteral("tesselctl"), arguments + QStringList{QStringLiteral("--json")}).out);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].value(QStringLiteral("id")), QStringLiteral("a"));
        QCOMPARE(listed[0].value(QStringLiteral("name")), QStringLiteral("A"));

        HttpResponse down = HttpResponse::notFound();
        // Keeps the not-found response's body but answers with status 500.
        down.status = 500;
        server.respond("/v1/catalog", down);
        const QString answered =
            QStringLiteral("%1 answered 500").arg(server.url(QStringLiteral("/v1/catalog")).toString());
        const Outcome kept = run(QStringLiteral("tesselctl"), arguments);
        QCOMPARE(kept.out, QStringLiteral("a\tA\n"));
        QCOMPARE(kept.exitCode, 0);
        // The kept copy is used: the warning names when it was saved, beginning with the year, and
        // why the service failed, on one line.
        QVERIFY(kept.err.startsWith(QStringLiteral("warning: using the catalog saved 20")));
        QVERIFY(kept.err.endsWith(QStringLiteral(", because ") + answered + u'\n'));
        QCOMPARE(kept.err.count(u'\n'), 1);
        // With the cache gone there is nothing to fall back on: exit code 3, and both the
        // service's reason and the cache's reason are listed.
        QFile::remove(cache);
        const Outcome offline = run(QStringLiteral("tesselctl"), arguments);
        QCOMPARE(offline.exitCode, 3);
        QCOMPARE(offline.err,
                 QStringLiteral("error: unavailable\n  %1\n  no kept copy could be read at %2: cannot open %2: No such "
                                "file or directory\n  the service and its keys come from the command line\n")
                     .arg(answered, cache));
    }

    // Each way of not getting a catalog names the address and what answered.
    void catalogFailuresSayWhatHappened_data()
    {
        // "refused" uses an address that refuses connections; "http" is the HTTPS test server
        // addressed with plain http.
        QTest::addColumn<QString>("service"); // "refused", "http", or "https"
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("reason");
        QTest::newRow("connection refused") << "refused" << true << "no answer from %1: Connection refused";
        // Only the start of this reason is fixed, because the text after the address varies.
        QTest::newRow("plain HTTP") << "http" << true << "no answer from %1: ";
        QTest::newRow("404") << "https" << true << "%1 answered 404";
        // The test authority is not passed to the tool, so the TLS handshake fails.
        QTest::newRow("untrusted authority") << "https" << false << "no answer from %1: SSL handshake failed";
    }

    void catalogFailuresSayWhatHappened()
    {
        QFETCH(QString, service);
        QFETCH(bool, trusted);
        QFETCH(QString, reason);
        TestServer server;
        QUrl base = service == QLatin1String("refused") ? TestServer::refusingURL() : server.url();
        if (service == QLatin1String("http"))
            base.setScheme(QStringLiteral("http"));
        // Read by toolEnvironment() when run() starts the tool.
        m_trustTestAuthority = trusted;
        const Outcome outcome =
            run(QStringLiteral("tesselctl"),
                QStringList{QStringLiteral("catalog"), QStringLiteral("--service"), base.toString()} +
                    configurationArguments() +
                    QStringList{QStringLiteral("--cache"), m_folder.filePath(QStringLiteral("none"))});
        QCOMPARE(outcome.exitCode, 3);
        const QStringList lines = outcome.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("error: unavailable"));
        // The catalog address is the base with the relative path v1/catalog resolved against it,
        // as the tool addresses it.
        const QString expected =
            QStringLiteral("  ") + reason.arg(base.resolved(QUrl(QStringLiteral("v1/catalog"))).toString());
        // Compares only the beginning of the second line, so reasons that end with varying text
        // still match.
        QVERIFY2(lines.value(1).startsWith(expected), qPrintable(lines.value(1)));
    }

    // Every request names the store, and a printed address is one a script can pass on.
    void requestsNameTheStoreAndAddressesAreEncoded()
    {
        TestServer server;
        QByteArray agent;
        server.handle("/v1/catalog", [&agent, this](const HttpRequest &request) {
            // Header names are compared without regard to case, and the last user-agent header
            // seen is kept.
            for (const auto &[name, value] : request.headers) {
                if (name.compare("user-agent", Qt::CaseInsensitive) == 0)
                    agent = value;
            }
            return HttpResponse::ok(m_signer.envelopeOf({app(QStringLiteral("a"))}), "application/json");
        });
        QCOMPARE(run(QStringLiteral("tesselctl"),
                     QStringList{QStringLiteral("catalog"), QStringLiteral("--service"), server.url().toString()} +
                         configurationArguments() +
                         QStringList{QStringLiteral("--cache"), m_folder.filePath(QStringLiteral("agent-cache"))})
                     .exitCode,
                 0);
        // The agent names the store, a three-part version and Linux.
        QVERIFY2(QRegularExpression(QStringLiteral("^TesselStore/\\d+\\.\\d+\\.\\d+ \\(Linux\\)$"))
                     .match(QString::fromLatin1(agent))
                     .hasMatch(),
                 agent.constData());

        // A local feed file whose archive address contains an encoded space.
        const QString feed = write(QStringLiteral("spaced.xml"),
                                   "<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>3</sparkle:version>"
                                   "<enclosure url=\"https://d.example/My%20App%203.zip\"/></item></channel></rss>");
        const Outcome release =
            run(QStringLiteral("tesselctl"),
                {QStringLiteral("newest-release"), QStringLiteral("--system"), QStringLiteral("14.5.0"), feed});
        // The third tab-separated field is the address exactly as the feed wrote it, still
        // encoded.
        QCOMPARE(release.out.section(u'\t', 2, 2), QStringLiteral("https://d.example/My%20App%203.zip"));
        const QList<QJsonObject> json =
            jsonLines(run(QStringLiteral("tesselctl"), {QStringLiteral("newest-release"), QStringLiteral("--json"),
                                                        QStringLiteral("--system"), QStringLiteral("14.5.0"), feed})
                          .out);
        // Fields the feed does not give come out as JSON null.
        QCOMPARE(json, (QList<QJsonObject>{{{"build", "3"},
                                            {"version", "3"},
                                            {"url", "https://d.example/My%20App%203.zip"},
                                            {"length", QJsonValue()},
                                            {"edSignature", QJsonValue()},
                                            {"minimumSystemVersion", QJsonValue()}}}));
    }

    void newestReleasePrintsOneLineOrNothing()
    {
        const QString feed = QStringLiteral(TESSEL_TEST_DATA "/feeds/quire-legacy.xml");
        const Outcome found =
            run(QStringLiteral("tesselctl"),
                {QStringLiteral("newest-release"), QStringLiteral("--system"), QStringLiteral("14.5.0"), feed});
        // One tab-separated line with the fields the JSON form names, left empty where the feed
        // has none.
        QCOMPARE(found.exitCode, 0);
        QCOMPARE(
            found.out,
            QStringLiteral("2024.10\t2024.10\thttps://downloads.orvel.example/quire/Quire-2024.10.dmg\t\t\t12.0\n"));
        // An empty channel: exit code 1, nothing on standard output and one error line.
        const QString empty = write(QStringLiteral("empty.xml"), "<rss><channel/></rss>");
        const Outcome none =
            run(QStringLiteral("tesselctl"),
                {QStringLiteral("newest-release"), QStringLiteral("--system"), QStringLiteral("14.5.0"), empty});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.out, QString());
        QCOMPARE(none.err, QStringLiteral("error: nothing runnable\n"));
        // Unclosed XML: exit code 1 and a malformed error.
        const QString broken = write(QStringLiteral("broken.xml"), "<rss><channel>");
        const Outcome malformed =
            run(QStringLiteral("tesselctl"),
                {QStringLiteral("newest-release"), QStringLiteral("--system"), QStringLiteral("14.5.0"), broken});
        QCOMPARE(malformed.exitCode, 1);
        QCOMPARE(malformed.err, QStringLiteral("error: malformed\n"));
    }

    void checkAndInstalledReportThisMachine()
    {
        TestServer server;
        QJsonObject a = app(QStringLiteral("a"));
        a.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/a.xml")).toString());
        QJsonObject b = app(QStringLiteral("b"));
        b.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/b.xml")).toString());
        server.respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({a, b}), "application/json"));
        // Only a's feed is served; b's feed address gets a 404 from the test server.
        server.respond("/a.xml",
                       HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>2</sparkle:version>"
                                        "<enclosure url=\"https://d.example/a.zip\"/></item></channel></rss>",
                                        "application/rss+xml"));
        // a is installed at version 1.0, build 1; b is not installed.
        const QString bundle = BundleFactory::write(
            m_folder.filePath(QStringLiteral("Applications/A.app")),
            BundleFactory::info(QStringLiteral("com.orvel.a"), QStringLiteral("1.0"), QStringLiteral("1")));
        const QStringList service =
            QStringList{QStringLiteral("--service"), server.url().toString()} + configurationArguments();

        // b's feed answers 404: the check did not see all, and says so.
        const Outcome checked = run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("check")} + service);
        // Exit code 4 when some app could not be checked.
        QCOMPARE(checked.exitCode, 4);
        // In a pipe, the rows alone: no header, no time.
        QCOMPARE(checked.out, QStringLiteral("a\t1\t2\tupdate\nb\t-\t-\tunchecked\n"));
        QCOMPARE(checked.err, QStringLiteral("Could not check one app: its update feed could not be read.\n"
                                             "  b: %1 answered 404\n")
                                  .arg(server.url(QStringLiteral("/b.xml")).toString()));

        const Outcome installed = run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("installed")} + service);
        // Lists only apps that are installed: id, path, version and build.
        QCOMPARE(installed.out, QStringLiteral("a\t%1\t1.0\t1\n").arg(bundle));

        const QString json = QStringLiteral("--json");
        const QList<QJsonObject> checkedApps =
            jsonLines(run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("check"), json} + service).out);
        QCOMPARE(checkedApps.size(), 2);
        // Unknown values in the JSON form are null, and the reason is null for a checked app.
        QCOMPARE(checkedApps[0], (QJsonObject{{"id", "a"},
                                              {"installedVersion", "1.0"},
                                              {"installedBuild", "1"},
                                              {"availableVersion", "2"},
                                              {"availableBuild", "2"},
                                              {"status", "update"},
                                              {"reason", QJsonValue()}}));
        QCOMPARE(checkedApps[1].value(QStringLiteral("status")), QStringLiteral("unchecked"));
        QCOMPARE(checkedApps[1].value(QStringLiteral("installedBuild")), QJsonValue());
        QVERIFY(checkedApps[1].value(QStringLiteral("reason")).toString().endsWith(QStringLiteral("answered 404")));
        QCOMPARE(
            jsonLines(run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("installed"), json} + service).out),
            (QList<QJsonObject>{{{"id", "a"}, {"path", bundle}, {"version", "1.0"}, {"build", "1"}}}));
    }

    // What changed since the installed copy (every newer version, newest first, as text); a
    // skip that outlives the process; a channel asked for by name.
    void notesSkipsAndChannels()
    {
        TestServer server;
        QJsonObject a = app(QStringLiteral("a"));
        a.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/a.xml")).toString());
        server.respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({a}), "application/json"));
        // Builds one feed item with a build number, extra elements and an archive address.
        const auto item = [](const QByteArray &build, const QByteArray &extra) {
            return "<item><sparkle:version>" + build + "</sparkle:version>" + extra +
                   "<enclosure url=\"https://d.example/a.zip\"/></item>";
        };
        // Items 2, 3, 1 and 4 in that order, then 9 with only an information link and no archive,
        // so the output order below comes from the build numbers and not the feed.
        server.respond("/a.xml",
                       HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel>" +
                                            item("2", "<sparkle:releaseNotesLink>" +
                                                          server.url(QStringLiteral("/2.html")).toString().toUtf8() +
                                                          "</sparkle:releaseNotesLink>") +
                                            item("3", "<description sparkle:format=\"plain-text\">Three "
                                                      "&lt;3</description>") +
                                            item("1", "<description>One</description>") +
                                            item("4", "<sparkle:channel>beta</sparkle:channel>") +
                                            "<item><sparkle:version>9</sparkle:version><link>https://o.example/9</link>"
                                            "<sparkle:informationalUpdate/></item></channel></rss>",
                                        "application/rss+xml"));
        // Notes behind a link are waited for.
        server.respond("/2.html", HttpResponse::ok("<p>Two <b>bold</b></p><script>x</script>", "text/html"));
        // Build 1 is installed, so only newer builds have notes.
        BundleFactory::write(m_folder.filePath(QStringLiteral("Applications/A.app")),
                             BundleFactory::info(QStringLiteral("com.orvel.a"), QStringLiteral("1.0"), "1"));
        const QStringList service =
            QStringList{QStringLiteral("--service"), server.url().toString()} + configurationArguments();
        // Notes run newest first; build 1 is the installed one and build 4 is on another channel,
        // so neither appears; 2's HTML is stripped of tags and its script.
        const Outcome notes =
            run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("notes"), QStringLiteral("a")} + service);
        QCOMPARE(notes.exitCode, 0);
        // A release the feed only tells of comes first, with where to read about it.
        QCOMPARE(notes.out, QStringLiteral("9: learn more at https://o.example/9\n\n3\nThree <3\n\n2\nTwo bold\n\n"));

        // Runs tesselctl with the service arguments after the given words.
        const auto ctl = [&](const QStringList &arguments) {
            return run(QStringLiteral("tesselctl"), arguments + service);
        };
        // Build 9, which has only an information link, cannot be skipped: exit code 1. Build 3
        // can.
        QCOMPARE(ctl({QStringLiteral("skip"), QStringLiteral("a"), QStringLiteral("9")}).exitCode, 1);
        QCOMPARE(ctl({QStringLiteral("skip"), QStringLiteral("a"), QStringLiteral("3")}).exitCode, 0);
        // With 3 skipped the row says "skipped", and the informational build 9 is not offered as
        // the newest.
        QCOMPARE(ctl({QStringLiteral("check")}).out, QStringLiteral("a\t1\t3\tskipped\n"));
        // Naming the beta channel brings in build 4, which is newer than the skipped 3.
        QCOMPARE(ctl({QStringLiteral("check"), QStringLiteral("--channel"), QStringLiteral("beta")}).out,
                 QStringLiteral("a\t1\t4\tupdate\n"));
        // After unskip, 3 is offered again.
        QCOMPARE(ctl({QStringLiteral("unskip"), QStringLiteral("a")}).exitCode, 0);
        QCOMPARE(ctl({QStringLiteral("check")}).out, QStringLiteral("a\t1\t3\tupdate\n"));
    }

    // With the service stopped, the kept catalog stands in and no feed answers: neither
    // check nor update may pass that off as "up to date".
    void aStoppedServiceIsNeverReportedAsUpToDate()
    {
        auto server = std::make_unique<TestServer>();
        QList<QJsonObject> apps;
        // Two apps, each with a feed that offers build 2.
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
            QJsonObject record = app(id);
            record.insert(QStringLiteral("appcastURL"), server->url(QStringLiteral("/%1.xml").arg(id)).toString());
            server->respond(QStringLiteral("/%1.xml").arg(id).toLatin1(),
                            HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>2"
                                             "</sparkle:version><enclosure url=\"https://d.example/x.zip\"/>"
                                             "</item></channel></rss>",
                                             "application/rss+xml"));
            apps.append(record);
        }
        server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
        // a is installed at build 2, so it is current; b is not installed.
        BundleFactory::write(
            m_folder.filePath(QStringLiteral("Applications/A.app")),
            BundleFactory::info(QStringLiteral("com.orvel.a"), QStringLiteral("1.0"), QStringLiteral("2")));
        const QStringList service =
            QStringList{QStringLiteral("--service"), server->url().toString()} + configurationArguments();
        const Outcome online = run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("check")} + service);
        QCOMPARE(online.err, QString());
        QCOMPARE(online.exitCode, 0);
        // With the service up, the update has nothing to do.
        QCOMPARE(
            run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("update"), QStringLiteral("--all")} + service)
                .out,
            QStringLiteral("Everything is up to date.\n"));

        // Taken before the server is destroyed; its address then refuses connections.
        const QString catalogURL = server->url(QStringLiteral("/v1/catalog")).toString();
        server.reset();
        const QString cacheWarning = QStringLiteral("warning: using the catalog saved ");
        const QString problem = QStringLiteral("Could not check 2 apps: the update service did not answer.\n");
        const Outcome offline = run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("check")} + service);
        QCOMPARE(offline.exitCode, 4);
        // Offline, a's installed build is known but its available one is not; both rows say
        // unchecked.
        QVERIFY(offline.out.startsWith(QStringLiteral("a\t2\t-\tunchecked\nb\t-\t-\tunchecked\n")));
        const QStringList errors = offline.err.split(u'\n', Qt::SkipEmptyParts);
        // Four lines: the cache warning, the summary, and one line each for a and b.
        QCOMPARE(errors.size(), 4);
        QVERIFY2(errors[0].startsWith(cacheWarning), qPrintable(errors[0]));
        QVERIFY2(errors[0].endsWith(QStringLiteral(", because no answer from %1: Connection refused").arg(catalogURL)),
                 qPrintable(errors[0]));
        QCOMPARE(errors[1] + u'\n', problem);
        QVERIFY(errors[2].startsWith(QStringLiteral("  a: no answer from ")));

        const Outcome update =
            run(QStringLiteral("tesselctl"), QStringList{QStringLiteral("update"), QStringLiteral("--all")} + service);
        QCOMPARE(update.exitCode, 4);
        QCOMPARE(update.out, QString());
        QVERIFY(update.err.startsWith(cacheWarning));
        // The update likewise exits 4 and prints nothing on standard output rather than reporting
        // everything up to date.
        QVERIFY(update.err.contains(u'\n' + problem));
    }

    // A copy that cannot be started is reported; one that starts is left to itself.
    void openReportsAnAppThatCannotStart_data()
    {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<bool>("executableBit");
        QTest::addColumn<QString>("reason");
        // "$0" is the script's own path, so a run leaves a marker beside the program.
        QTest::newRow("starts") << QByteArray("#!/bin/sh\ntouch \"$0.ran\"\n") << true << QString();
        // An empty executable means the program file is not written at all.
        QTest::newRow("missing") << QByteArray() << true << "does not exist";
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false << "is not an executable file";
        // Executable but not a valid program, so exec fails with ENOEXEC.
        QTest::newRow("exec fails") << QByteArray("not a program") << true << "could not be started: Exec format error";
    }

    void openReportsAnAppThatCannotStart()
    {
        QFETCH(QByteArray, executable);
        QFETCH(bool, executableBit);
        QFETCH(QString, reason);
        TestServer server;
        server.respond("/v1/catalog",
                       HttpResponse::ok(m_signer.envelopeOf({app(QStringLiteral("a"))}), "application/json"));
        const QString bundle = BundleFactory::write(
            m_folder.filePath(QStringLiteral("Applications/A.app")),
            BundleFactory::info(QStringLiteral("com.orvel.a"), QStringLiteral("1.0"), QStringLiteral("1")));
        const QString program = bundle + QStringLiteral("/Contents/MacOS/app");
        // Applications is shared between rows, so the last row's program and marker are removed
        // first.
        QFile::remove(program);
        QFile::remove(program + QStringLiteral(".ran"));
        if (!executable.isEmpty()) {
            // A path relative to m_folder that names the same file as program.
            write(QStringLiteral("Applications/A.app/Contents/MacOS/app"), executable);
            if (executableBit)
                QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        }
        const Outcome opened =
            run(QStringLiteral("tesselctl"),
                QStringList{QStringLiteral("open"), QStringLiteral("--service"), server.url().toString()} +
                    configurationArguments() + QStringList{QStringLiteral("a")});
        // A copy that starts gives no error and exit 0; its marker appears once the program has
        // run, so it is waited for.
        if (reason.isEmpty()) {
            QCOMPARE(opened.err, QString());
            QCOMPARE(opened.exitCode, 0);
            QTRY_VERIFY(QFile::exists(program + QStringLiteral(".ran")));
            return;
        }
        QCOMPARE(opened.exitCode, 1);
        // The error names the app, the program path and the reason.
        QCOMPARE(opened.err, QStringLiteral("error: A could not be opened: %1 %2\n").arg(program, reason));
    }

    // An app this system cannot run is named as such; an unknown one gets the list.
    void installSaysWhyThereIsNoSuchApp()
    {
        TestServer server;
        // The middle record, orbit, needs system 999.0 to run.
        server.respond("/v1/catalog",
                       HttpResponse::ok(m_signer.envelopeOf({app(QStringLiteral("a")),
                                                             app(QStringLiteral("orbit"), QStringLiteral("999.0")),
                                                             app(QStringLiteral("b"))}),
                                        "application/json"));
        const QStringList install =
            QStringList{QStringLiteral("install"), QStringLiteral("--service"), server.url().toString()} +
            configurationArguments();
        // An app this system cannot run exits 1 and says what it needs.
        const Outcome tooNew = run(QStringLiteral("tesselctl"), install + QStringList{QStringLiteral("orbit")});
        QCOMPARE(tooNew.exitCode, 1);
        QVERIFY2(tooNew.err.startsWith(QStringLiteral("error: ORBIT needs system 999.0 or newer; this system is ")),
                 qPrintable(tooNew.err));
        // An unknown id is a usage error, exit code 2; the listed ids leave out the app this
        // system cannot run.
        const Outcome unknown = run(QStringLiteral("tesselctl"), install + QStringList{QStringLiteral("nosuch")});
        QCOMPARE(unknown.exitCode, 2);
        QCOMPARE(unknown.err, QStringLiteral("error: no app \"nosuch\" in the catalog; it lists: a, b\n"));
    }

    // --help and -h describe to standard output, --version names the version, and a usage
    // error is one line on standard error pointing at --help.
    void helpVersionAndUsageErrors()
    {
        // Both tools follow the same conventions for help, version and a missing command.
        for (const QString &tool : {QStringLiteral("tesselctl"), QStringLiteral("tessel-service")}) {
            const Outcome help = run(tool, {QStringLiteral("--help")});
            QCOMPARE(help.exitCode, 0);
            QVERIFY(help.out.startsWith(QStringLiteral("usage: %1 COMMAND").arg(tool)));
            QVERIFY(help.out.contains(QStringLiteral("commands:")));
            QCOMPARE(help.err, QString());
            const Outcome version = run(tool, {QStringLiteral("--version")});
            QCOMPARE(version.exitCode, 0);
            // The version line is the tool name and a three-part version.
            QVERIFY(QRegularExpression(QStringLiteral("^%1 \\d+\\.\\d+\\.\\d+\n$").arg(tool))
                        .match(version.out)
                        .hasMatch());
            const Outcome none = run(tool, {});
            QCOMPARE(none.exitCode, 2);
            QCOMPARE(none.err, QStringLiteral("%1: no command given; see '%1 --help'\n").arg(tool));
        }
        // A command's own -h prints that command's usage and options.
        const Outcome commandHelp = run(QStringLiteral("tesselctl"), {QStringLiteral("install"), QStringLiteral("-h")});
        QCOMPARE(commandHelp.exitCode, 0);
        QVERIFY(commandHelp.out.startsWith(QStringLiteral("usage: tesselctl install ")));
        QVERIFY(commandHelp.out.contains(QStringLiteral("--no-open")));
        // An unknown option names the command, the option and the command's help.
        const Outcome wrong =
            run(QStringLiteral("tessel-service"), {QStringLiteral("keygen"), QStringLiteral("--bogus")});
        QCOMPARE(wrong.exitCode, 2);
        QCOMPARE(wrong.out, QString());
        QCOMPARE(wrong.err, QStringLiteral("tessel-service keygen: Unknown option 'bogus'; see 'tessel-service keygen "
                                           "--help' for its usage\n"));
    }

    void signedBundlesPassTheCodeSignatureCheck()
    {
        const QString ca = m_folder.filePath(QStringLiteral("ca"));
        const QString identity = m_folder.filePath(QStringLiteral("identity"));
        QVERIFY(makeSigningIdentity(ca, identity));
        // The bundle has an empty short version and build 1.
        const QString bundle = BundleFactory::write(
            m_folder.filePath(QStringLiteral("codesigned/Lumen.app")),
            BundleFactory::info(QStringLiteral("com.orvel.lumen"), QString(), QStringLiteral("1")));
        // Signs with the identity's certificate and key, with the intermediate passed as the
        // chain.
        QCOMPARE(
            run(QStringLiteral("tessel-service"),
                {QStringLiteral("sign-bundle"), QStringLiteral("--cert"), identity + QStringLiteral("/signing.pem"),
                 QStringLiteral("--key"), identity + QStringLiteral("/signing-key.pem"), QStringLiteral("--chain"),
                 ca + QStringLiteral("/intermediate.pem"), bundle})
                .exitCode,
            0);
        const QStringList check{QStringLiteral("check-code-signature"), QStringLiteral("--bundle-id"),
                                QStringLiteral("com.orvel.lumen"), QStringLiteral("--team-id"),
                                QStringLiteral("ORVEL12345")};
        const Outcome valid =
            run(QStringLiteral("tesselctl"),
                check + QStringList{QStringLiteral("--anchor"), ca + QStringLiteral("/root.pem"), bundle});
        QCOMPARE(valid.exitCode, 0);
        QCOMPARE(valid.out, QStringLiteral("valid\n"));
        // Without an anchor the signer's chain is not trusted: exit code 1 and an invalid line
        // giving the reason.
        const Outcome untrusted = run(QStringLiteral("tesselctl"), check + QStringList{bundle});
        QCOMPARE(untrusted.exitCode, 1);
        QVERIFY(untrusted.out.startsWith(QStringLiteral("invalid: untrusted-signer: ")));
    }

    // The store people download, made by one command: configured and code-signed, with its
    // icons and metainfo, its archive beside the earlier ones and a feed of them all.
    void makeStoreBundleMakesWhatPeopleDownload()
    {
        const QString ca = m_folder.filePath(QStringLiteral("store-ca"));
        const QString identity = m_folder.filePath(QStringLiteral("store-identity"));
        QVERIFY(makeSigningIdentity(ca, identity));
        const QString updateKey = m_folder.filePath(QStringLiteral("store-update-key.pem"));
        QCOMPARE(run(QStringLiteral("tessel-service"), {QStringLiteral("keygen"), QStringLiteral("--out"), updateKey})
                     .exitCode,
                 0);
        const QString runtime = m_folder.filePath(QStringLiteral("store-runtime"));
        QDir().mkpath(runtime + QStringLiteral("/MacOS"));
        // /bin/true stands in for both programs the runtime must hold.
        for (const QString &program : {QStringLiteral("tessel-store"), QStringLiteral("tesselctl")})
            QVERIFY(QFile::copy(QStringLiteral("/bin/true"), runtime + QStringLiteral("/MacOS/") + program));
        const QString releases = m_folder.filePath(QStringLiteral("store-releases"));
        // Every argument of make-store-bundle; each call writes to its own output folder but
        // shares the releases folder.
        const auto make = [&](const QString &version, const QString &build, const QString &feed) {
            return run(QStringLiteral("tessel-service"), {QStringLiteral("make-store-bundle"),
                                                          QStringLiteral("--runtime"),
                                                          runtime,
                                                          QStringLiteral("--service"),
                                                          QStringLiteral("https://store.example/"),
                                                          QStringLiteral("--issuer"),
                                                          QStringLiteral("orvel"),
                                                          QStringLiteral("--key-id"),
                                                          QStringLiteral("k1"),
                                                          QStringLiteral("--public-key"),
                                                          m_signer.configuration().publicKey,
                                                          QStringLiteral("--anchor"),
                                                          ca + QStringLiteral("/root.pem"),
                                                          QStringLiteral("--feed"),
                                                          feed,
                                                          QStringLiteral("--update-key"),
                                                          updateKey,
                                                          QStringLiteral("--version"),
                                                          version,
                                                          QStringLiteral("--build"),
                                                          build,
                                                          QStringLiteral("--cert"),
                                                          identity + QStringLiteral("/signing.pem"),
                                                          QStringLiteral("--key"),
                                                          identity + QStringLiteral("/signing-key.pem"),
                                                          QStringLiteral("--chain"),
                                                          ca + QStringLiteral("/intermediate.pem"),
                                                          QStringLiteral("--releases"),
                                                          releases,
                                                          m_folder.filePath(QStringLiteral("store-") + version)});
        };
        const QString feed = QStringLiteral("https://store.example/store/appcast.xml");
        // Build 1 is made first, so the second run's feed lists both archives.
        QCOMPARE(make(QStringLiteral("0.1"), QStringLiteral("1"), feed).exitCode, 0);
        const Outcome made = make(QStringLiteral("0.2"), QStringLiteral("2"), feed);
        QCOMPARE(made.exitCode, 0);
        const QString bundle = m_folder.filePath(QStringLiteral("store-0.2/Tessel Store.app"));
        // The first output line names the bundle made.
        QCOMPARE(made.out.split(u'\n').first(), QStringLiteral("bundle\t") + bundle);

        const Outcome signature =
            run(QStringLiteral("tesselctl"),
                {QStringLiteral("check-code-signature"), QStringLiteral("--bundle-id"),
                 QStringLiteral("com.orvel.tessel-store"), QStringLiteral("--team-id"), QStringLiteral("ORVEL12345"),
                 QStringLiteral("--anchor"), ca + QStringLiteral("/root.pem"), bundle});
        QCOMPARE(signature.out, QStringLiteral("valid\n"));
        const QVariantMap info = PropertyList::readDictionary(bundle + QStringLiteral("/Contents/Info.plist")).value();
        QCOMPARE(info.value(QStringLiteral("SUFeedURL")).toString(), feed);
        QCOMPARE(info.value(QStringLiteral("CFBundleVersion")).toString(), QStringLiteral("2"));
        // One trust anchor, from the root given with --anchor.
        QCOMPARE(info.value(QStringLiteral("TesselCodeSigningAnchors")).toList().size(), 1);
        const QByteArray appcast = readTestFile(releases + QStringLiteral("/appcast.xml"));
        // The feed lists the newest build first.
        QVERIFY(appcast.indexOf("<sparkle:version>2<") < appcast.indexOf("<sparkle:version>1<"));
        // The earlier archive's address is the service address, then store/, then the archive
        // name.
        QVERIFY(appcast.contains("https://store.example/store/TesselStore-0.1.zip"));
        // Both archives carry a signature.
        QCOMPARE(appcast.count("sparkle:edSignature="), 2);

        const QString share = bundle + QStringLiteral("/Contents/Resources/share/");
        // Icons at 16, 48 and 512 pixels, checked by the sizes their PNG headers declare.
        for (const int size : {16, 48, 512})
            QCOMPARE(pngSize(share + QStringLiteral("icons/hicolor/%1x%1/apps/com.orvel.TesselStore.png").arg(size)),
                     QSize(size, size));
        const QString metainfo = share + QStringLiteral("metainfo/com.orvel.TesselStore.metainfo.xml");
        // appstreamcli validates the metainfo without going to the network.
        const Outcome valid = run(QStringLiteral("/usr/bin/appstreamcli"),
                                  {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(valid.exitCode == 0, qPrintable(valid.out + valid.err));
        QVERIFY(readTestFile(metainfo).contains("<release version=\"0.2\""));
        QVERIFY(readTestFile(metainfo).contains("<release version=\"0.1\""));

        // The store fetches its updates over https only: anything else is refused before work.
        const Outcome plain =
            make(QStringLiteral("0.3"), QStringLiteral("3"), QStringLiteral("http://store.example/a.xml"));
        // A plain http feed is refused with exit code 1, and no output folder is made.
        QCOMPARE(plain.exitCode, 1);
        QVERIFY(plain.err.contains(QStringLiteral("is not an https address")));
        QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("store-0.3"))));
    }

    // The tools installed inside a store bundle take its configuration: service, trust anchors.
    void installAndUpdateFromAStoreBundle()
    {
        TestServer server;
        ReleaseFactory releases(m_folder.filePath(QStringLiteral("releases")));
        const QString store = m_folder.filePath(QStringLiteral("Tessel Store.app"));
        // The configuration with the test server as service URL.
        const ServiceConfiguration configuration = m_signer.configuration(server.url());
        QVariantList anchors;
        const TrustAnchors trusted = releases.anchors();
        // Each trust anchor certificate is stored as base64 text in the bundle's Info keys.
        for (const QByteArray &anchor : trusted.certificates())
            anchors.append(QString::fromLatin1(anchor.toBase64()));
        writeTestFile(store + QStringLiteral("/Contents/Info.plist"),
                      PropertyList::serialize(
                          QVariantMap{{QStringLiteral("TesselServiceURL"), configuration.serverURL.toString()},
                                      {QStringLiteral("TesselServiceIssuer"), configuration.issuer},
                                      {QStringLiteral("TesselServiceKeyID"), configuration.keyID},
                                      {QStringLiteral("TesselServicePublicKey"), configuration.publicKey},
                                      {QStringLiteral("TesselCodeSigningAnchors"), anchors}},
                          PropertyList::Format::XML));
        QDir().mkpath(store + QStringLiteral("/Contents/MacOS"));
        // The tool is run from inside the bundle, with no service arguments, so it must take them
        // from the bundle's Info.plist.
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_BIN_DIR "/tesselctl"),
                            store + QStringLiteral("/Contents/MacOS/tesselctl")));

        enum class Signature { Good, Forged };
        // Publishes one build; a forged signature is made over the archive with one extra byte, so
        // it does not verify over the real archive.
        auto publish = [&](const QString &build, Signature signature) {
            const QByteArray archive =
                ReleaseFactory::zip(releases.app(QStringLiteral("lumen"), QStringLiteral("com.orvel.lumen"), build));
            QJsonObject lumen = app(QStringLiteral("lumen"));
            lumen.insert(QStringLiteral("appcastURL"), server.url(QStringLiteral("/lumen.xml")).toString());
            lumen.insert(QStringLiteral("sparklePublicKey"), releases.archivePublicKey());
            server.respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({lumen}), "application/json"));
            const QString edSignature = releases.signature(signature == Signature::Good ? archive : archive + 'x');
            server.respond("/lumen.xml",
                           HttpResponse::ok("<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>" +
                                                build.toUtf8() + "</sparkle:version><enclosure url=\"" +
                                                server.url(QStringLiteral("/lumen.zip")).toString().toUtf8() +
                                                "\" sparkle:edSignature=\"" + edSignature.toUtf8() +
                                                "\"/></item></channel></rss>",
                                            "application/rss+xml"));
            server.respond("/lumen.zip", HttpResponse::ok(archive, "application/zip"));
        };
        const QString tool = store + QStringLiteral("/Contents/MacOS/tesselctl");
        publish(QStringLiteral("1"), Signature::Good);
        const Outcome installed =
            run(tool, {QStringLiteral("install"), QStringLiteral("--no-open"), QStringLiteral("lumen")});
        QCOMPARE(installed.exitCode, 0);
        // Results on standard output, progress on standard error: a line per tenth and per step
        // in a pipe.
        QCOMPARE(installed.out, QStringLiteral("LUMEN: done\n"));
        // A pipe gets one progress line per step, ending at 100%, then verifying and installing.
        QVERIFY2(installed.err.endsWith(QStringLiteral("LUMEN: 100%\nLUMEN: Verifying…\nLUMEN: Installing…\n")),
                 qPrintable(installed.err));
        // The app is installed under its id as lumen.app.
        QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("Applications/lumen.app/Contents/Info.plist"))));
        // The launch marker appears only when the app is opened, not after install with --no-open.
        QVERIFY(!QFile::exists(releases.launchMarker()));
        QCOMPARE(run(tool, {QStringLiteral("open"), QStringLiteral("lumen")}).exitCode, 0);
        QTRY_VERIFY(QFile::exists(releases.launchMarker()));
        // A current app is not downloaded again unless asked.
        const Outcome current = run(tool, {QStringLiteral("install"), QStringLiteral("lumen")});
        QCOMPARE(current.exitCode, 0);
        QCOMPARE(current.out,
                 QStringLiteral("LUMEN is up to date (version 1, build 1); '--reinstall' installs it again.\n"));
        // Downloads so far, so the reinstall's own download can be counted.
        const int downloads = server.hits("/lumen.zip");
        const Outcome again = run(tool, {QStringLiteral("install"), QStringLiteral("--reinstall"),
                                         QStringLiteral("--no-open"), QStringLiteral("-q"), QStringLiteral("lumen")});
        QCOMPARE(again.exitCode, 0);
        // -q prints nothing on success, and exactly one more download is made.
        QCOMPARE(again.out + again.err, QString()); // quiet: nothing but errors
        QCOMPARE(server.hits("/lumen.zip"), downloads + 1);

        publish(QStringLiteral("2"), Signature::Forged);
        const Outcome refused = run(tool, {QStringLiteral("update"), QStringLiteral("--all")});
        // The forged build is refused with exit code 1: the security sentence first, then the
        // exact reason.
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.err.contains(QStringLiteral("did not pass the security check")));
        // The exact reason follows the sentence.
        QVERIFY(refused.err.contains(QStringLiteral("LUMEN: the signature does not verify over the archive")));

        publish(QStringLiteral("3"), Signature::Good);
        const Outcome updated = run(tool, {QStringLiteral("update"), QStringLiteral("--all")});
        QCOMPARE(updated.exitCode, 0);
        // Build 3 is now installed, and nothing newer is offered.
        QVERIFY(run(tool, {QStringLiteral("installed")}).out.endsWith(QStringLiteral("\t3\t3\n")));
        QCOMPARE(run(tool, {QStringLiteral("update"), QStringLiteral("--all")}).out,
                 QStringLiteral("Everything is up to date.\n"));
        // Back to the copy the last update replaced; the version gone back from is skipped.
        QCOMPARE(run(tool, {QStringLiteral("revert"), QStringLiteral("-q"), QStringLiteral("lumen")}).exitCode, 0);
        // revert goes back to build 1 and marks 3 as skipped.
        QVERIFY(run(tool, {QStringLiteral("installed")}).out.endsWith(QStringLiteral("\t1\t1\n")));
        QVERIFY(run(tool, {QStringLiteral("check")}).out.endsWith(QStringLiteral("\tskipped\n")));
        // A second revert has nothing to go back to: exit code 1.
        QCOMPARE(run(tool, {QStringLiteral("revert"), QStringLiteral("lumen")}).exitCode, 1);
        // What was done, newest first, the time apart (earlier tests installed too).
        QStringList history;
        for (const QString &line : run(tool, {QStringLiteral("history"), QStringLiteral("lumen")}).out.split(u'\n'))
            history.append(line.section(u'\t', 1));
        // Newest first: the revert, the update to 3, the refused update to 2, the reinstall
        // recorded as an update from 1 to 1, and the first install with no earlier build.
        QCOMPARE(
            history.mid(0, 5),
            (QStringList{QStringLiteral("lumen\trevert\t3\t1\tdone"), QStringLiteral("lumen\tupdate\t1\t3\tdone"),
                         QStringLiteral("lumen\tupdate\t1\t2\tbad-archive-signature"),
                         QStringLiteral("lumen\tupdate\t1\t1\tdone"), QStringLiteral("lumen\tinstall\t\t1\tdone")}));
    }

    // The same inputs and keys give the same service, signatures apart.
    void demoServiceIsReproducible()
    {
        QStringList outputs;
        // Builds the demo service twice into separate folders with the same keys folder.
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
            const QString out = m_folder.filePath(QStringLiteral("demo-") + name);
            const Outcome built =
                run(QStringLiteral("tessel-service"),
                    {QStringLiteral("build-demo"), QStringLiteral("--from"), QStringLiteral(TESSEL_SOURCE_DIR "/demo"),
                     QStringLiteral("--keys"), m_folder.filePath(QStringLiteral("demo-keys")),
                     QStringLiteral("--base-url"), QStringLiteral("https://127.0.0.1:4711/"),
                     QStringLiteral("--demo-app"), QStringLiteral(TESSEL_BIN_DIR "/tessel-demo-app"), out});
            QCOMPARE(built.exitCode, 0);
            outputs.append(out);
        }
        // Compares the catalogs and two images byte for byte, through their base64 text.
        const QStringList catalogs{readFile(outputs[0] + QStringLiteral("/v1/catalog.json")),
                                   readFile(outputs[1] + QStringLiteral("/v1/catalog.json"))};
        QVERIFY(!catalogs[0].isEmpty());
        QCOMPARE(catalogs[0], catalogs[1]);
        for (const QString &image :
             {QStringLiteral("images/lumen/shot-1.png"), QStringLiteral("images/quire/icon.png")})
            QCOMPARE(readFile(outputs[0] + u'/' + image), readFile(outputs[1] + u'/' + image));
        // The screenshot is 4000 by 3000 pixels.
        QCOMPARE(pngSize(outputs[0] + QStringLiteral("/images/lumen/shot-1.png")), QSize(4000, 3000));
    }

    void archiveSignaturesRoundTrip()
    {
        const QString key = m_folder.filePath(QStringLiteral("archive-key.pem"));
        const QStringList lines =
            run(QStringLiteral("tessel-service"), {QStringLiteral("keygen"), QStringLiteral("--out"), key})
                .out.split(u'\n', Qt::SkipEmptyParts);
        // The second keygen line gives the public key in standard base64, the form check-archive
        // takes.
        const QString publicKey = lines.value(1).section(u'\t', 1);
        const QString archive = write(QStringLiteral("release.zip"), QByteArray(100000, 'r'));
        const QString signature = run(QStringLiteral("tessel-service"),
                                      {QStringLiteral("sign-archive"), QStringLiteral("--key"), key, archive})
                                      .out.trimmed();
        const QStringList check{QStringLiteral("check-archive"), QStringLiteral("--public-key"), publicKey,
                                QStringLiteral("--signature")};
        const Outcome valid = run(QStringLiteral("tesselctl"), check + QStringList{signature, archive});
        QCOMPARE(valid.out, QStringLiteral("valid\n"));
        QCOMPARE(valid.exitCode, 0);
        // Different contents under the same name, so the earlier signature no longer matches.
        write(QStringLiteral("release.zip"), QByteArray(100000, 's'));
        const Outcome invalid = run(QStringLiteral("tesselctl"), check + QStringList{signature, archive});
        QCOMPARE(invalid.out, QStringLiteral("invalid\n"));
        QCOMPARE(invalid.err, QStringLiteral("the signature does not verify over the archive with the app's key\n"));
        QCOMPARE(invalid.exitCode, 1);
    }

    // A key file is never replaced unasked, and every private key is the owner's alone.
    void makerKeysAreKeptAndPrivate()
    {
        const QString key = m_folder.filePath(QStringLiteral("kept-key.pem"));
        const QStringList keygen{QStringLiteral("keygen"), QStringLiteral("--out"), key};
        // The first keygen makes the key.
        QCOMPARE(run(QStringLiteral("tessel-service"), keygen).exitCode, 0);
        const QString first = readFile(key);
        // A second keygen to the same path fails with exit code 1 and leaves the key as it was.
        const Outcome refused = run(QStringLiteral("tessel-service"), keygen);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, QStringLiteral("error: %1 exists; --force replaces it\n").arg(key));
        QCOMPARE(readFile(key), first);
        // With --force, a new and different key replaces it.
        QCOMPARE(run(QStringLiteral("tessel-service"), keygen + QStringList{QStringLiteral("--force")}).exitCode, 0);
        QVERIFY(readFile(key) != first);

        const QString ca = m_folder.filePath(QStringLiteral("private-ca"));
        const QString identity = m_folder.filePath(QStringLiteral("private-identity"));
        const QString tls = m_folder.filePath(QStringLiteral("private-tls"));
        QVERIFY(makeSigningIdentity(ca, identity));
        QCOMPARE(run(QStringLiteral("tessel-service"), {QStringLiteral("make-tls-cert"), QStringLiteral("--out"), tls})
                     .exitCode,
                 0);
        // The user bits mirror the owner bits because the test runs as the files' owner; nothing
        // is granted to group or others.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        for (const QString &privateKey :
             {key, ca + QStringLiteral("/root-key.pem"), ca + QStringLiteral("/intermediate-key.pem"),
              identity + QStringLiteral("/signing-key.pem"), tls + QStringLiteral("/server-key.pem")})
            QCOMPARE(QFile(privateKey).permissions(), ownerOnly);
    }

    // What the store would refuse is not signed, and the reason names the record and field.
    void signCatalogRefusesWhatTheStoreWouldRefuse_data()
    {
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << QByteArray("{bad json") << "not JSON: ";
        // A valid record with its feed address removed.
        QJsonObject noFeed = app(QStringLiteral("z"));
        noFeed.remove(QStringLiteral("appcastURL"));
        // Records are counted from 1, so the second record is app 2.
        QTest::newRow("a record without its feed")
            << catalogJSON(QStringLiteral("me"), {app(QStringLiteral("y")), noFeed})
            << "app 2 (\"z\"): the field \"appcastURL\" is missing or not of its type";
    }

    void signCatalogRefusesWhatTheStoreWouldRefuse()
    {
        QFETCH(QByteArray, catalog);
        QFETCH(QString, reason);
        const QString key = m_folder.filePath(QStringLiteral("catalog-key.pem"));
        // The key is made again with --force because the key file is shared with the other rows.
        run(QStringLiteral("tessel-service"),
            {QStringLiteral("keygen"), QStringLiteral("--force"), QStringLiteral("--out"), key});
        const QString file = write(QStringLiteral("refused.json"), catalog);
        const QString envelope = m_folder.filePath(QStringLiteral("refused-envelope"));
        const Outcome signing =
            run(QStringLiteral("tessel-service"),
                {QStringLiteral("sign-catalog"), QStringLiteral("--key"), key, QStringLiteral("--kid"),
                 QStringLiteral("k9"), QStringLiteral("--out"), envelope, file});
        QCOMPARE(signing.exitCode, 1);
        QVERIFY2(signing.err.startsWith(
                     QStringLiteral("error: %1 is not a catalog the store accepts: %2").arg(file, reason)),
                 qPrintable(signing.err));
        // Refused catalogs produce no envelope file.
        QVERIFY(!QFile::exists(envelope));
    }

    // The base address is a folder, a missing archive folder is an error, and an app without a
    // short version gets no empty element for it.
    void makeAppcastTakesTheBaseAsAFolder()
    {
        ReleaseFactory releases(m_folder.filePath(QStringLiteral("appcast-releases")));
        const QString archives = m_folder.filePath(QStringLiteral("archives"));
        QDir().mkpath(archives);
        const QString bundle =
            releases.app(QStringLiteral("lumen"), QStringLiteral("com.orvel.lumen"), QStringLiteral("7"));
        // Replaces the Info.plist with one that has no short version.
        QVERIFY(QFile::remove(bundle + QStringLiteral("/Contents/Info.plist")));
        writeTestFile(bundle + QStringLiteral("/Contents/Info.plist"),
                      PropertyList::serialize(
                          BundleFactory::info(QStringLiteral("com.orvel.lumen"), QString(), QStringLiteral("7")),
                          PropertyList::Format::XML));
        // The archive name contains a space.
        write(QStringLiteral("archives/Lumen 7.zip"), ReleaseFactory::zip(bundle));
        const Outcome feed = run(QStringLiteral("tessel-service"),
                                 {QStringLiteral("make-appcast"), QStringLiteral("--dir"), archives,
                                  QStringLiteral("--base-url"), QStringLiteral("https://host.example/archives")});
        QCOMPARE(feed.exitCode, 0);
        // The base without a trailing slash is still treated as a folder: the encoded archive name
        // is appended to it rather than replacing its last part.
        QVERIFY2(feed.out.contains(QStringLiteral("url=\"https://host.example/archives/Lumen%207.zip\"")),
                 qPrintable(feed.out));
        // No short-version element is written when the app has none.
        QVERIFY(!feed.out.contains(QStringLiteral("shortVersionString")));
        QVERIFY(feed.out.contains(QStringLiteral("<sparkle:version>7</sparkle:version>")));

        const Outcome missing = run(QStringLiteral("tessel-service"),
                                    {QStringLiteral("make-appcast"), QStringLiteral("--dir"),
                                     m_folder.filePath(QStringLiteral("no-such-folder")), QStringLiteral("--base-url"),
                                     QStringLiteral("https://host.example/")});
        // A missing archive folder is an error, exit code 1, with nothing on standard output.
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.out, QString());
        QCOMPARE(
            missing.err,
            QStringLiteral("error: there is no folder %1\n").arg(m_folder.filePath(QStringLiteral("no-such-folder"))));
    }

    void serviceToolSignsWhatVerifyAccepts()
    {
        const QString key = m_folder.filePath(QStringLiteral("key.pem"));
        const Outcome keygen =
            run(QStringLiteral("tessel-service"), {QStringLiteral("keygen"), QStringLiteral("--out"), key});
        QCOMPARE(keygen.exitCode, 0);
        // keygen prints two lines: the public key in base64url, then the same key in standard
        // base64.
        const QStringList lines = keygen.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QString publicKey = lines[0].section(u'\t', 1);
        // 43 characters; decoded, the two forms give the same bytes.
        QCOMPARE(publicKey.size(), 43);
        QCOMPARE(Base64::decodeURL(publicKey), Base64::decode(lines[1].section(u'\t', 1)));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // The key file gives group and others neither read nor write.
        QCOMPARE(QFile(key).permissions() & others, QFile::Permissions());

        const QString catalog =
            write(QStringLiteral("catalog.json"), catalogJSON(QStringLiteral("me"), {app(QStringLiteral("z"))}));
        const QString envelope = m_folder.filePath(QStringLiteral("signed"));
        // Signs the catalog under key id k9; verification below uses the same issuer, key id and
        // public key.
        QCOMPARE(run(QStringLiteral("tessel-service"),
                     {QStringLiteral("sign-catalog"), QStringLiteral("--key"), key, QStringLiteral("--kid"),
                      QStringLiteral("k9"), QStringLiteral("--out"), envelope, catalog})
                     .exitCode,
                 0);
        const Outcome verified =
            run(QStringLiteral("tesselctl"), {QStringLiteral("verify-catalog"), QStringLiteral("--issuer"),
                                              QStringLiteral("me"), QStringLiteral("--key-id"), QStringLiteral("k9"),
                                              QStringLiteral("--public-key"), publicKey, envelope});
        QCOMPARE(verified.exitCode, 0);
        // The verified catalog lists its one app, id and name.
        QCOMPARE(verified.out, QStringLiteral("z\tZ\n"));
    }
};

// A guiless main gives the core event loop that run() and the test servers rely on.
QTEST_GUILESS_MAIN(TesselctlTest)
#include "tst_tesselctl.moc"
