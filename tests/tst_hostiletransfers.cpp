/*
 * Drives the store's downloads and fetches against a local TestServer that answers with hostile
 * bodies: endless chunks, one-byte drips, and bodies longer than declared. It checks that
 * ArchiveDownload, HTTPFetch, the StoreModel and a real tesselctl process each end within their
 * limits instead of waiting or growing without bound. The helpers run the event loop while
 * polling, because the server answers on this thread: waitUntil polls a condition, resultWithin
 * turns a coroutine task into an optional result, and the /proc readers measure a child process.
 * init gives each test a fresh server and temporary folder, so publishCatalog and the respond
 * calls must come before anything loads.
 */
#include "catalog/catalogloader.h"
#include "codesign/bundlesignatureverifier.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/releasefactory.h"
#include "harness/testserver.h"
#include "install/archivedownload.h"
#include "maker/certificateissuer.h"
#include "net/httpfetch.h"
#include "support/waitforresult.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace CatalogFixtures;
using namespace std::chrono_literals;
using Kind = InstallFailure::Kind;

// QTest data columns hold their values as QVariant, so each type fetched with QFETCH must be
// declared as a metatype.
Q_DECLARE_METATYPE(HttpResponse)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(ArchiveLimits)
Q_DECLARE_METATYPE(TransferLimits)

