/*
 * Drives the store's install path end to end against a local HTTP test server. Each test publishes
 * signed releases through AppShelf and loads a StoreModel over a ModelFixture whose code-signature
 * verifier trusts the ReleaseFactory's anchors. It then runs an install, update, revert or
 * scheduled check, and inspects the Applications folders, the model's jobs and installed copies,
 * and the requests the server received. Before every test, init rebuilds the server, scratch
 * folder, factory, shelf and fixture; only the Signer lives across tests. Some tests call
 * Installer, ArchiveDownload, ArchiveSignature or PartialDownload directly, to check a failure's
 * kind and detail or a rule in isolation. Two helper types bound file sizes and hook the moment an
 * app is registered, so a test can act at a precise step.
 */
#include "codesign/bundlesignatureverifier.h"
#include "codesign/catalogrequirement.h"
#include "harness/appshelf.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/releasefactory.h"
#include "harness/testserver.h"
#include "install/archivedownload.h"
#include "install/archivesignature.h"
#include "install/downloadturns.h"
#include "install/installer.h"
#include "install/keptcopy.h"
#include "install/partialdownload.h"
#include "model/activityhistory.h"
#include "model/appupdateschedule.h"
#include "presentation/appstate.h"
#include "presentation/installwords.h"
#include "support/waitforresult.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace CatalogFixtures;
using Kind = InstallFailure::Kind;

namespace {

// The sentences InstallWords::failure must give for each failure kind;
// failuresLeaveEverythingAsItWas compares them word for word, so a change of wording must be made
// here too.
const QString downloadFailed = QStringLiteral("The download did not finish. Check your connection and try again.");
const QString securityFailed =
    QStringLiteral("This download did not pass the security check, so it was not installed.");
const QString cannotOpen = QStringLiteral("The download could not be opened.");
const QString cannotReplace =
    QStringLiteral("The app could not be replaced. Quit it and try again, or update it from the app itself.");

// A limit on the size of the files this process writes, for as long as it lives; writes past
// it fail (with SIGXFSZ ignored) instead of ending the process.
class FileSizeLimit
{
public:
    // Reads the current limit first so the destructor can put it back. Only the soft limit is
    // lowered and the hard limit is kept, which any process may do. SIGXFSZ is ignored before the
    // limit takes effect, so a write crossing it fails with an error (EFBIG) instead of killing
    // the test run.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Soft limit set to the requested size, hard limit left as it was.
        const rlimit limit{bytes, m_previous.rlim_max};
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the old SIGXFSZ handler, so the default action never comes back
    // while the lowered limit still holds.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    // The limit in force before construction, put back on destruction.
    rlimit m_previous{};
    // The handler std::signal returned, so the destructor can restore whatever was installed
    // before.
    void (*m_signal)(int) = SIG_DFL;
};

// Gives an empty array when the file cannot be opened, so comparing a vanished executable with
// saved bytes fails the comparison instead of erroring out.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists the installer's work folders under the temporary folder by their "tessel-store-" prefix,
// hidden ones included; tests expect this empty after success, failure and cancellation alike.
QStringList workFolders(const QString &temporary)
{
    return QDir(temporary).entryList({QStringLiteral("tessel-store-*")}, QDir::AllEntries | QDir::Hidden);
}

// A registry under which something happens on the machine as an app is registered.
class RegistryWithArrival : public AppRegistry
{
public:
    // Lookups pass straight to the wrapped registry; only registration first runs the arrival
    // callback. Tests replace the fixture's registry with this wrapper before loading the model,
    // so they can change the machine or cancel exactly when an install reaches registration.
    RegistryWithArrival(std::shared_ptr<AppRegistry> registry, std::function<void()> arrival)
        : m_registry(std::move(registry)), m_arrival(std::move(arrival))
    {}

    QHash<QString, QStringList> applicationsOf(const QSet<QString> &bundleIDs) const override
    {
        return m_registry->applicationsOf(bundleIDs);
    }
    bool registerApplication(const QString &bundlePath) override
    {
        // The callback runs before the real registration, so whatever it puts on disk is already
        // there when the wrapped registry registers the bundle.
        m_arrival();
        return m_registry->registerApplication(bundlePath);
    }

private:
    // Shared ownership keeps the wrapped registry alive after the fixture's registry pointer is
    // swapped for this wrapper.
    std::shared_ptr<AppRegistry> m_registry;
    std::function<void()> m_arrival;
};

} // namespace

// Lets a QTest data column hold an optional phase, which QFETCH needs; an empty optional means
// cancelling during the exchange.
Q_DECLARE_METATYPE(std::optional<InstallProgress::Phase>)

// How a scenario changes what the maker publishes; it may change the machine too, given the
// path of the copy already installed.
using Setup = std::function<void(Publication &publication, const QString &copy)>;
// Setup values travel through a data column too, so they need a metatype as well.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(InstallFailure::Kind)

class InstallationTest : public QObject
{
    Q_OBJECT

private:
    // The one member not rebuilt by init; all fixtures and the shelf sign with it.
    Signer m_signer;
    // Recreated in init for every test and every data row, so each test starts with no routes,
    // hits or received requests.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ModelFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ReleaseFactory> m_releases;
    std::unique_ptr<AppShelf> m_shelf;

    // Read through the fixture on each call, so a test that changes
    // environment.locations.temporary is seen by every later call and by installers built
    // afterwards.
    const Locations &locations() const { return m_fixture->environment.locations; }

    Publication zipped(const QString &id, const QString &build) { return m_shelf->zipped(id, build); }
    void publish(const QList<Publication> &publications) { m_shelf->publish(publications); }
    // Places a copy of the app at the given build in the folder, optionally with its own
    // executable bytes such as /bin/sleep or a script, and returns the bundle's path; tests
    // compare that path with the model's installed url.
    QString preinstall(const QString &id, const QString &build, const QString &folder,
                       const std::optional<QByteArray> &executable = {})
    {
        return m_shelf->preinstall(id, build, folder, executable);
    }
    // Builds a fresh model over the fixture's environment. Calling it again stands for a store
    // started anew, since history and kept partial downloads stay on disk between calls.
    std::unique_ptr<StoreModel> loadedModel() { return AppShelf::loadedModel(*m_fixture); }
    static CatalogApp appNamed(const StoreModel &model, const QString &id) { return AppShelf::appNamed(model, id); }

    // The installer the model uses, over the fixture's machine as it is now.
    Installer installer() const
    {
        // Built fresh on each call from the same environment the model uses, so a direct install
        // sees the locations, registry, session and verifier a Setup has just changed.
        const StoreEnvironment &environment = m_fixture->environment;
        return Installer(environment.locations, environment.registry.get(), environment.session, environment.verifier);
    }

    // What of the store's own making lies in the Applications folders.
    QStringList storeEntries() const
    {
        // Collects every hidden or system entry starting with ".tessel-" in each Applications
        // folder; these are the installer's staging folders and half-made bundles, which must not
        // outlive an install.
        QStringList entries;
        for (const QString &folder : locations().applicationsFolders()) {
            for (const QString &entry :
                 QDir(folder).entryList({QStringLiteral(".tessel-*")}, QDir::AllEntries | QDir::Hidden | QDir::System))
                entries.append(folder + u'/' + entry);
        }
        return entries;
    }

private Q_SLOTS:
    // Order matters: the scratch folder comes before the ReleaseFactory that writes under it, and
    // the server before the shelf and fixture that take it or its URL. The verifier is swapped for
    // one trusting the factory's anchors, so bundles it signs pass the code-signature check. A
    // real ProcessTable lets the tests that start processes have them found. The temporary folder
    // is created last, so the installer has a place for its work folders.
    void init()
    {
        m_server = std::make_unique<TestServer>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_releases = std::make_unique<ReleaseFactory>(m_folder->path());
        m_shelf = std::make_unique<AppShelf>(m_signer, *m_server, *m_releases);
        m_fixture = std::make_unique<ModelFixture>(m_signer, m_server->url());
        m_fixture->environment.verifier = std::make_shared<BundleSignatureVerifier>(m_releases->anchors());
        m_fixture->environment.runningApplications = std::make_shared<ProcessTable>();
        QDir().mkpath(locations().temporary);
    }

