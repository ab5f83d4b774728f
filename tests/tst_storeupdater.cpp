/*
 * Drives a StoreUpdater against a StoreMachine harness that serves a feed, holds the installed
 * store and records launches. Each test checks the phases, the text of UpdateWindowState, the keys
 * kept in QSettings and the folders left on disk. init() rebuilds the shared machine, verifier,
 * settings, quit counter, launcher and replacement test before each test. updater() reads these
 * fields when it assembles the services, so a test that swaps the launcher or the replacement test
 * must do so before calling updater() or started(). The last test drives UpdateWindowState alone
 * with hand-made states, without any updater.
 */
#include "app/images/localonlynetwork.h"
#include "app/theme/appearancesetting.h"
#include "app/theme/storepalette.h"
#include "app/updater/appupdater.h"
#include "app/window/storecommands.h"
#include "codesign/bundlesignatureverifier.h"
#include "harness/bundlefactory.h"
#include "harness/storemachine.h"
#include "harness/windowdriver.h"
#include "harness/windowtestmain.h"
#include "platform/runningapplications.h"

#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <QtQml/qqmlextensionplugin.h>

#include <atomic>

Q_IMPORT_QML_PLUGIN(TesselStore_ThemePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_StylePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_UpdaterPlugin)

using Phase = StoreUpdateState::Phase;

namespace {

// The real verifier, counting how often the running copy's team is asked for.
class CountingVerifier : public BundleSignatureVerifier
{
public:
    using BundleSignatureVerifier::BundleSignatureVerifier;
    // Counts each call and then defers to the real verifier, so a test can see whether starting
    // again re-reads the running copy's team.
    CodeSignatureResult<QString> team(const QString &bundle) const override
    {
        ++teamReads;
        return BundleSignatureVerifier::team(bundle);
    }
    // Mutable because team() is const; atomic so that it can be incremented wherever team() runs
    // and read afterwards with load().
    mutable std::atomic<int> teamReads = 0;
};

// The log lines of one category, kept while the object lives.
class CapturedLog
{
public:
    // The comma expression first clears any lines left by an earlier capture, then installs the
    // capturing handler and keeps the previous one for the destructor.
    CapturedLog() { s_lines.clear(), m_previous = qInstallMessageHandler(&CapturedLog::capture); }
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    static const QStringList &lines() { return s_lines; }

private:
    // Appends every message whatever its type or category; the handler is a plain function
    // pointer, so it can reach only static storage.
    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines.append(message); }
    // Static and shared by all instances, so only one CapturedLog should be alive at a time.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A desktop that cannot start programs: every launch fails, as an exec that fails does.
class FailingLauncher : public ProcessTable
{
public:
    // Every launch gives back the same error text and starts nothing, which stands for a new copy
    // that never starts.
    Expected<Unit, QString> launch(const QString &) const override { return QStringLiteral("exec failed"); }
};

// An updater and the state of its window, as the store makes them.
struct Updater
{
    std::unique_ptr<StoreUpdater> updater;
    // Declared after the updater so that its default initializer sees the updater already made;
    // members are destroyed in reverse, so the window state goes first.
    std::unique_ptr<UpdateWindowState> window = std::make_unique<UpdateWindowState>(updater.get());
    StoreUpdater *operator->() const { return updater.get(); }
    StoreUpdateState::Phase phase() const { return updater->state().phase; }
};

} // namespace

class StoreUpdaterTest : public QObject
{
    Q_OBJECT

private:
    // Per-test state, rebuilt in init(); the updater built by updater() holds the session,
    // verifier, launcher and settings taken from here.
    std::unique_ptr<StoreMachine> m_machine;
    std::shared_ptr<CountingVerifier> m_verifier;
    std::shared_ptr<QSettings> m_settings;
    // Counts calls of the quit service, which stands where the store would quit after handing over
    // to the new copy.
    int m_quits = 0;
    std::shared_ptr<RunningApplications> m_launcher;
    // The new copy has taken the store's place once it has started, unless a test says otherwise.
    std::function<bool()> m_replaced;