namespace {

// Runs the event loop until done() holds or the patience ends, asking every 20 ms: a busy
// test server keeps the loop from ever being idle, so a wait that asks between event batches
// would ask too rarely.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds patience)
{
    QEventLoop loop;
    QTimer asking;
    QObject::connect(&asking, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The single shot uses the loop as its context, so it is dropped with the loop on return and
    // can never quit a later wait; it bounds the wait when done() never holds.
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    asking.start(20);
    // Checking first returns at once when the condition already holds, without entering the loop
    // for at least one 20 ms tick.
    if (!done())
        loop.exec();
    // Asked once more because the loop may have ended by patience rather than by the condition;
    // false means the patience ran out.
    return done();
}

// Runs the event loop until the task ends or the test's patience does; nothing when it did not end.
template<typename T> std::optional<T> resultWithin(QCoro::Task<T> task, std::chrono::milliseconds patience)
{
    std::optional<T> result;
    // storing must stay alive while the loop runs, since it is given result to fill when the task
    // ends; the wait below only watches result.
    QCoro::Task<> storing = WaitForResult::storeResult(std::move(task), result);
    waitUntil([&result] { return result.has_value(); }, patience);
    return result;
}

// True once the task has ended: a value for resultWithin.
QCoro::Task<bool> ending(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

// The largest file a process holds open under folder, in bytes: where a download is being
// written. Asked through /proc, since a temporary file being written may have no name yet.
qint64 largestOpenFileUnder(qint64 process, const QString &folder)
{
    // /proc/PID/fd holds one symbolic link per descriptor the process has open, named by its
    // number.
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(process);
    qint64 largest = 0;
    // QDir::System adds the links whose targets are not files, such as sockets; the prefix test
    // below drops those.
    for (const QString &descriptor : QDir(descriptors).entryList(QDir::System | QDir::Files)) {
        const QString path = descriptors + u'/' + descriptor;
        // symLinkTarget gives the open file's path and size() follows the link to that file; once
        // the process has ended processId() is 0, the folder does not exist and the result is 0.
        if (QFileInfo(path).symLinkTarget().startsWith(folder))
            largest = std::max(largest, QFileInfo(path).size());
    }
    return largest;
}

// The peak resident memory of a running process, in bytes (its VmHWM).
qint64 peakResidentBytes(qint64 process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line reads like "VmHWM:   20480 kB": dropping the six-character label, trimming and taking
    // the first field gives 20480, and times 1024 that makes 20971520 bytes.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    // -1 when the file cannot be read or has no such line, which the memory test's peak > 0 check
    // turns into a failure.
    return -1;
}

// A minimal RSS feed with one item of version 2 whose enclosure points at archive; the signature
// attribute is added only for a non-empty signature, so feed(url) alone gives an unsigned
// enclosure.
QByteArray feed(const QUrl &archive, const QString &signature = QString())
{
    const QByteArray signatureAttribute =
        signature.isEmpty() ? QByteArray() : " sparkle:edSignature=\"" + signature.toUtf8() + '"';
    return "<rss xmlns:sparkle=\"s\"><channel><item><sparkle:version>2</sparkle:version><enclosure url=\"" +
           archive.toString().toUtf8() + '"' + signatureAttribute + "/></item></channel></rss>";
}

} // namespace

// Each test slot runs after init, which replaces the server and the temporary folder, so no
// response, handler or file outlives its test.
class HostileTransfersTest : public QObject
{
    Q_OBJECT

private:
    // Signs the catalog envelope served at /v1/catalog and supplies the issuer, key ID and public
    // key that tesselctl and ModelFixture are given to check it.
    Signer m_signer;
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString folder(const QString &name) const
    {
        const QString path = m_folder->filePath(name);
        // The folder is created on demand; mkpath also succeeds when it already exists, so asking
        // twice returns the same path.
        QDir().mkpath(path);
        return path;
    }

    // A catalog of apps whose feeds are /ID.xml on the test server, their archives signed
    // with archiveKey.
    void publishCatalog(const QStringList &productIDs, const QString &archiveKey = QString())
    {
        QList<QJsonObject> apps;
        for (const QString &id : productIDs) {
            QJsonObject entry = app(id);
            // Each app's feed address is /ID.xml on this server, so the test must answer that path
            // itself.
            entry.insert(QStringLiteral("appcastURL"), m_server->url(QStringLiteral("/%1.xml").arg(id)).toString());
            entry.insert(QStringLiteral("sparklePublicKey"), archiveKey);
            apps.append(entry);
        }
        // Answers /v1/catalog with one envelope signed by m_signer over all the given apps.
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
    }

    // Starts tesselctl against the test server, its temporary folder under this test's.
    void startTesselctl(QProcess &process, const QStringList &arguments)
    {
        const QString ca = m_folder->filePath(QStringLiteral("ca.pem"));
        // The test server's authority certificate is written under the temporary folder and its
        // path is handed to the child in TESSEL_EXTRA_CA_CERTIFICATES.
        writeTestFile(ca, TestServer::authority().certificate);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSEL_EXTRA_CA_CERTIFICATES"), ca);
        // Home, the XDG data, cache and data-dirs locations, the applications folder and TMPDIR
        // all point into folders under m_folder; the memory test looks for the child's open
        // archive under the cache folder set here.
        environment.insert(QStringLiteral("HOME"), folder(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), folder(QStringLiteral("share")));
        environment.insert(QStringLiteral("TESSEL_SYSTEM_APPLICATIONS"), folder(QStringLiteral("Applications")));
        environment.insert(QStringLiteral("TMPDIR"), folder(QStringLiteral("tmp")));
        process.setProcessEnvironment(environment);
        const ServiceConfiguration configuration = m_signer.configuration(m_server->url());
        // TESSEL_BIN_DIR comes from the build; the service address and signing configuration
        // follow the caller's own arguments.
        process.start(QStringLiteral(TESSEL_BIN_DIR "/tesselctl"),
                      arguments + QStringList{QStringLiteral("--service"), m_server->url().toString(),
                                              QStringLiteral("--issuer"), configuration.issuer,
                                              QStringLiteral("--key-id"), configuration.keyID,
                                              QStringLiteral("--public-key"), configuration.publicKey});
        QVERIFY(process.waitForStarted());
    }

private Q_SLOTS:
    void init()
    {
        // Made fresh before every test, so responses, hit counts and files from one test never
        // reach the next.
        m_server = std::make_unique<TestServer>();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void archiveDownloadsStopAtTheirLimits_data()
    {
        QTest::addColumn<HttpResponse>("answer");
        QTest::addColumn<std::optional<qint64>>("declaredLength");
        QTest::addColumn<ArchiveLimits>("limits");
        QTest::addColumn<QString>("failure"); // the reason's start; empty when the archive is taken

        // The general limits are at most 2 MiB and at least one byte per 10 s, a rate that every
        // row except the drip meets.
        const ArchiveLimits small{.maximumBytes = 2 * 1024 * 1024, .minimumRate = {1, 10s}};
        const std::optional<qint64> kibibytes100 = 100 * 1024;
        QTest::newRow("endless, no length: the hard cap")
            << TestServer::endlessChunks(64 * 1024, 0ms) << std::optional<qint64>() << small
            << "the body is larger than 2097152 bytes";
        // forLength adds 64 KiB of slack to a declared length: 102400 + 65536 = 167936 bytes, the
        // figure each 100 KiB row fails at.
        QTest::newRow("endless, with a length: length and 64 KiB")
            << TestServer::endlessChunks(64 * 1024, 0ms) << kibibytes100 << small
            << "the body is larger than 167936 bytes";
        QTest::newRow("longer than its length") << HttpResponse::ok(QByteArray(1024 * 1024, 'a'), "application/zip")
                                                << kibibytes100 << small << "the body is larger than 167936 bytes";
        // A declared 3 MiB is not trusted past the cap, so the limit stays at 2097152 bytes.
        QTest::newRow("a length larger than the cap is capped")
            << HttpResponse::ok(QByteArray(3 * 1024 * 1024, 'a'), "application/zip")
            << std::optional<qint64>(3 * 1024 * 1024) << small << "the body is larger than 2097152 bytes";
        // 102400 + 1000 = 103400 bytes is over the declared length but inside the 167936-byte
        // limit, so the archive is taken.
        QTest::newRow("within the slack") << HttpResponse::ok(QByteArray(100 * 1024 + 1000, 'a'), "application/zip")
                                          << kibibytes100 << small << QString();
        // One byte every 50 ms brings about 8 bytes per 400 ms window, far under the 1024 bytes
        // this row's rate demands.
        QTest::newRow("a drip") << TestServer::endlessChunks(1, 50ms) << std::optional<qint64>()
                                << ArchiveLimits{.maximumBytes = small.maximumBytes, .minimumRate = {1024, 400ms}}
                                << "fewer than 1024 bytes arrived in 400 ms";
    }

    void archiveDownloadsStopAtTheirLimits()
    {
        QFETCH(HttpResponse, answer);
        QFETCH(std::optional<qint64>, declaredLength);
        QFETCH(ArchiveLimits, limits);
        QFETCH(QString, failure);
        m_server->respond("/a.zip", answer);
        QNetworkAccessManager session;
        const QString into = folder(QStringLiteral("download"));
        // The limits come from the row's declared length through forLength, the same way the rows'
        // expected figures were worked out.
        const auto result = resultWithin(ArchiveDownload::download(&session, m_server->url(QStringLiteral("/a.zip")),
                                                                   into, limits.forLength(declaredLength), {}),
                                         10s);
        // An empty optional means ten seconds passed without the download ending either way.
        QVERIFY2(result, "the download did not end");
        if (failure.isEmpty()) {
            QVERIFY(result->hasValue());
            // A taken archive is a file at the returned path holding the whole body.
            QCOMPARE(QFileInfo(result->value().path).size(), answer.body.size());
            return;
        }
        QVERIFY(!result->hasValue());
        QCOMPARE(InstallFailure::name(result->error().kind), InstallFailure::name(Kind::Download));
        QVERIFY2(result->error().detail.contains(failure), qPrintable(result->error().detail));
        // A stopped download leaves the target folder empty, hidden partial files included.
        QCOMPARE(QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A real store process on an endless archive: the file grows and the memory does not.
    void tesselctlMemoryStaysBoundedOnAnEndlessArchive()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("AddressSanitizer's own memory is no measure of the store's");
#endif
        publishCatalog({QStringLiteral("a")});
        m_server->respond("/a.xml", HttpResponse::ok(feed(m_server->url(QStringLiteral("/a.zip"))), "text/xml"));
        m_server->respond("/a.zip", TestServer::endlessChunks(64 * 1024, 0ms));
        QProcess tesselctl;
        startTesselctl(tesselctl, {QStringLiteral("install"), QStringLiteral("a")});
        // 512 MiB written against a 128 MiB memory ceiling means the file must grow to four times
        // the most memory the process may ever have held.
        constexpr qint64 target = 512 * 1024 * 1024;
        // The archive's bytes are kept in the cache, to be continued if the download is cut.
        const QString kept = m_folder->filePath(QStringLiteral("cache"));
        const bool grew = waitUntil(
            [&] {
                return largestOpenFileUnder(tesselctl.processId(), kept) >= target ||
                       tesselctl.state() == QProcess::NotRunning;
            },
            60s);
        // Both are read before the kill, since the process's /proc entries go with it.
        const qint64 written = largestOpenFileUnder(tesselctl.processId(), kept);
        const qint64 peak = peakResidentBytes(tesselctl.processId());
        tesselctl.kill();
        tesselctl.waitForFinished();
        qInfo() << "written" << written << "bytes with a peak resident memory of" << peak << "bytes";
        // grew alone would also be true after an early exit, so the written size is checked too.
        QVERIFY2(grew && written >= target, qPrintable(QString::number(written)));
        QVERIFY2(peak > 0 && peak < 128 * 1024 * 1024, qPrintable(QString::number(peak)));
    }

    void documentFetchesStopAtTheirLimits_data()
    {
        QTest::addColumn<HttpResponse>("answer");
        QTest::addColumn<TransferLimits>("limits");

        // The drip stays far under 1 MiB, so only the 500 ms deadline can stop it; minimumRate is
        // off in both rows.
        QTest::newRow("a drip past the deadline")
            << TestServer::endlessChunks(1, 50ms)
            << TransferLimits{.maximumBytes = 1024 * 1024, .deadline = 500ms, .minimumRate = std::nullopt};
        // With a 60 s deadline, only the 1 MiB size can end this row inside the test's 10 s.
        QTest::newRow("an endless body past the size")
            << TestServer::endlessChunks(64 * 1024, 0ms)
            << TransferLimits{.maximumBytes = 1024 * 1024, .deadline = 60s, .minimumRate = std::nullopt};
    }

    void documentFetchesStopAtTheirLimits()
    {
        QFETCH(HttpResponse, answer);
        QFETCH(TransferLimits, limits);
        m_server->respond("/feed.xml", answer);
        QNetworkAccessManager session;
        const auto fetched =
            resultWithin(HTTPFetch::get(&session, m_server->url(QStringLiteral("/feed.xml")), limits), 10s);
        // The outer optional says the fetch ended; the absent inner value says it ended without a
        // document.
        QVERIFY2(fetched, "the fetch did not end");
        QVERIFY(!fetched->has_value());
    }

    void aDrippingCatalogOrFeedEndsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("dripping");
        QTest::addColumn<StoreModel::LoadState>("loadState");
        // A dripping feed still lets the load finish Ready, while a dripping catalog with no
        // cached copy makes it fail; neither yields releases.
        QTest::newRow("the feed") << QByteArray("/a.xml") << StoreModel::LoadState::Ready;
        QTest::newRow("the catalog, nothing cached") << QByteArray("/v1/catalog") << StoreModel::LoadState::Failed;
    }

    // The model's catalog and feeds take the environment's limits.
    void aDrippingCatalogOrFeedEndsTheLoad()
    {
        QFETCH(QByteArray, dripping);
        QFETCH(StoreModel::LoadState, loadState);
        publishCatalog({QStringLiteral("a")});
        m_server->respond("/a.xml", HttpResponse::ok(feed(m_server->url(QStringLiteral("/a.zip"))), "text/xml"));
        m_server->respond(dripping, TestServer::endlessChunks(1, 50ms));
        ModelFixture fixture(m_signer, m_server->url());
        // 500 ms keeps the drip's end well inside the 10 s the test waits for the load.
        fixture.environment.documentLimits.deadline = 500ms;
        const auto model = fixture.makeModel();
        QVERIFY2(resultWithin(ending(model->load()), 10s), "the load did not end");
        QCOMPARE(model->loadState(), loadState);
        // In both rows no release of a arrives: either its feed never completes or no catalog
        // lists it.
        QVERIFY(model->releases().isEmpty());
    }

    // An install of one app needs its own feed only: another's drip holds nothing up.
    void installProceedsWhileAnotherFeedDrips()
    {
        ReleaseFactory releases(m_folder->filePath(QStringLiteral("releases")));
        // The catalog carries the factory's public key and a's feed carries the factory's
        // signature of the archive, so a's archive can pass the check.
        publishCatalog({QStringLiteral("a"), QStringLiteral("b")}, releases.archivePublicKey());
        const QByteArray archive =
            ReleaseFactory::zip(releases.app(QStringLiteral("a"), QStringLiteral("com.orvel.a"), QStringLiteral("2")));
        m_server->respond(
            "/a.xml",
            HttpResponse::ok(feed(m_server->url(QStringLiteral("/a.zip")), releases.signature(archive)), "text/xml"));
        m_server->respond("/a.zip", HttpResponse::ok(archive, "application/zip"));
        // b's feed never finishes during the test.
        m_server->respond("/b.xml", TestServer::endlessChunks(1, 50ms));
        ModelFixture fixture(m_signer, m_server->url());
        // The verifier is built from the factory's anchors, so the app bundle inside the archive
        // verifies.
        fixture.environment.verifier = std::make_shared<BundleSignatureVerifier>(releases.anchors());
        const auto model = fixture.makeModel();
        QCoro::Task<> checking = model->load(); // b's feed drips through the whole test
        // Ready arrives while b still drips, so readiness does not wait on every feed.
        QTRY_COMPARE(model->loadState(), StoreModel::LoadState::Ready);
        const CatalogApp a = model->apps().first();
        QVERIFY2(resultWithin(ending(model->install(a)), 20s), "the install waited");
        // On failure the message shows the detail of a's job failure, or an empty detail when the
        // job has none.
        QVERIFY2(model->jobs().isEmpty(),
                 qPrintable(model->jobs().value(QStringLiteral("a")).failure.value_or(InstallFailure()).detail));
        QCOMPARE(model->installed().value(QStringLiteral("a")).build, QStringLiteral("2"));
        QVERIFY(!model->lastChecked().isValid()); // the check is still waiting for b
    }

    // tesselctl install goes ahead while another app's feed drips.
    void tesselctlInstallDoesNotWaitForOtherFeeds()
    {
        publishCatalog({QStringLiteral("a"), QStringLiteral("b")});
        m_server->respond("/a.xml", HttpResponse::ok(feed(m_server->url(QStringLiteral("/a.zip"))), "text/xml"));
        // a's archive answers 404, so the install ends quickly with an error that names the
        // status.
        m_server->respond("/a.zip", HttpResponse::notFound());
        m_server->respond("/b.xml", TestServer::endlessChunks(1, 50ms));
        QProcess tesselctl;
        startTesselctl(tesselctl, {QStringLiteral("install"), QStringLiteral("a")});
        // The server answers from this thread: wait with the event loop running.
        const bool ended = waitUntil([&tesselctl] { return tesselctl.state() == QProcess::NotRunning; }, 15s);
        // Killed so that no child is left running when the wait ran out.
        if (!ended)
            tesselctl.kill();
        QVERIFY2(ended, "tesselctl install waited for another app's feed");
        // Exit code 1 with 404 in standard error shows tesselctl reached a's archive, past the
        // catalog and a's feed, while b's feed was still dripping.
        QCOMPARE(tesselctl.exitCode(), 1);
        QVERIFY(QString::fromUtf8(tesselctl.readAllStandardError()).contains(QStringLiteral("404")));
    }
};

QTEST_GUILESS_MAIN(HostileTransfersTest)
#include "tst_hostiletransfers.moc"