    // A first install goes to the system folder, the first one tried. Execute modes and symbolic
    // links survive unpacking, the app is registered and opened once, and no work folder is left
    // behind.
    void firstInstallLandsInTheFirstFolderAndLaunches()
    {
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QSignalSpy jobs(model.get(), &StoreModel::jobsChanged);
        const CatalogApp lumen = appNamed(*model, QStringLiteral("lumen"));
        // waitFor spins the event loop until the install task ends; a successful install leaves no
        // job behind.
        QCoro::waitFor(model->install(lumen));
        QVERIFY(model->jobs().isEmpty());
        const InstalledApp copy = model->installed().value(QStringLiteral("lumen"));
        QCOMPARE(copy.url, locations().systemApplications + QStringLiteral("/lumen.app"));
        QCOMPARE(copy.build, QStringLiteral("320"));
        QVERIFY(QFileInfo(copy.url + QStringLiteral("/Contents/MacOS/app")).isExecutable());
        QVERIFY(QFileInfo(copy.url + QStringLiteral("/Contents/Resources/readme.txt")).isSymLink());
        // The launch happens asynchronously, so this polls for up to 5 s. launches() gathers one
        // line per start, each naming the build that started.
        QTRY_COMPARE_WITH_TIMEOUT(m_releases->launches(), QByteArray("320\n"), 5000);
        QCOMPARE(workFolders(locations().temporary), QStringList());
        QVERIFY(!m_fixture->environment.registry->applications(QStringLiteral("com.orvel.lumen")).isEmpty());
        // At least two signals: one when the job appears and one when it leaves.
        QVERIFY(jobs.count() >= 2);
    }