    Updater updater(const QString &bundle)
    {
        // Quit only counts, time is the real UTC clock and the handover wait is 500 ms, so a copy
        // that never takes over is given up on quickly.
        StoreUpdater::Services services{
            .session = &m_machine->session,
            .verifier = m_verifier,
            .launcher = m_launcher,
            .systemVersion = {6, 1, 0},
            .temporary = m_machine->temporary(),
            .quit = [this] { ++m_quits; },
            .now = [] { return QDateTime::currentDateTimeUtc(); },
            .replaced = m_replaced,
            .handover = std::chrono::milliseconds(500),
        };
        // The updater's defaults live under "store" in the shared settings, so tests can seed and
        // read the keys it keeps.
        return {std::make_unique<StoreUpdater>(Bundle::at(bundle), UserDefaults({QStringLiteral("store")}, m_settings),
                                               std::move(services))};
    }

    // An updater over the running store, started.
    Updater started()
    {
        auto made = updater(m_machine->store.running());
        made->start();
        // qFatal ends the whole test run, not only this test, if the updater cannot check within
        // ten seconds.
        if (!QTest::qWaitFor([&] { return made->canCheck(); }, 10000))
            qFatal("the updater did not start");
        return made;
    }

    void publishNewer(const QString &notes = QString())
    {
        // Publishes version 1.1, build 110, newer than the running 1.0 build 100; empty notes
        // become nullopt, so the feed carries none.
        m_machine->store.publish(QStringLiteral("1.1"), QStringLiteral("110"),
                                 m_machine->store.release(QStringLiteral("1.1"), QStringLiteral("110")), std::nullopt,
                                 notes.isEmpty() ? std::nullopt : std::optional(notes));
    }

private Q_SLOTS:
    void init()
    {
        // Before each test: a fresh machine, a verifier over the releases' trust anchors, fresh
        // settings, zero quits and a launcher that really starts programs.
        failOnQmlWarnings();
        m_machine = std::make_unique<StoreMachine>();
        m_verifier = std::make_shared<CountingVerifier>(m_machine->releases.anchors());
        m_settings = m_machine->defaults();
        m_quits = 0;
        m_launcher = std::make_shared<ProcessTable>();
        // By default the new copy counts as having taken over once its executable has recorded
        // build 110 among the launches.
        m_replaced = [this] { return m_machine->releases.launches().contains("110"); };
    }