    // An update replaces the copy in the folder it already occupies, here the user's folder, and
    // does not create a second copy in the system folder.
    void updateReplacesTheCopyWhereItIsWithoutLaunching()
    {
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications());
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCOMPARE(model->updates().size(), 1);
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QVERIFY(model->jobs().isEmpty());
        QCOMPARE(model->installed().value(QStringLiteral("lumen")),
                 (InstalledApp{copy, QStringLiteral("320"), QStringLiteral("320")}));
        QVERIFY(!QFileInfo::exists(locations().systemApplications + QStringLiteral("/lumen.app")));
        // Waits long enough for a launch to show up before asserting none did: an update of a
        // closed app must not open it.
        QTest::qWait(300);
        QCOMPARE(m_releases->launches(), QByteArray());
        QVERIFY(model->updates().isEmpty());
    }

    // Beside another app in one archive, the catalog's is the one installed, whatever the order.
    void theCatalogsAppIsTakenFromAnArchiveOfSeveral()
    {
        // "aaa" is zipped ahead of lumen and carries a different bundle id, so taking the
        // archive's first app would install the wrong one.
        const QString other =
            m_releases->app(QStringLiteral("aaa"), QStringLiteral("com.orvel.quire"), QStringLiteral("320"));
        const QString lumen =
            m_releases->app(QStringLiteral("lumen"), QStringLiteral("com.orvel.lumen"), QStringLiteral("320"));
        Publication publication = zipped(QStringLiteral("lumen"), QStringLiteral("320"));
        // The archive is replaced after zipped() signed the original, so it is signed again;
        // without that the install would stop at the archive signature.
        publication.archive =
            ReleaseFactory::zip(ReleaseFactory::zipEntries(other) + ReleaseFactory::zipEntries(lumen));
        publication.signature = m_releases->signature(publication.archive);
        publish({publication});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QVERIFY(model->jobs().isEmpty());
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).url,
                 locations().systemApplications + QStringLiteral("/lumen.app"));
        QVERIFY(!QFileInfo::exists(locations().systemApplications + QStringLiteral("/aaa.app")));
    }

    // The copy's executable is /bin/sleep, so it keeps running for 600 s under the bundle's path.
    void updateOfARunningAppQuitsItAndRelaunches()
    {
        QFile sleepBinary(QStringLiteral("/bin/sleep"));
        QVERIFY(sleepBinary.open(QIODevice::ReadOnly));
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications,
                                        sleepBinary.readAll());
        QProcess running;
        running.start(copy + QStringLiteral("/Contents/MacOS/app"), {QStringLiteral("600")});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY(!ProcessTable().find(QStringLiteral("com.orvel.lumen")).isEmpty());
        QCOMPARE(ProcessTable().findIn(copy), QList<qint64>{running.processId()});
        // findIn resolves the path, so a path with ".." that names the same bundle finds the same
        // process.
        QCOMPARE(ProcessTable().findIn(copy + QStringLiteral("/../lumen.app")), QList<qint64>{running.processId()});
        // A bundle of the same name in another folder matches nothing: processes are matched by
        // location, not by name.
        QCOMPARE(ProcessTable().findIn(locations().userApplications() + QStringLiteral("/lumen.app")), QList<qint64>());

        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QVERIFY(model->jobs().isEmpty());
        // Checked right after the install returns, with no polling: the installer has already
        // waited for the old copy to quit.
        QCOMPARE(running.state(), QProcess::NotRunning);
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
        QTRY_COMPARE_WITH_TIMEOUT(m_releases->launches(), QByteArray("320\n"), 5000);
    }

    // A copy that ignores the polite quit holds the install up for the bound only; the
    // install goes on and the copy is left to the user. Without a known release nothing is
    // asked to quit at all: a copy that would quit keeps running.
    void runningCopyIsAskedToQuitOnlyForAKnownRelease_data()
    {
        QTest::addColumn<bool>("published");
        // When published, the copy ignores SIGTERM; when not, it would quit on it.
        QTest::newRow("copy ignores the quit") << true;
        // With the feed answering 404 there is no known release, and the copy, which would quit on
        // SIGTERM, must still be running afterwards.
        QTest::newRow("no known release") << false;
    }
    // The copy runs through sh so the ignored SIGTERM carries over into it; the shell's $0 is the
    // argument after the script, the bundle's executable.
    void runningCopyIsAskedToQuitOnlyForAKnownRelease()
    {
        QFETCH(bool, published);
        QFile sleepBinary(QStringLiteral("/bin/sleep"));
        QVERIFY(sleepBinary.open(QIODevice::ReadOnly));
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications,
                                        sleepBinary.readAll());
        // An ignored signal stays ignored across exec, so the app itself ignores SIGTERM.
        QProcess running;
        const QString trap = published ? QStringLiteral("trap '' TERM; ") : QString();
        running.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), trap + QStringLiteral("exec \"$0\" 600"),
                                                  copy + QStringLiteral("/Contents/MacOS/app")});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY(!ProcessTable().find(QStringLiteral("com.orvel.lumen")).isEmpty());
        // Kills the copy at the end even when a check returns early, so no 600-second process
        // outlives the test.
        auto stop = qScopeGuard([&running] {
            running.kill();
            running.waitForFinished();
        });

        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        if (!published)
            m_server->respond("/feeds/lumen.xml", HttpResponse::notFound());
        const auto model = loadedModel();
        // Times the whole install, to prove it waited for the copy before going on.
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QCOMPARE(running.state(), QProcess::Running);
        if (published) {
            // Installed, and nothing opened beside the copy that runs on; the row says so.
            QCOMPARE(model->jobs().value(QStringLiteral("lumen")).state, Job::State::OpensAtNextStart);
            // At least 4.5 s must pass: the install held up for its bound on the copy that ignored
            // the quit, then went on without it.
            QVERIFY2(timer.elapsed() >= 4500, "the install did not wait for the copy to quit");
            QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
            // Gives a launch time to appear before asserting none did; the new build is not opened
            // beside the running old one.
            QTest::qWait(300);
            QCOMPARE(m_releases->launches(), QByteArray());
            QCOMPARE(AppState::of(*model, appNamed(*model, QStringLiteral("lumen"))).detail,
                     QStringLiteral("Version 320 opens the next time you start LUMEN."));
        } else {
            // Without a release nothing is installed, so the job fails and the installed build
            // stays 310.
            QCOMPARE(model->jobs().value(QStringLiteral("lumen")).state, Job::State::Failed);
            QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("310"));
        }
    }

    // An app whose executable is a script runs as its interpreter: it is found all the same,
    // asked to quit, and opened again once updated.
    void aScriptAppIsFoundAskedToQuitAndReopened()
    {
        // The executable is a shell script, so the running process is /bin/sh; find must still map
        // it to the bundle id and return exactly the started process.
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications,
                                        QByteArray("#!/bin/sh\nsleep 600\n"));
        QProcess running;
        running.start(copy + QStringLiteral("/Contents/MacOS/app"));
        QVERIFY(running.waitForStarted());
        QTRY_COMPARE(ProcessTable().find(QStringLiteral("com.orvel.lumen")), QList<qint64>{running.processId()});

        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        // Polled rather than checked once, since the script's process may take a moment to end
        // after being asked to quit.
        QTRY_COMPARE(running.state(), QProcess::NotRunning);
        QVERIFY(model->jobs().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_releases->launches(), QByteArray("320\n"), 5000);
    }

    // A disk image must keep the executable's mode and the readme's symbolic link; the link's
    // target is resolved inside the installed bundle, so it names notes.txt there.
    void diskImagesKeepModesAndLinks()
    {
        const QString bundle =
            m_releases->app(QStringLiteral("quire"), QStringLiteral("com.orvel.quire"), QStringLiteral("7"));
        const QByteArray image = m_releases->diskImage(bundle);
        // Published as a disk image named Quire.dmg, with a signature over the image bytes.
        publish({{QStringLiteral("quire"), QStringLiteral("7"), QStringLiteral("Quire.dmg"), image,
                  m_releases->signature(image)}});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("quire"))));
        QVERIFY(!model->jobs().contains(QStringLiteral("quire")));
        const QString installed = model->installed().value(QStringLiteral("quire")).url;
        QVERIFY(QFileInfo(installed + QStringLiteral("/Contents/MacOS/app")).isExecutable());
        QCOMPARE(QFileInfo(installed + QStringLiteral("/Contents/Resources/readme.txt")).symLinkTarget(),
                 installed + QStringLiteral("/Contents/Resources/notes.txt"));
        QCOMPARE(workFolders(locations().temporary), QStringList());
    }

    // Every failure has its kind and reason, shows the kind's sentence, and leaves the
    // installed copy as it was and no work folder.
    void failuresLeaveEverythingAsItWas_data()
    {
        // Each row gives the change to make, the failure kind expected and the sentence shown for
        // that kind.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("sentence");
        using Entry = ReleaseFactory::ZipEntry;
        // Minimal contents for hand-made file entries; the file only has to exist.
        const QByteArray app = "#!/bin/sh\n";
        // Hand-made archives, signed as the maker would.
        auto signedArchive = [this](Publication &publication, const QByteArray &archive) {
            publication.archive = archive;
            publication.signature = m_releases->signature(archive);
        };

        // A 404 must fail the download and not be taken as an archive, even though the answer has
        // a body.
        QTest::newRow("404 with a body") << Setup([](Publication &publication, const QString &) {
            publication.answer = HttpResponse::notFound();
        }) << Kind::Download << downloadFailed;
        QTest::newRow("body cut short") << Setup([](Publication &publication, const QString &) {
            HttpResponse cut = HttpResponse::ok(publication.archive, "application/zip");
            // The server stops after half the bytes, so fewer bytes arrive than were announced.
            cut.bodyBytesSent = publication.archive.size() / 2;
            publication.answer = cut;
        }) << Kind::Download << downloadFailed;
        QTest::newRow("206 covering part") << Setup([](Publication &publication, const QString &) {
            // An unrequested 206 covering only bytes 0 to 99 of the whole must not pass for the
            // complete archive.
            HttpResponse part = HttpResponse::ok(publication.archive.left(100), "application/zip");
            part.status = 206;
            part.headers.append({"Content-Range", "bytes 0-99/" + QByteArray::number(publication.archive.size())});
            publication.answer = part;
        }) << Kind::Download << downloadFailed;
        // Bytes that are not an HTTP answer at all; the download must fail cleanly.
        QTest::newRow("not HTTP at all") << Setup([](Publication &publication, const QString &) {
            HttpResponse raw;
            raw.raw = QByteArray("SSH-2.0-OpenSSH_9.2\r\nProtocol mismatch.\r\n");
            publication.answer = raw;
        }) << Kind::Download << downloadFailed;
        QTest::newRow("bad archive signature") << Setup([this](Publication &publication, const QString &) {
            // A valid signature, but over the archive with one byte added, so it does not match
            // the bytes served.
            publication.signature = m_releases->signature(publication.archive + 'x');
        }) << Kind::BadArchiveSignature << securityFailed;
        // No signature while a public key is configured counts as a bad signature, not as an
        // unsigned release.
        QTest::newRow("no archive signature with a key")
            << Setup([](Publication &publication, const QString &) { publication.signature.reset(); })
            << Kind::BadArchiveSignature << securityFailed;
        // A properly signed bundle named lumen but carrying quire's bundle id, so the archive
        // holds no app the catalog asked for.
        QTest::newRow("archive of another app")
            << Setup([this, signedArchive](Publication &publication, const QString &) {
                   signedArchive(publication, ReleaseFactory::zip(m_releases->app(QStringLiteral("lumen"),
                                                                                  QStringLiteral("com.orvel.quire"),
                                                                                  QStringLiteral("320"))));
               })
            << Kind::WrongApp << securityFailed;
        // Genuinely signed, but not the release the feed announced: build 300 for 320.
        QTest::newRow("archive of an older build than announced")
            << Setup([this, signedArchive](Publication &publication, const QString &) {
                   signedArchive(publication, ReleaseFactory::zip(m_releases->app(QStringLiteral("lumen"),
                                                                                  QStringLiteral("com.orvel.lumen"),
                                                                                  QStringLiteral("300"))));
               })
            << Kind::WrongApp << securityFailed;
        // The feed itself announces 300, and the archive matches it, but 300 is older than the
        // installed 310, so it is refused as the wrong app.
        QTest::newRow("release older than the installed copy")
            << Setup([this, signedArchive](Publication &publication, const QString &) {
                   publication.build = QStringLiteral("300");
                   signedArchive(publication, ReleaseFactory::zip(m_releases->app(QStringLiteral("lumen"),
                                                                                  QStringLiteral("com.orvel.lumen"),
                                                                                  QStringLiteral("300"))));
               })
            << Kind::WrongApp << securityFailed;
        // Which copy would win depends on the order a file system lists them in.
        QTest::newRow("two copies of the app") << Setup([this, signedArchive](Publication &publication,
                                                                              const QString &) {
            // Two bundles with lumen's id in one archive are refused rather than choosing one.
            const auto copyOf = [this](const QString &name) {
                return ReleaseFactory::zipEntries(
                    m_releases->app(name, QStringLiteral("com.orvel.lumen"), QStringLiteral("320")));
            };
            signedArchive(publication,
                          ReleaseFactory::zip(copyOf(QStringLiteral("lumen")) + copyOf(QStringLiteral("Lumen Copy"))));
        }) << Kind::WrongApp << securityFailed;
        // As a file system that keeps no modes gives it: the signature holds, but nothing would run.
        QTest::newRow("executable without its mode") << Setup([this, signedArchive](Publication &publication,
                                                                                    const QString &) {
            // Masking file modes with 0666 clears every execute bit on files while folders keep
            // theirs.
            QList<Entry> entries = ReleaseFactory::zipEntries(
                m_releases->app(QStringLiteral("lumen"), QStringLiteral("com.orvel.lumen"), QStringLiteral("320")));
            for (Entry &entry : entries) {
                if (entry.type == Entry::Type::File)
                    entry.mode &= 0666;
            }
            signedArchive(publication, ReleaseFactory::zip(entries));
        }) << Kind::Extract << cannotOpen;
        // A resource is changed after the bundle was code-signed, but the archive is signed
        // afterwards, so only the code signature fails.
        QTest::newRow("bad code signature") << Setup([this, signedArchive](Publication &publication, const QString &) {
            const QString bundle =
                m_releases->app(QStringLiteral("lumen"), QStringLiteral("com.orvel.lumen"), QStringLiteral("320"));
            writeTestFile(bundle + QStringLiteral("/Contents/Resources/notes.txt"), "changed after signing");
            signedArchive(publication, ReleaseFactory::zip(bundle));
        }) << Kind::BadCodeSignature << securityFailed;
        // Only the file name changes; the bytes are still a signed zip, so the name alone leads to
        // the Extract failure.
        QTest::newRow("unknown archive type") << Setup([](Publication &publication, const QString &) {
            publication.file = QStringLiteral("lumen.tar.gz");
        }) << Kind::Extract << cannotOpen;
        // The bundle sits under "Lumen 3.2/" instead of at the archive's top level, and is not
        // found there.
        QTest::newRow("app in a sub-folder") << Setup([this, signedArchive](Publication &publication, const QString &) {
            signedArchive(publication,
                          ReleaseFactory::zip(m_releases->app(QStringLiteral("lumen"),
                                                              QStringLiteral("com.orvel.lumen"), QStringLiteral("320")),
                                              QStringLiteral("Lumen 3.2/")));
        }) << Kind::NoAppInArchive << cannotOpen;
        // The entry climbs out of the destination with "..". The final checks of the test confirm
        // no "evil" file appeared beside the scratch folder or in /tmp.
        QTest::newRow("entry with ..") << Setup([signedArchive, app](Publication &publication, const QString &) {
            signedArchive(publication, ReleaseFactory::zip({{QStringLiteral("lumen.app/Contents/../../../evil"),
                                                             Entry::Type::File, app}}));
        }) << Kind::Extract << cannotOpen;
        // An absolute entry path must not be written outside the destination.
        QTest::newRow("absolute entry") << Setup([signedArchive, app](Publication &publication, const QString &) {
            signedArchive(publication, ReleaseFactory::zip({{QStringLiteral("/tmp/evil"), Entry::Type::File, app}}));
        }) << Kind::Extract << cannotOpen;
        QTest::newRow("link out of the destination")
            << Setup([signedArchive](Publication &publication, const QString &) {
                   // Contents is a link climbing four levels to /etc, so anything written through
                   // it would land outside.
                   signedArchive(publication, ReleaseFactory::zip({{QStringLiteral("lumen.app/"), Entry::Type::Folder},
                                                                   {QStringLiteral("lumen.app/Contents"),
                                                                    Entry::Type::Link, "../../../../etc"}}));
               })
            << Kind::Extract << cannotOpen;
        // Each link looks harmless as text; "up" makes the second one leave.
        QTest::newRow("link chain out of the destination") << Setup([signedArchive](Publication &publication,
                                                                                    const QString &) {
            // esc sits in lumen.app/Contents/Resources. Read as text,
            // "up/Resources/../../../../etc/passwd" collapses to ../../etc/passwd, which stays in
            // lumen.app. But up resolves to lumen.app/Contents, so up/Resources is Resources
            // again, and four ".." then climb Contents, lumen.app, the destination and one level
            // beyond.
            signedArchive(
                publication,
                ReleaseFactory::zip({{QStringLiteral("lumen.app/Contents/Resources/"), Entry::Type::Folder},
                                     {QStringLiteral("lumen.app/Contents/Resources/up"), Entry::Type::Link, ".."},
                                     {QStringLiteral("lumen.app/Contents/Resources/esc"), Entry::Type::Link,
                                      "up/Resources/../../../../etc/passwd"}}));
        }) << Kind::Extract << cannotOpen;
        QTest::newRow("disk image without an app") << Setup([this, signedArchive](Publication &publication,
                                                                                  const QString &) {
            // A disk image built from a folder holding only a readme; the file is renamed with
            // .dmg so it is opened as an image.
            QDir().mkpath(m_folder->filePath(QStringLiteral("nothing/Empty")));
            writeTestFile(m_folder->filePath(QStringLiteral("nothing/Empty/readme.txt")), "no app here");
            signedArchive(publication, m_releases->diskImage(m_folder->filePath(QStringLiteral("nothing/Empty"))));
            publication.file = QStringLiteral("lumen.dmg");
        }) << Kind::NoAppInArchive << cannotOpen;
        // The work folder inside the installed copy: the kernel refuses to swap a folder with
        // one inside it, root or not, so the replacement itself fails.
        QTest::newRow("replacement refused") << Setup([this](Publication &, const QString &copy) {
            // Runs after the copy was preinstalled, so the path exists. Because locations() reads
            // through the fixture, both the direct installer and the model use this work folder.
            m_fixture->environment.locations.temporary = copy + QStringLiteral("/Contents/Resources/work");
            QDir().mkpath(locations().temporary);
        }) << Kind::CannotReplace << cannotReplace;
    }

    // Each row is run twice: once through a direct Installer, to check the failure's kind, detail
    // and sentence, and once through the model, to check the job and that the old copy, its bytes
    // and the folders are untouched.
    void failuresLeaveEverythingAsItWas()
    {
        QFETCH(Setup, setup);
        QFETCH(Kind, kind);
        QFETCH(QString, sentence);
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications);
        // The executable's bytes before the attempt, compared at the end to prove nothing replaced
        // them.
        const QByteArray executable = readFile(copy + QStringLiteral("/Contents/MacOS/app"));
        Publication publication = zipped(QStringLiteral("lumen"), QStringLiteral("320"));
        // The setup runs before publishing, so its changes to the publication reach the server.
        setup(publication, copy);
        publish({publication});
        const auto model = loadedModel();
        const CatalogApp lumen = appNamed(*model, QStringLiteral("lumen"));

        const Expected<QString, InstallFailure> direct =
            waitForResult(installer().install(lumen, model->releases().value(QStringLiteral("lumen")), {}));
        QVERIFY(!direct);
        // Kinds are compared by name so that a mismatch is reported with readable names.
        QCOMPARE(InstallFailure::name(direct.error().kind), InstallFailure::name(kind));
        QVERIFY(!direct.error().detail.isEmpty());
        QCOMPARE(InstallWords::failure(direct.error().kind), sentence);

        QCoro::waitFor(model->install(lumen));
        const Job job = model->jobs().value(QStringLiteral("lumen"));
        QCOMPARE(job.state, Job::State::Failed);
        QCOMPARE(job.failure->kind, kind);
        QVERIFY(!job.failure->detail.isEmpty());
        // The copy keeps its path and both version fields still read 310.
        QCOMPARE(model->installed().value(QStringLiteral("lumen")),
                 (InstalledApp{copy, QStringLiteral("310"), QStringLiteral("310")}));
        QCOMPARE(readFile(copy + QStringLiteral("/Contents/MacOS/app")), executable);
        QCOMPARE(workFolders(locations().temporary), QStringList());
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("evil"))) &&
                !QFile::exists(QStringLiteral("/tmp/evil")));
    }

    // With the work folder on another file system, the bundle is copied across: fresh or
    // replacing, nothing of the copying stays beside the installed apps.
    void installsAcrossFileSystems()
    {
        // /dev/shm is usually a separate in-memory file system on Linux; st_dev tells whether it
        // really differs from the scratch folder's, and the test is skipped when there is no
        // second file system.
        QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/tst_installation-XXXXXX"));
        struct stat work;
        struct stat applications;
        if (!otherFileSystem.isValid() || ::stat(QFile::encodeName(otherFileSystem.path()).constData(), &work) != 0 ||
            ::stat(QFile::encodeName(m_folder->path()).constData(), &applications) != 0 ||
            work.st_dev == applications.st_dev)
            QSKIP("no second file system for the work folder");
        // Set before preinstalling and loading, so both installs do their work on the other file
        // system.
        m_fixture->environment.locations.temporary = otherFileSystem.path();
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications());
        // lumen replaces an existing copy in the user folder, and quire is a fresh install into
        // the system folder; both must cross file systems.
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320")),
                 zipped(QStringLiteral("quire"), QStringLiteral("20"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("quire"))));
        QVERIFY(model->jobs().isEmpty());
        QCOMPARE(model->installed().value(QStringLiteral("lumen")),
                 (InstalledApp{copy, QStringLiteral("320"), QStringLiteral("320")}));
        QCOMPARE(model->installed().value(QStringLiteral("quire")).url,
                 locations().systemApplications + QStringLiteral("/quire.app"));
        QVERIFY(QFileInfo(copy + QStringLiteral("/Contents/MacOS/app")).isExecutable());
        QCOMPARE(storeEntries(), QStringList());
    }

    // What an install killed while copying across file systems left: a staging folder, or a
    // bundle under the names the store once used. None is the installed app, and the next
    // install into the folder removes them.
    void whatADeadInstallLeftIsNeitherTakenNorKept()
    {
        // A staging folder holding a copy of the installed app stands for a copy killed midway.
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications);
        const QString applications = locations().systemApplications;
        QDir().mkpath(applications + QStringLiteral("/.tessel-staging-0AEC5C3E"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), copy,
                                                 applications + QStringLiteral("/.tessel-staging-0AEC5C3E/lumen.app")});
        // A build 330 bundle under a hidden ".tessel-" name: newer than the installed 310, so if
        // it were scanned as installed the model would report 330 and no update; the checks below
        // rule that out.
        const QString halfMade =
            preinstall(QStringLiteral("lumen"), QStringLiteral("330"), m_folder->filePath(QStringLiteral("made")));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), halfMade,
                                                 applications + QStringLiteral("/.tessel-6E5A4D8B-9E55-4B7A.app")});
        // Both leftovers are in place before the store starts.
        QCOMPARE(storeEntries().size(), 2);
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCOMPARE(model->installed().value(QStringLiteral("lumen")),
                 (InstalledApp{copy, QStringLiteral("310"), QStringLiteral("310")}));
        QCOMPARE(model->updates().size(), 1);
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QVERIFY(model->jobs().isEmpty());
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
        // The next install into the system folder removed both leftovers.
        QCOMPARE(storeEntries(), QStringList());
    }

    void destinationThatCannotBeWritten()
    {
        // Files where both Applications folders should be: no write can succeed, root or not.
        QDir().rmdir(locations().systemApplications);
        // rmdir only removes empty folders, which these fixture folders are, so files can then
        // take their place.
        QDir().rmdir(locations().userApplications());
        writeTestFile(locations().systemApplications, "not a folder");
        writeTestFile(locations().userApplications(), "not a folder");
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        // Both folders fail; the detail names the system folder, the first one tried.
        QCOMPARE(model->jobs().value(QStringLiteral("lumen")).failure->kind, Kind::CannotReplace);
        QVERIFY(model->jobs().value(QStringLiteral("lumen")).failure->detail.contains(locations().systemApplications));
        QCOMPARE(workFolders(locations().temporary), QStringList());
    }

    // The user folder is removed outright, so the installer must create it before putting the app
    // there.
    void unwritableFirstFolderAndMissingHomeFolder()
    {
        // A file where the first folder should be, and no home Applications folder yet: the
        // home one is made and takes the app.
        QDir().rmdir(locations().systemApplications);
        writeTestFile(locations().systemApplications, "not a folder");
        QVERIFY(QDir(locations().userApplications()).removeRecursively());
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QVERIFY(model->jobs().isEmpty());
        const QString landed = locations().userApplications() + QStringLiteral("/lumen.app");
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).url, landed);
        QVERIFY(QFileInfo(landed + QStringLiteral("/Contents/MacOS/app")).isExecutable());
        // The file in the system folder's place is left exactly as it was.
        QCOMPARE(readFile(locations().systemApplications), QByteArray("not a folder"));
    }

    // A lumen.app the store did not install already occupies the system folder; it is left alone
    // and the app goes to the user folder instead.
    void occupiedFirstFolderSendsTheAppToTheSecond()
    {
        writeTestFile(locations().systemApplications + QStringLiteral("/lumen.app/unrelated"), "someone else's");
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).url,
                 locations().userApplications() + QStringLiteral("/lumen.app"));
        QVERIFY(QFile::exists(locations().systemApplications + QStringLiteral("/lumen.app/unrelated")));
    }

    // Three updates, with b's archive answering 404: the other two still complete, and only b's
    // failed job remains.
    void updateAllCompletesWhatItCan()
    {
        preinstall(QStringLiteral("a"), QStringLiteral("1"), locations().systemApplications);
        preinstall(QStringLiteral("b"), QStringLiteral("1"), locations().systemApplications);
        preinstall(QStringLiteral("c"), QStringLiteral("1"), locations().systemApplications);
        Publication broken = zipped(QStringLiteral("b"), QStringLiteral("2"));
        broken.answer = HttpResponse::notFound();
        publish({zipped(QStringLiteral("a"), QStringLiteral("2")), broken,
                 zipped(QStringLiteral("c"), QStringLiteral("2"))});
        const auto model = loadedModel();
        QCOMPARE(model->updates().size(), 3);
        QCoro::waitFor(model->updateAll());
        // Successful jobs leave the job map, so only b is left.
        QCOMPARE(model->jobs().keys(), QStringList{QStringLiteral("b")});
        QCOMPARE(model->jobs().value(QStringLiteral("b")).failure->kind, Kind::Download);
        // The failure's detail carries the HTTP status.
        QVERIFY(model->jobs().value(QStringLiteral("b")).failure->detail.contains(QStringLiteral("404")));
        // Only b's update is still pending.
        QCOMPARE(model->updates().size(), 1);
    }

    // Update All downloads a few archives from one server at a time and the rest in order as
    // turns free; downloads the server stalls end by their own limits and give their turns up.
    void downloadsFromOneHostTakeTurns()
    {
        // Apps 1 and 2 stall, holding their turns until their own limits end them; every answer
        // also waits 300 ms so turns are visibly held.
        QList<Publication> publications;
        for (int i = 1; i <= 5; ++i) {
            const QString id = QStringLiteral("app%1").arg(i);
            preinstall(id, QStringLiteral("1"), locations().userApplications());
            Publication publication = zipped(id, QStringLiteral("2"));
            publication.answer = HttpResponse::ok(publication.archive, "application/zip");
            publication.answer->stall = i <= 2;
            publication.answer->delayMilliseconds = 300;
            publications.append(publication);
        }
        publish(publications);
        const auto model = loadedModel();
        // Counts the archives requested at least once, whatever their outcome.
        const auto requested = [this, &publications] {
            return std::count_if(publications.cbegin(), publications.cend(), [this](const Publication &publication) {
                return m_server->hits(("/archives/" + publication.file).toUtf8()) > 0;
            });
        };
        QCoro::Task<> updating = model->updateAll();
        // As many requests start as there are turns per server.
        QTRY_COMPARE(requested(), DownloadTurns::perServer);
        QTest::qWait(150);
        // 150 ms later still no more have started, because no turn has been freed yet.
        QCOMPARE(requested(), DownloadTurns::perServer);
        QCoro::waitFor(std::move(updating));
        // Once the stalled downloads end, every archive is requested in turn.
        QCOMPARE(requested(), 5);
        QCOMPARE(model->jobs().keys(), (QStringList{QStringLiteral("app1"), QStringLiteral("app2")}));
        QCOMPARE(model->updates().size(), 2);
        // The stalled downloads gave their turns back, leaving none running.
        QCOMPARE(DownloadTurns::of(m_server->url()).running(), 0);
    }

    // A second install of an app already in progress returns at once without downloading again,
    // and an app whose feed is missing fails with no release until its error is cleared.
    void jobRules()
    {
        Publication slow = zipped(QStringLiteral("lumen"), QStringLiteral("320"));
        HttpResponse delayed = HttpResponse::ok(slow.archive, "application/zip");
        delayed.delayMilliseconds = 300;
        slow.answer = delayed;
        publish({slow});
        const auto model = loadedModel();
        const CatalogApp lumen = appNamed(*model, QStringLiteral("lumen"));
        QCoro::Task<> first = model->install(lumen);
        // The job is recorded as Working before the task first suspends, so it is visible right
        // after the call.
        QCOMPARE(model->jobs().value(QStringLiteral("lumen")).state, Job::State::Working);
        QCoro::waitFor(model->install(lumen)); // returns at once
        QCoro::waitFor(std::move(first));
        // One download only, despite two install calls.
        QCOMPARE(m_server->hits("/archives/lumen-320.zip"), 1);

        // A copy of lumen's entry pointing at a feed the server does not serve.
        CatalogApp unknown = lumen;
        unknown.productID = QStringLiteral("nofeed");
        unknown.appcastAddress = m_server->url(QStringLiteral("/nofeed.xml")).toString();
        QCoro::waitFor(model->install(unknown));
        QCOMPARE(model->jobs().value(QStringLiteral("nofeed")).failure->kind, Kind::NoRelease);
        // Clearing the error drops the failed job entirely.
        model->clearError(unknown);
        QVERIFY(!model->jobs().contains(QStringLiteral("nofeed")));
    }

    // Cancelled at a step before the exchange, an update leaves the copy byte for byte, no
    // failure and no work folder; asked once the new copy is being put in place, it finishes.
    void cancelledUpdatesLeaveTheCopyAsItWas_data()
    {
        using Phase = InstallProgress::Phase;
        QTest::addColumn<std::optional<Phase>>("cancelAt"); // none: during the exchange
        QTest::addColumn<QString>("build");
        QTest::newRow("downloading") << std::optional(Phase::Downloading) << "310";
        QTest::newRow("verifying") << std::optional(Phase::Verifying) << "310";
        QTest::newRow("unpacking") << std::optional(Phase::Installing) << "310";
        // With no phase, cancelling happens during the exchange, and the install still finishes at
        // 320.
        QTest::newRow("exchanging") << std::optional<Phase>() << "320";
    }

    // Cancels either when the job reports the chosen phase, or, for the exchange row, at
    // registration, which comes after the exchange.
    void cancelledUpdatesLeaveTheCopyAsItWas()
    {
        QFETCH(std::optional<InstallProgress::Phase>, cancelAt);
        QFETCH(QString, build);
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications);
        const QByteArray executable = readFile(copy + QStringLiteral("/Contents/MacOS/app"));
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        // Filled in after the model exists; the registry wrapper must be installed before the
        // model is loaded, so the callback reaches the model through this pointer.
        QPointer<StoreModel> cancelling;
        // Registering comes after the exchange, on the installer's thread.
        m_fixture->environment.registry =
            std::make_shared<RegistryWithArrival>(m_fixture->environment.registry, [&cancelling, cancelAt] {
                // Only for the exchange row. The callback runs on the installer's thread, so the
                // cancel is posted to the model's thread, where it arrives after the exchange has
                // been done.
                if (!cancelAt)
                    QMetaObject::invokeMethod(cancelling,
                                              [&cancelling] { cancelling->cancel(QStringLiteral("lumen")); });
            });
        // Loaded after the registry swap, so the model's installer goes through the wrapper.
        const auto model = loadedModel();
        cancelling = model.get();
        // For the exchange row cancelAt is empty, and an empty optional never equals a phase, so
        // this handler never cancels there.
        connect(model.get(), &StoreModel::jobChanged, model.get(), [&model, cancelAt](const QString &id) {
            const Job job = model->jobs().value(id);
            if (job.state == Job::State::Working && cancelAt == job.progress.phase)
                model->cancel(id);
        });
        QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        // A cancelled update leaves no job, and so no failure.
        QVERIFY(!model->jobs().contains(QStringLiteral("lumen")));
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, build);
        // Bytes are only compared for cancellations before the exchange; the exchange row installs
        // the new build.
        if (cancelAt)
            QCOMPARE(readFile(copy + QStringLiteral("/Contents/MacOS/app")), executable);
        QCOMPARE(workFolders(locations().temporary), QStringList());
        QCOMPARE(storeEntries(), QStringList());
    }

    // The registry wrapper puts build 319 in the system folder when the update of the user
    // folder's copy is registered. The model then reports the older copy as preferred, counts it
    // as installed and opens nothing.
    void olderCopyStillPreferredIsReported()
    {
        // As the update lands in the user's folder, an older copy arrives where the machine
        // looks first (another installer, say).
        preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications());
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        m_fixture->environment.registry =
            std::make_shared<RegistryWithArrival>(m_fixture->environment.registry, [this] {
                preinstall(QStringLiteral("lumen"), QStringLiteral("319"), locations().systemApplications);
            });
        const auto model = loadedModel();
        const CatalogApp lumen = appNamed(*model, QStringLiteral("lumen"));
        QCoro::waitFor(model->install(lumen));
        QCOMPARE(model->jobs().value(QStringLiteral("lumen")).failure->kind, Kind::OlderCopyPreferred);
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("319"));
        QCOMPARE(m_releases->launches(), QByteArray());
    }

    // The copy is removed after the model has scanned. Opening it rescans, finds nothing installed
    // and launches nothing.
    void openingAVanishedCopyRescans()
    {
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().systemApplications);
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        QVERIFY(QDir(copy).removeRecursively());
        model->open(appNamed(*model, QStringLiteral("lumen")));
        QVERIFY(model->installed().isEmpty());
        QCOMPARE(m_releases->launches(), QByteArray());
    }

    // A 3 MiB download reports progress in the Downloading phase from an empty first report to a
    // complete last one. The saved name is the URL's decoded last segment.
    void downloadProgressAndNames()
    {
        const QByteArray archive(3 * 1024 * 1024, 'z');
        m_server->respond("/big%20file.zip", HttpResponse::ok(archive, "application/zip"));
        QList<InstallProgress> reported;
        QNetworkAccessManager *session = m_fixture->session();
        const QString folder = m_folder->filePath(QStringLiteral("download"));
        QDir().mkpath(folder);
        const auto result = waitForResult(
            ArchiveDownload::download(session, m_server->url(QStringLiteral("/big%20file.zip")), folder,
                                      ArchiveLimits::standard().forLength(std::nullopt),
                                      [&reported](const InstallProgress &progress) { reported.append(progress); }));
        QVERIFY(result);
        QCOMPARE(result->path, folder + QStringLiteral("/big file.zip"));
        QCOMPARE(QFileInfo(result->path).size(), archive.size());
        // The first report equals a default InstallProgress, before any byte has arrived.
        QCOMPARE(reported.first(), InstallProgress{});
        QCOMPARE(reported.last().bytesDone, archive.size());
        QCOMPARE(reported.last().fraction(), 1.0);
        for (const InstallProgress &progress : std::as_const(reported))
            QCOMPARE(progress.phase, InstallProgress::Phase::Downloading);
        // A URL with no path falls back to "archive".
        QCOMPARE(ArchiveDownload::fileName(QUrl(QStringLiteral("https://a.example"))), QStringLiteral("archive"));
        // Encoded slashes decode inside one segment; only the final name, evil.zip, is kept, so
        // the file cannot land outside the folder.
        QCOMPARE(ArchiveDownload::fileName(QUrl(QStringLiteral("https://a.example/x/..%2F..%2Fevil.zip"))),
                 QStringLiteral("evil.zip"));
        // A path ending in ".." yields no usable name and falls back to "archive".
        QCOMPARE(ArchiveDownload::fileName(QUrl(QStringLiteral("https://a.example/x/.."))), QStringLiteral("archive"));
        // The download left only its own file, with nothing hidden beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big file.zip")});
    }

    // A scheduled check reads nothing on a metered connection and tells of each update once;
    // with automatic updates it updates a closed app and leaves a running one for later.
    void scheduledChecksTellOnceAndUpdateClosedApps()
    {
        // lumen's executable is /bin/sleep so it can be run later to stand for an open app.
        QFile sleepBinary(QStringLiteral("/bin/sleep"));
        QVERIFY(sleepBinary.open(QIODevice::ReadOnly));
        const QString lumen = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications(),
                                         sleepBinary.readAll());
        preinstall(QStringLiteral("quire"), QStringLiteral("10"), locations().userApplications());
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320")),
                 zipped(QStringLiteral("quire"), QStringLiteral("20"))});
        const auto model = loadedModel();
        // Captured by reference, so changing it changes what the schedule sees on its next check.
        bool metered = true;
        AppUpdateSchedule schedule(model.get(), m_fixture->environment.defaults, [&metered] { return metered; });
        QSignalSpy found(&schedule, &AppUpdateSchedule::updatesFound);
        QSignalSpy updated(&schedule, &AppUpdateSchedule::appsUpdated);
        // Loading the model already read the feed, so later counts are compared with this
        // baseline.
        const int feedReads = m_server->hits("/feeds/lumen.xml");
        QCoro::waitFor(schedule.check());
        // A metered check read no feed at all.
        QCOMPARE(m_server->hits("/feeds/lumen.xml"), feedReads);
        metered = false;
        QCoro::waitFor(schedule.check());
        QCoro::waitFor(schedule.check());
        // Two unmetered checks announce the same updates once, with both apps in one announcement.
        QCOMPARE(found.count(), 1);
        QCOMPARE(found[0][0].value<QList<CatalogApp>>().size(), 2);

        QProcess running;
        running.start(lumen + QStringLiteral("/Contents/MacOS/app"), {QStringLiteral("600")});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY(!ProcessTable().find(QStringLiteral("com.orvel.lumen")).isEmpty());
        // With automatic updates on, only quire, which is closed, is updated; the running lumen
        // stays at 310.
        schedule.setAutomaticUpdates(true);
        QCoro::waitFor(schedule.check());
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated[0][0].value<QList<CatalogApp>>().first().productID, QStringLiteral("quire"));
        QCOMPARE(model->installed().value(QStringLiteral("quire")).build, QStringLiteral("20"));
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("310"));
        running.kill();
        running.waitForFinished();
        // Once lumen has quit, the next check updates it, and still nothing new is announced.
        QCoro::waitFor(schedule.check());
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
        QCOMPARE(found.count(), 1);
    }

    // An update undone: the replaced bytes return, still signed, and the newer version is
    // skipped; a later update keeps only the copy it replaced; a kept copy changed since is
    // refused and nothing moves.
    void revertUndoesTheLastUpdate()
    {
        // Reverting restores the replaced bytes, which still pass the catalog's code requirement,
        // and skips the newer version. Only the last replaced copy is kept, and a kept copy
        // altered on disk is refused.
        const QString copy = preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications());
        const QString executable = copy + QStringLiteral("/Contents/MacOS/app");
        const auto bytesOf = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytesOf(executable);
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        const auto model = loadedModel();
        const CatalogApp lumen = appNamed(*model, QStringLiteral("lumen"));
        QCoro::waitFor(model->install(lumen));
        // The update kept the copy it replaced, build 310.
        QCOMPARE(model->keptCopies().value(QStringLiteral("lumen")).build, QStringLiteral("310"));
        QCoro::waitFor(model->revert(lumen));
        QCOMPARE(model->installed().value(QStringLiteral("lumen")),
                 (InstalledApp{copy, QStringLiteral("310"), QStringLiteral("310")}));
        QCOMPARE(bytesOf(executable), before);
        QVERIFY(CatalogRequirement::check(copy, lumen, *m_fixture->environment.verifier));
        // The version reverted from is skipped, so it is not offered again.
        QVERIFY(model->isSkipped(QStringLiteral("lumen")));
        QVERIFY(model->keptCopies().isEmpty());
        // History lists the newest entry first.
        QCOMPARE(model->history().first().kind, Activity::Kind::Revert);

        model->unskip(QStringLiteral("lumen"));
        // After unskipping, 320 is installed again, keeping 310; installing 330 then keeps 320 and
        // drops 310.
        QCoro::waitFor(model->install(lumen));
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("330"))});
        QCoro::waitFor(model->checkForUpdates());
        QCoro::waitFor(model->install(lumen));
        const KeptCopy kept = model->keptCopies().value(QStringLiteral("lumen"));
        QCOMPARE(kept.build, QStringLiteral("320"));
        // The kept-copy folder holds exactly one bundle, the one named in the kept record.
        QCOMPARE(
            QDir(KeptCopy::folder(locations(), QStringLiteral("lumen"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(kept.bundle).fileName()});

        QFile changed(kept.bundle + QStringLiteral("/Contents/MacOS/app"));
        // Appending one byte breaks the kept copy's code signature.
        QVERIFY(changed.open(QIODevice::Append) && changed.write("x") == 1);
        changed.close();
        // The revert is refused with a bad code signature, and nothing moves: 330 stays installed
        // and 320 stays kept.
        QCoro::waitFor(model->revert(lumen));
        QCOMPARE(model->jobs().value(QStringLiteral("lumen")).failure->kind, Kind::BadCodeSignature);
        QCOMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("330"));
        QCOMPARE(model->keptCopies().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
    }

    // Every update and failure is kept with its versions and notes; the history outlives the
    // store, and a damaged file is set aside.
    void historyKeepsWhatWasDone()
    {
        // Three separate models share one history on disk; each inner scope ends its model before
        // the next starts.
        preinstall(QStringLiteral("lumen"), QStringLiteral("310"), locations().userApplications());
        publish({zipped(QStringLiteral("lumen"), QStringLiteral("320"))});
        {
            const auto model = loadedModel();
            QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        }
        Publication forged = zipped(QStringLiteral("lumen"), QStringLiteral("330"));
        // A signature that cannot match the archive, so the second install fails its check.
        forged.signature = QStringLiteral("AA==");
        publish({forged});
        {
            const auto model = loadedModel();
            QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        }
        const auto model = loadedModel();
        const QList<Activity> history = model->history();
        // Two entries, newest first: the failed attempt from 320 to 330, then the update from 310
        // to 320.
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].failure->kind, Kind::BadArchiveSignature);
        QCOMPARE(std::pair(history[0].fromVersion, history[0].toVersion),
                 std::pair(QStringLiteral("320"), QStringLiteral("330")));
        QCOMPARE(history[1].kind, Activity::Kind::Update);
        QVERIFY(!history[1].failure);
        QCOMPARE(std::pair(history[1].fromVersion, history[1].toVersion),
                 std::pair(QStringLiteral("310"), QStringLiteral("320")));
        // An entry survives a JSON round trip unchanged.
        QCOMPARE(Activity::fromJson(history[0].toJson()), history[0]);

        const QString path = ActivityHistory::path(locations());
        QFile damaged(path);
        // Truncated JSON; reading it gives an empty history and moves the file aside with a
        // ".damaged" suffix.
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("[{\"id\":") > 0);
        damaged.close();
        QVERIFY(ActivityHistory(path).entries().isEmpty());
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".damaged")));
    }

    // requests is the number of archive requests over every store run. For example, "a range not
    // asked for" makes three: the cut download, the ranged one answered from byte 0 and refused,
    // then a whole copy.
    void interruptedDownloadsContinue_data()
    {
        QTest::addColumn<QString>("continuing"); // the answer to the request for the rest
        QTest::addColumn<QString>("damaged");    // "kept bytes" or "every copy"
        QTest::addColumn<int>("requests");
        QTest::newRow("the rest") << "206" << QString() << 2;
        QTest::newRow("ranges ignored or the file changed") << "200" << QString() << 2;
        QTest::newRow("a range not asked for") << "206 from 0" << QString() << 3;
        QTest::newRow("kept bytes that do not verify") << "206"
                                                       << "kept bytes" << 3;
        QTest::newRow("a busy server, then the rest") << "503, then 206" << QString() << 3;
        // The rest, then a whole copy once more, then a whole copy on the next try.
        QTest::newRow("an archive that never verifies") << "206"
                                                        << "every copy" << 4;
    }

    // Cut at 40 %, then installed by a store started anew: from the kept bytes when the server
    // gives their rest, else whole; the signature still covers every byte, and an archive that
    // never verifies fails as any other does.
    void interruptedDownloadsContinue()
    {
        // A first store run is cut at 40 %. Then up to two fresh stores install again, with the
        // server answering the request for the rest as the row says.
        QFETCH(QString, continuing);
        QFETCH(QString, damaged);
        QFETCH(int, requests);
        const Publication lumen = zipped(QStringLiteral("lumen"), QStringLiteral("320"));
        publish({lumen});
        QByteArray archive = lumen.archive;
        // Only the served bytes are damaged; the published signature covers the original archive,
        // so no copy can verify.
        if (damaged == QLatin1String("every copy"))
            archive.replace(0, 64, QByteArray(64, 'x'));
        // 40 % of the archive: for 1000 bytes, 400 are sent, and the next request asks
        // "bytes=400-".
        const qsizetype cut = archive.size() * 4 / 10;
        // Builds a Content-Range header to the end; for first 400 and 1000 bytes it gives "bytes
        // 400-999/1000".
        const auto rangeOf = [&archive](qsizetype first) {
            return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(archive.size() - 1) + '/' +
                   QByteArray::number(archive.size());
        };
        QList<HttpRequest> received;
        m_server->handle(("/archives/" + lumen.file).toUtf8(), [&](const HttpRequest &request) {
            received.append(request);
            HttpResponse response = HttpResponse::ok(archive, "application/zip");
            // An ETag lets the client make its range request conditional with If-Range, as the
            // final checks expect.
            response.headers.append({QByteArray("ETag"), QByteArray("\"v1\"")});
            // Header names are compared in lower case, as the checks after the install also
            // expect.
            const bool ranged = std::any_of(request.headers.cbegin(), request.headers.cend(),
                                            [](const auto &header) { return header.first == "range"; });
            // The first request is cut short; for the "kept bytes" row the part that is kept is
            // damaged too.
            if (received.size() == 1) {
                response.bodyBytesSent = cut;
                if (damaged == QLatin1String("kept bytes"))
                    response.body.replace(0, 64, QByteArray(64, 'x'));
            } else if (ranged && continuing.startsWith(QLatin1String("503")) && received.size() == 2) {
                // Only the second request of the 503 row is refused as busy; the next ranged
                // request gets the rest.
                response = HttpResponse::ok("busy", "text/plain");
                response.status = 503;
            } else if (ranged && continuing != QLatin1String("200")) {
                // For "206 from 0" the whole body is labelled as starting at byte 0, which the
                // client must not join to its kept bytes. Rows answering "200" skip this branch
                // and get the whole archive.
                const qsizetype first = continuing == QLatin1String("206 from 0") ? 0 : cut;
                response.status = 206;
                response.body = archive.mid(first);
                response.headers.append({QByteArray("Content-Range"), rangeOf(first)});
            }
            return response;
        });
        {
            // The first store fails on the cut download and is destroyed, so the next runs start
            // anew with only what is on disk.
            const auto model = loadedModel();
            QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
            QVERIFY(!model->installed().contains(QStringLiteral("lumen")));
        }
        // A store started anew; a busy server's answer keeps the bytes for one more try.
        std::unique_ptr<StoreModel> model;
        const auto installed = [&model] {
            return model && model->installed().value(QStringLiteral("lumen")).build == QLatin1String("320");
        };
        // A second start only matters for the 503 row and for an archive that never verifies.
        for (int run = 0; run < 2 && !installed(); ++run) {
            model = loadedModel();
            QCoro::waitFor(model->install(appNamed(*model, QStringLiteral("lumen"))));
        }
        // Installed unless every copy served was damaged, in which case the failure is a bad
        // archive signature like any other.
        QCOMPARE(installed(), damaged != QLatin1String("every copy"));
        if (!installed())
            QCOMPARE(model->jobs().value(QStringLiteral("lumen")).failure->kind, Kind::BadArchiveSignature);
        QCOMPARE(received.size(), requests);
        // The second request asked for the rest from the cut, conditional on the ETag from the
        // first answer.
        QVERIFY(received[1].headers.contains(std::pair(QByteArray("range"), "bytes=" + QByteArray::number(cut) + '-')));
        QVERIFY(received[1].headers.contains(std::pair(QByteArray("if-range"), QByteArray("\"v1\""))));
        // Kept partial bytes are gone whether the install succeeded or finally failed.
        QCOMPARE(QDir(PartialDownload::folder(locations())).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Kept bytes go when they are a week old or their release is no longer offered.
    void keptDownloadsArePruned()
    {
        // Each key gets a .part and a .validator file with a chosen modification time. "offered"
        // is a day old and still offered, so it stays. "stale" is offered but eight days old, and
        // "gone" is fresh but no longer offered, so both go.
        const QString folder = m_folder->filePath(QStringLiteral("kept"));
        QDir().mkpath(folder);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto keep = [&folder](const QString &key, const QDateTime &written) {
            for (const QString &suffix : {QStringLiteral(".part"), QStringLiteral(".validator")}) {
                QFile file(folder + u'/' + key + suffix);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush());
                QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
            }
        };
        keep(QStringLiteral("offered"), now.addDays(-1));
        keep(QStringLiteral("stale"), now.addDays(-8));
        keep(QStringLiteral("gone"), now);
        PartialDownload::prune(folder, QSet<QString>{QStringLiteral("offered"), QStringLiteral("stale")}, now);
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("offered.part"), QStringLiteral("offered.validator")}));
    }

    // A 3 MiB error page under a 1 MiB file size limit: any attempt to write it would fail, so the
    // failure must come from the 404 status alone, and nothing may appear in the folder.
    void errorPagesAreNeverWritten()
    {
        // Under a file size limit smaller than the page, writing it would fail on the file
        // system, root or not; a download that drops it fails for the status alone.
        HttpResponse page = HttpResponse::notFound();
        page.body = QByteArray(3 * 1024 * 1024, 'e');
        m_server->respond("/missing.zip", page);
        const QString folder = m_folder->filePath(QStringLiteral("download"));
        QDir().mkpath(folder);
        // The limit lasts until the end of the test, when the object is destroyed and the old
        // limit comes back.
        const FileSizeLimit limit(1024 * 1024);
        const auto result =
            waitForResult(ArchiveDownload::download(m_fixture->session(), m_server->url(QStringLiteral("/missing.zip")),
                                                    folder, ArchiveLimits::standard().forLength(std::nullopt), {}));
        QVERIFY(!result);
        QCOMPARE(InstallFailure::name(result.error().kind), InstallFailure::name(Kind::Download));
        QVERIFY(result.error().detail.contains(QStringLiteral("404")));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Bytes that are not an HTTP answer must fail as a download failure with a detail, leaving no
    // file.
    void answersThatAreNotHTTPFailTheDownload()
    {
        HttpResponse garbage;
        garbage.raw = QByteArray("\x16\x03\x01 not an HTTP answer\r\n\r\n");
        m_server->respond("/garbage.zip", garbage);
        const QString folder = m_folder->filePath(QStringLiteral("download"));
        QDir().mkpath(folder);
        const auto result =
            waitForResult(ArchiveDownload::download(m_fixture->session(), m_server->url(QStringLiteral("/garbage.zip")),
                                                    folder, ArchiveLimits::standard().forLength(std::nullopt), {}));
        QVERIFY(!result);
        QCOMPARE(InstallFailure::name(result.error().kind), InstallFailure::name(Kind::Download));
        QVERIFY(!result.error().detail.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // With no public key every signature passes, even garbage. With a key, a missing signature,
    // one truncated to 63 bytes, one with a byte added, one with a line break inside its base64, a
    // key truncated to 31 bytes and changed archive bytes are all refused.
    void archiveSignatureRules_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<std::optional<QString>>("signature");
        QTest::addColumn<QString>("publicKey");
        QTest::addColumn<bool>("accepted");
        const QString key = m_releases->archivePublicKey();
        const QString good = m_releases->signature("archive bytes");
        // The decoded signature bytes, so rows can cut or lengthen them and encode them again.
        const QByteArray raw = QByteArray::fromBase64(good.toLatin1());
        const QByteArray bytes = "archive bytes";
        QTest::newRow("signed") << bytes << std::optional(good) << key << true;
        QTest::newRow("no key, no signature") << bytes << std::optional<QString>() << QString() << true;
        QTest::newRow("no key, garbage signature")
            << bytes << std::optional(QStringLiteral("garbage")) << QString() << true;
        QTest::newRow("key without signature") << bytes << std::optional<QString>() << key << false;
        QTest::newRow("signature cut short")
            << bytes << std::optional(QString::fromLatin1(raw.left(63).toBase64())) << key << false;
        QTest::newRow("signature too long")
            << bytes << std::optional(QString::fromLatin1((raw + 'x').toBase64())) << key << false;
        QTest::newRow("signature with a line break")
            << bytes << std::optional(good.left(10) + u'\n' + good.mid(10)) << key << false;
        QTest::newRow("key cut short") << bytes << std::optional(good)
                                       << QString::fromLatin1(
                                              QByteArray::fromBase64(key.toLatin1()).left(31).toBase64())
                                       << false;
        QTest::newRow("archive changed") << QByteArray("archive bytez") << std::optional(good) << key << false;
    }

    // Writes the contents to a file and checks it directly; every refusal must be a bad archive
    // signature with a detail.
    void archiveSignatureRules()
    {
        QFETCH(QByteArray, contents);
        QFETCH(std::optional<QString>, signature);
        QFETCH(QString, publicKey);
        QFETCH(bool, accepted);
        const QString file = m_folder->filePath(QStringLiteral("archive.zip"));
        writeTestFile(file, contents);
        const Expected<Unit, InstallFailure> checked = ArchiveSignature::check(file, signature, publicKey);
        QCOMPARE(checked.hasValue(), accepted);
        if (!checked) {
            QCOMPARE(InstallFailure::name(checked.error().kind), InstallFailure::name(Kind::BadArchiveSignature));
            QVERIFY(!checked.error().detail.isEmpty());
        }
    }
};

// Runs the tests under a QCoreApplication without a GUI; its event loop drives the coroutine waits
// and the QTRY polling.
QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