    void anOfferedUpdateIsInstalledAndTheNewCopyStarts()
    {
        publishNewer(QStringLiteral("<h2>What’s new</h2><ul><li>Faster checks</li></ul>"));
        const auto store = started();
        // A StoreCommands over the same updater, to check that its enabled state follows the
        // updater's.
        StoreCommands commands(nullptr, store.updater.get());
        QVERIFY(commands.canCheckForUpdates());
        QSignalSpy commandChanges(&commands, &StoreCommands::canCheckForUpdatesChanged);
        QSignalSpy relaunching(store.updater.get(), &StoreUpdater::relaunching);

        commands.checkForUpdates();
        // Every place that offers a check is disabled while it runs.
        QVERIFY(!store->canCheck());
        QVERIFY(!commands.canCheckForUpdates());
        // Starting the check emits exactly one change of the command's enabled state.
        QCOMPARE(commandChanges.count(), 1);
        QCOMPARE(store.phase(), Phase::Checking);
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
        QCOMPARE(store.window->message(),
                 QStringLiteral("Tessel Store 1.1 is now available — you have 1.0. Would you like to install it now?"));
        // The notes HTML is shown as plain text: the heading becomes a line and each list item
        // gets a bullet.
        QCOMPARE(store.window->releaseNotes(), QStringLiteral("What’s new\n• Faster checks"));
        QVERIFY(!store->canCheck());

        store->installUpdate();
        // While installing, the window cannot be closed and its choices are disabled.
        QVERIFY(!store.window->canClose());
        QVERIFY(!store.window->choicesEnabled());
        // Quit is called once the launched copy counts as replaced, which can take up to twenty
        // seconds here.
        QTRY_COMPARE_WITH_TIMEOUT(m_quits, 1, 20000);
        QCOMPARE(store.phase(), Phase::Relaunching);
        QCOMPARE(relaunching.count(), 1);
        QCOMPARE(Bundle::at(m_machine->store.running()).string(QStringLiteral("CFBundleVersion")),
                 QStringLiteral("110"));
        // Only the store bundle remains in Applications, and nothing is left in the temporary
        // folder.
        QCOMPARE(QDir(m_machine->applications()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Tessel Store.app")});
        QCOMPARE(QDir(m_machine->temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // The new copy itself runs: its executable writes its build.
        QTRY_COMPARE_WITH_TIMEOUT(m_machine->releases.launches(), QByteArray("110\n"), 5000);
    }

    // A new copy that does not take the store's place in time, or does not start at all: the
    // old copy goes back, whole, and this store goes on and says why.
    void aNewCopyThatDoesNotTakeOverGivesTheOldOneBack_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("starts, never takes over") << true;
        QTest::newRow("does not start") << false;
    }

    void aNewCopyThatDoesNotTakeOverGivesTheOldOneBack()
    {
        QFETCH(bool, starts);
        // Swapped before started(), because updater() reads the launcher when it builds the
        // services.
        if (!starts)
            m_launcher = std::make_shared<FailingLauncher>();
        // Never replaced, so each row waits out the 500 ms handover and then puts the old copy
        // back.
        m_replaced = [] { return false; };
        publishNewer();
        const auto store = started();
        QSignalSpy stayed(store.updater.get(), &StoreUpdater::stayed);
        store->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
        store->installUpdate();
        // NotStarted comes after the restore, within twenty seconds.
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::NotStarted, 20000);
        QCOMPARE(store.window->message(),
                 QStringLiteral("Tessel Store 1.1 did not start, so Tessel Store 1.0 was put back and keeps running."));
        QCOMPARE(stayed.count(), 1);
        QCOMPARE(m_quits, 0);
        QCOMPARE(Bundle::at(m_machine->store.running()).string(QStringLiteral("CFBundleVersion")),
                 QStringLiteral("100"));
        // The team is still readable, so the restored copy's signature checks as before.
        QVERIFY(m_verifier->team(m_machine->store.running()));
        QCOMPARE(QDir(m_machine->applications()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Tessel Store.app")});
        QCOMPARE(QDir(m_machine->temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // Dismissing the message makes checking possible again.
        store->dismiss();
        QVERIFY(store->canCheck());
    }

    void nothingNewerIsToldOnlyToTheUserWhoAsked()
    {
        // Publishes the same version and build that are running, so there is nothing newer.
        m_machine->store.publish(QStringLiteral("1.0"), QStringLiteral("100"), QByteArray("the same store"));
        const auto store = started();
        store->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::UpToDate, 10000);
        QCOMPARE(store.window->message(), QStringLiteral("Tessel Store 1.0 is the newest version."));
        QVERIFY(store->canCheck());
        store->dismiss();
        QVERIFY(!store.window->isVisible());

        // On the schedule (a day since the last check, as there was none) the same says nothing.
        m_settings->remove(QStringLiteral("SULastCheckTime"));
        m_settings->setValue(QStringLiteral("SUEnableAutomaticChecks"), QStringLiteral("true"));
        const auto scheduled = started();
        QVERIFY(scheduled->automaticallyChecks());
        QTRY_VERIFY_WITH_TIMEOUT(m_settings->contains(QStringLiteral("SULastCheckTime")), 10000);
        QTRY_VERIFY(scheduled->canCheck());
        QCOMPARE(scheduled.phase(), Phase::Idle);
    }

    void aSkippedVersionWaitsForTheUserToAsk()
    {
        publishNewer();
        {
            const auto store = started();
            store->checkForUpdates();
            QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
            // Skipping goes straight back to Idle; the second updater reads the kept choice from
            // the same settings.
            store->skipThisVersion();
            QCOMPARE(store.phase(), Phase::Idle);
            QVERIFY(store->canCheck());
        }
        m_settings->remove(QStringLiteral("SULastCheckTime"));
        m_settings->setValue(QStringLiteral("SUEnableAutomaticChecks"), QStringLiteral("true"));
        const auto store = started();
        // The scheduled check passes over the skipped build and stays Idle, while checking on
        // request still offers it below.
        QTRY_VERIFY_WITH_TIMEOUT(m_settings->contains(QStringLiteral("SULastCheckTime")), 10000);
        QTRY_VERIFY(store->canCheck());
        QCOMPARE(store.phase(), Phase::Idle);
        store->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
        // Later keeps it offered to the next check.
        store->remindLater();
        QVERIFY(store->canCheck());
        QCOMPARE(store.phase(), Phase::Idle);
    }

    void aRefusedUpdateSaysWhyAndKeepsTheRunningCopy()
    {
        QByteArray archive = m_machine->store.release(QStringLiteral("1.1"), QStringLiteral("110"));
        const QString signature = m_machine->releases.signature(archive);
        // One bit in the middle is flipped after the signature was made over the original bytes,
        // so the published signature no longer matches the archive.
        archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x01);
        m_machine->store.publish(QStringLiteral("1.1"), QStringLiteral("110"), archive, signature);
        const auto store = started();
        store->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
        store->installUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Failed, 10000);
        QCOMPARE(store.window->message(), QStringLiteral("The update did not pass the security check, so it was "
                                                         "not installed. Tessel Store 1.0 stays as it is."));
        QCOMPARE(m_quits, 0);
        QCOMPARE(Bundle::at(m_machine->store.running()).string(QStringLiteral("CFBundleVersion")),
                 QStringLiteral("100"));
        QVERIFY(m_verifier->team(m_machine->store.running()));
        // After a failure, checking stays off until the message is dismissed; nothing is launched.
        QVERIFY(!store->canCheck());
        store->dismiss();
        QVERIFY(store->canCheck());
        QCOMPARE(m_machine->releases.launches(), QByteArray());
    }

    void startingTwiceOrUnconfiguredDoesNothingMore()
    {
        const auto store = started();
        QSignalSpy changes(store.updater.get(), &StoreUpdater::canCheckChanged);
        store->start();
        // Waiting on the global pool and then processing events lets background work and queued
        // signals finish before counting.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // The team was read once, by the first start; the second start reads nothing and changes
        // nothing.
        QCOMPARE(m_verifier->teamReads.load(), 1);
        QCOMPARE(changes.count(), 0);

        QVariantMap info = m_machine->store.info(QStringLiteral("1.0"), QStringLiteral("100"));
        // This bundle's feed address is plain http; such a bundle reports itself unconfigured, and
        // starting it reads no team.
        info.insert(QStringLiteral("SUFeedURL"), QStringLiteral("http://127.0.0.1/appcast.xml"));
        const QString plain = BundleFactory::write(m_machine->path(QStringLiteral("Plain.app")), info);
        const auto unconfigured = updater(plain);
        QVERIFY(!unconfigured->isConfigured());
        unconfigured->start();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(m_verifier->teamReads.load(), 1);
        QVERIFY(!unconfigured->canCheck());
        // Without an updater the switch moves, and nothing is kept.
        unconfigured->setAutomaticallyChecks(true);
        QVERIFY(unconfigured->automaticallyChecks());
        QVERIFY(!m_settings->contains(QStringLiteral("SUEnableAutomaticChecks")));
        // Checking asks for nothing.
        unconfigured->checkForUpdates();
        // Checking while unconfigured leaves the phase at Idle.
        QCOMPARE(unconfigured.phase(), Phase::Idle);
    }

    void aStoreWhoseOwnSignatureFailsHasNoUpdater()
    {
        // Written without a code signature: the bundle is configured, but its own signature check
        // fails when the updater starts.
        const QString unsignedStore =
            BundleFactory::write(m_machine->path(QStringLiteral("Unsigned.app")),
                                 m_machine->store.info(QStringLiteral("1.0"), QStringLiteral("100")));
        const auto store = updater(unsignedStore);
        QVERIFY(store->isConfigured());
        // Made before start() so that the failure message is caught; the previous handler comes
        // back when the test returns.
        const CapturedLog log;
        store->start();
        QTRY_VERIFY_WITH_TIMEOUT(!log.lines().isEmpty(), 10000);
        // On failure the captured first line is printed.
        QVERIFY2(log.lines().constFirst().startsWith(QStringLiteral("Tessel Store: the updater did not start: ")),
                 qPrintable(log.lines().constFirst()));
        QVERIFY(!store->canCheck());
    }

    void theAutomaticSwitchIsKeptOnceStarted()
    {
        const auto store = started();
        QVERIFY(!store->automaticallyChecks());
        QSignalSpy changes(store.updater.get(), &StoreUpdater::automaticallyChecksChanged);
        store->setAutomaticallyChecks(true);
        // Setting the same value twice emits only one change.
        store->setAutomaticallyChecks(true);
        QCOMPARE(changes.count(), 1);
        // The choice is stored as the text "true" or "false".
        QCOMPARE(m_settings->value(QStringLiteral("SUEnableAutomaticChecks")).toString(), QStringLiteral("true"));
        store->setAutomaticallyChecks(false);
        QCOMPARE(m_settings->value(QStringLiteral("SUEnableAutomaticChecks")).toString(), QStringLiteral("false"));
        // The bundle's own default, until the user chooses.
        m_settings->remove(QStringLiteral("SUEnableAutomaticChecks"));
        // With no stored choice, a freshly started updater takes the value from the bundle's own
        // Info keys.
        m_machine->store.install(QStringLiteral("1.0"), QStringLiteral("100"),
                                 {{QStringLiteral("SUEnableAutomaticChecks"), true}});
        QVERIFY(started()->automaticallyChecks());
    }

    // The stored choice shows before the updater has started, and a choice made meanwhile is kept.
    void theSwitchHoldsWhileTheUpdaterStarts()
    {
        // The stored choice is read before start(), and a change made before start() is written
        // through at once.
        m_settings->setValue(QStringLiteral("SUEnableAutomaticChecks"), QStringLiteral("true"));
        const auto store = updater(m_machine->store.running());
        QVERIFY(store->automaticallyChecks());
        store->setAutomaticallyChecks(false);
        QCOMPARE(m_settings->value(QStringLiteral("SUEnableAutomaticChecks")).toString(), QStringLiteral("false"));
        store->start();
        QTRY_VERIFY_WITH_TIMEOUT(store->canCheck(), 10000);
        // Starting does not overwrite the choice made before it.
        QVERIFY(!store->automaticallyChecks());
    }

    // A scheduled check that read no feed (no network yet, say) is not the day's check.
    void aFailedCheckIsNotTheDaysCheck()
    {
        // The feed answers 404 while automatic checks are on.
        m_machine->server.respond("/store/appcast.xml", HttpResponse::notFound());
        m_settings->setValue(QStringLiteral("SUEnableAutomaticChecks"), QStringLiteral("true"));
        const auto store = started();
        QTRY_VERIFY_WITH_TIMEOUT(m_machine->server.hits("/store/appcast.xml") >= 1, 10000);
        QTRY_VERIFY(store->canCheck());
        // The scheduled check did run, but it wrote no last-check time, so the day's check is
        // still due.
        QVERIFY(!m_settings->contains(QStringLiteral("SULastCheckTime")));
        QCOMPARE(store.phase(), Phase::Idle);
    }

    // The window itself: shown by the offer, its buttons pressable, gone with the answer,
    // and never taken for a main window. What the feed says is shown as it is written, its
    // markup never drawn or fetched.
    void theWindowOffersAndCloses()
    {
        // Palette and appearance are provided to QML before the window loads.
        StorePalette palette(nullptr);
        AppearanceSetting appearance(UserDefaults({QStringLiteral("store")}, m_settings), &palette);
        StorePalette::provide(&palette);
        AppearanceSetting::provide(&appearance);
        // An image tag pointing at the test server goes into both the version text and the notes,
        // to see whether it is ever fetched.
        const QString image =
            QStringLiteral("<img src=\"%1\">").arg(m_machine->server.url(QStringLiteral("/x.png")).toString());
        const QString notes = QStringLiteral("Faster <b>checks</b>. ") + image;
        m_machine->store.publish(QStringLiteral("1.1 ") + image, QStringLiteral("110"),
                                 m_machine->store.release(QStringLiteral("1.1"), QStringLiteral("110")), std::nullopt,
                                 notes);
        const auto store = started();
        AppUpdater qml(store.updater.get(), store.window.get());
        AppUpdater::provide(&qml);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral(":/qt/qml"));
        LocalOnlyNetwork::install(&engine);
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TesselStore/Updater/UpdateWindow.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        // The update window's object name does not begin with "main".
        QVERIFY(!window->objectName().startsWith(QLatin1String("main")));
        QVERIFY(!window->isVisible());

        store->checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(store.phase(), Phase::Available, 10000);
        auto *later = window->findChild<QQuickItem *>(QStringLiteral("later"));
        auto *install = window->findChild<QQuickItem *>(QStringLiteral("install"));
        QVERIFY(later && install && later->isVisible() && later->isEnabled() && install->isEnabled());
        // The notes as every notes view shows them: the version over the text.
        QVERIFY(WindowDriver::findText(window->findChild<QQuickItem *>(QStringLiteral("releaseNotes")),
                                       QStringLiteral("Faster checks.")));
        // The message shows the version text with the image tag as literal characters.
        QVERIFY(
            window->findChild<QQuickItem *>(QStringLiteral("message"))->property("text").toString().contains(image));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Once the window is drawn, no text in it is rendered as rich text, and the server has had
        // no request for the image.
        QVERIFY(WindowDriver::formattedTexts(window->contentItem()).isEmpty());
        QCOMPARE(m_machine->server.hits("/x.png"), 0);
        // Clicks the centre of the later button in scene coordinates; the window then hides and
        // checking is possible again.
        const QPointF centre = later->mapToScene(QPointF(later->width() / 2, later->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(store->canCheck());
    }

    void theWindowFollowsThePhases()
    {
        // The window state alone, fed hand-made states.
        UpdateWindowState window;
        QSignalSpy changes(&window, &UpdateWindowState::changed);
        QSignalSpy progress(&window, &UpdateWindowState::progressChanged);
        QVERIFY(!window.isVisible());

        StoreUpdateState state{.phase = Phase::Available,
                               .runningVersion = QStringLiteral("1.0"),
                               .newVersion = QStringLiteral("1.1"),
                               .releaseNotes =
                                   QStringLiteral("<p>One</p><p>Two &amp; <img src=\"https://x/y.png\">three</p>"
                                                  "<script>alert(1)</script>")};
        window.show(state);
        // Each show() that changes what is displayed emits changed once.
        QCOMPARE(changes.count(), 1);
        // Plain text only: the picture and the script are no part of it.
        QCOMPARE(window.releaseNotes(), QStringLiteral("One\nTwo & three"));
        QVERIFY(window.showsChoices() && window.choicesEnabled() && window.canClose());
        QVERIFY(!window.showsProgress() && !window.showsDismiss());

        state.phase = Phase::Downloading;
        window.show(state);
        QCOMPARE(window.title(), QStringLiteral("Downloading Tessel Store 1.1…"));
        QVERIFY(window.showsChoices() && !window.choicesEnabled() && !window.canClose());
        QVERIFY(window.showsProgress() && window.progressKnown());
        // The steps in the words of every install.
        state.step = InstallProgress{.bytesDone = 12'000'000, .bytesTotal = 48'000'000};
        window.show(state);
        window.show(state);
        QCOMPARE(progress.count(), 1);
        QCOMPARE(window.progress(), 0.25);
        QCOMPARE(window.message(), QStringLiteral("Downloading 12 MB of 48 MB"));
        state.phase = Phase::Installing;
        // The verifying step has no known fraction, but progress is still shown and the window
        // still cannot close.
        state.step = InstallProgress{.phase = InstallProgress::Phase::Verifying};
        window.show(state);
        QCOMPARE(window.message(), QStringLiteral("Verifying…"));
        QVERIFY(!window.progressKnown() && window.showsProgress() && !window.canClose());

        state.phase = Phase::Failed;
        // A failure shows a dismiss button and allows closing; each failure kind has its own
        // message.
        state.failure = InstallFailure::Kind::Download;
        window.show(state);
        QCOMPARE(window.message(), QStringLiteral("The download did not finish. Check your connection and try again. "
                                                  "Tessel Store 1.0 stays as it is."));
        QVERIFY(window.showsDismiss() && window.canClose() && !window.showsChoices());
        state.failure = InstallFailure::Kind::CannotReplace;
        window.show(state);
        QVERIFY(window.message().startsWith(QStringLiteral("Tessel Store could not replace itself.")));
        state.phase = Phase::NotStarted;
        window.show(state);
        QVERIFY(window.message().startsWith(QStringLiteral("Tessel Store 1.1 did not start, so Tessel Store 1.0")));

        state.phase = Phase::UpToDate;
        window.show(state);
        QCOMPARE(window.title(), QStringLiteral("You’re up to date!"));
        QCOMPARE(window.message(), QStringLiteral("Tessel Store 1.0 is the newest version."));
        QVERIFY(window.showsDismiss() && !window.showsProgress());
        // Idle hides the window and clears its title.
        state.phase = Phase::Idle;
        window.show(state);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.title(), QString());
    }
};

int main(int argc, char *argv[])
{
    // Runs the test through the windowed harness, since a later test loads a QML window.
    return runWindowTest<StoreUpdaterTest>(argc, argv);
}
#include "tst_storeupdater.moc"
