/*
 * Drives the store window's QML content through clicks, keys and property reads, against a real
 * StoreModel fed by a local test server serving a signed fixture catalog. initTestCase provides
 * the palette, appearance, image loader and login item once for the whole run. init gives each
 * test a fresh server, model fixture and an unconfigured updater. Each test then serves a catalog,
 * may install older copies, and calls open to build the model and window; cleanup tears the window
 * down before the model. Helpers find items by object name, click them through the window driver
 * and reach the navigation object that the root view exposes.
 */
#include "app/images/imageloader.h"
#include "app/images/imagesession.h"
#include "app/images/localonlynetwork.h"
#include "app/screens/storedata.h"
#include "app/theme/appearancesetting.h"
#include "app/theme/storepalette.h"
#include "app/updater/appupdater.h"
#include "app/window/startatlogin.h"
#include "harness/bundlefactory.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/testserver.h"
#include "harness/windowdriver.h"
#include "harness/windowtestmain.h"
#include "presentation/storenavigation.h"
#include "presentation/storestatus.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>

// The QML modules are imported as static plugins so that the engine can resolve the TesselStore
// imports in the inline component that open creates.
Q_IMPORT_QML_PLUGIN(TesselStore_ThemePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_StylePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_UpdaterPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_WindowPlugin)

using namespace CatalogFixtures;

using WindowDriver::findItem;

// The window's content over the real model, the HTTPS test server and a fixture catalog:
// what a click does, what a page shows, as a person would find it.
class ScreensTest : public QObject
{
    Q_OBJECT

private:
    // Signs every catalog envelope the server returns, and is shared with each ModelFixture made
    // in init.
    Signer m_signer;
    // Recreated in init for each test, so responses registered by one test never carry into the
    // next.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ModelFixture> m_fixture;
    // Model, status and data are created in open and reset in cleanup in reverse order, data
    // first, because each later one is built on the earlier ones.
    std::unique_ptr<StoreModel> m_model;
    std::unique_ptr<StoreStatus> m_status;
    std::unique_ptr<StoreData> m_data;
    // Lives for the whole run and holds the settings files, the image cache, the written bundles
    // and the autostart folder, so anything written there stays until the run ends.
    QTemporaryDir m_settings;
    std::unique_ptr<StorePalette> m_palette;
    std::unique_ptr<AppearanceSetting> m_appearance;
    std::unique_ptr<ImageLoader> m_images;
    std::unique_ptr<StartAtLogin> m_startAtLogin;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by the test, not by the window: setParentItem gives only a visual parent, so cleanup
    // deletes it by hand.
    QQuickItem *m_root = nullptr;
    // Replaced by provideUpdater; m_updaterForQml holds a pointer to it, so cleanup resets the
    // wrapper first.
    std::unique_ptr<StoreUpdater> m_updater;
    std::unique_ptr<AppUpdater> m_updaterForQml;

    // Apps a, b and c with feeds; "a" has three screenshots the server does not have.
    void serveCatalog(int feedDelay = 0, const QString &shortVersion = QStringLiteral("2.2"))
    {
        QList<QJsonObject> apps;
        // Each of the three apps gets its own feed and archive path on the server; the catalog
        // itself is registered only after the loop has collected all three.
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QJsonObject app = CatalogFixtures::app(id);
            app.insert(QStringLiteral("name"), QStringLiteral("App ") + id.toUpper());
            app.insert(QStringLiteral("tagline"),
                       QJsonObject{{QStringLiteral("en"), QStringLiteral("Notes for ") + id}});
            // The feed URL points back at this server, where the same path is answered a few lines
            // below.
            app.insert(QStringLiteral("appcastURL"), m_server->url(QStringLiteral("/feeds/%1.xml").arg(id)).toString());
            // Only "a" lists screenshots; the viewer test counts on exactly three of them.
            if (id == u'a') {
                QJsonArray shots;
                for (int shot = 1; shot <= 3; ++shot)
                    shots.append(m_server->url(QStringLiteral("/shots/a%1.png").arg(shot)).toString());
                app.insert(QStringLiteral("screenshots"), shots);
            }
            apps.append(app);
            // Every feed offers build 121 with the given short version. The version is escaped, so
            // the parsed text equals the raw argument: "<img" goes out as "&lt;img" and comes back
            // as "<img".
            const QByteArray feed = "<rss><channel><item><sparkle:version>121</sparkle:version>"
                                    "<sparkle:shortVersionString>" +
                                    shortVersion.toHtmlEscaped().toUtf8() +
                                    "</sparkle:shortVersionString>"
                                    "<enclosure url=\"" +
                                    m_server->url(QStringLiteral("/archives/%1.zip").arg(id)).toString().toUtf8() +
                                    "\" sparkle:edSignature=\"AA==\"/></item></channel></rss>";
            HttpResponse answer = HttpResponse::ok(feed, "application/rss+xml");
            // A non-zero delay holds back every feed while the catalog itself still arrives at
            // once; getIsEnabledOnceTheFeedArrives passes 1000.
            answer.delayMilliseconds = feedDelay;
            m_server->respond(QStringLiteral("/feeds/%1.xml").arg(id).toLatin1(), answer);
            HttpResponse archive = HttpResponse::ok({}, "application/zip");
            // The archive never finishes, so any download a test starts stays in its download step
            // until it is cancelled.
            archive.stall = true;
            m_server->respond(QStringLiteral("/archives/%1.zip").arg(id).toLatin1(), archive);
        }
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
    }

    // Writes an installed bundle for the product into the system applications folder with short
    // version 2.1. A build below the feed's 121 makes it an older copy: sidebar passes 120 for
    // three updates and 121 for none.
    void installCopy(const QString &productID, const QString &build)
    {
        BundleFactory::write(
            m_fixture->environment.locations.systemApplications + u'/' + productID + QStringLiteral(".app"),
            BundleFactory::info(QStringLiteral("com.orvel.") + productID, QStringLiteral("2.1"), build));
    }

    // Loads the store and opens its content in a window this wide, once the catalog is there
    // and, unless told otherwise, the whole check has ended.
    enum class Wait { ForCheck, ForCatalog };
    // The order matters: the model, status and data exist and are provided before the QML is
    // created, and the catalog has arrived before the window is built.
    void open(int width = 1180, Wait wait = Wait::ForCheck)
    {
        m_model = m_fixture->makeModel();
        m_status = std::make_unique<StoreStatus>(m_model.get());
        m_data = std::make_unique<StoreData>(m_model.get(), m_status.get(), nullptr, nullptr, nullptr);
        // Provided before the component below is created.
        StoreData::provide(m_data.get());
        m_status->reload();
        // Waits up to ten seconds for the catalog's apps; a failure here returns from open with no
        // window built.
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->apps().isEmpty(), 10000);
        // Wait::ForCatalog skips this step, so a test can see the page while the feeds are still
        // delayed.
        if (wait == Wait::ForCheck)
            QTRY_VERIFY_WITH_TIMEOUT(!m_status->checking(), 10000);

        m_engine = std::make_unique<QQmlEngine>();
        // The resource prefix where the TesselStore modules are found.
        m_engine->addImportPath(QStringLiteral(":/qt/qml"));
        LocalOnlyNetwork::install(m_engine.get());
        QQmlComponent component(m_engine.get());
        // Inline QML with an empty URL; the root view is its only object.
        component.setData("import QtQuick\nimport TesselStore.Theme\nimport TesselStore.Screens\n"
                          "RootView {}",
                          QUrl());
        // create() gives an object with no parent; cleanup deletes it.
        m_root = qobject_cast<QQuickItem *>(component.create());
        // On failure the component's error text becomes the failure message.
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(width, 760);
        m_root->setParentItem(m_window->contentItem());
        // Sized once to the window's size, not bound to it, so resizing the window later would not
        // resize the root.
        m_root->setSize(m_window->size());
        m_window->show();
        // Clicks and key presses are sent only after the window is exposed, so they land on a
        // drawn scene.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Searches only below m_root by object name and can return nullptr; items outside that tree
    // must be looked up from the window's content item instead.
    QQuickItem *item(const QString &name) const { return findItem(m_root, name); }

    // The store's own updater, not started, for a bundle with an updater configured or none.
    void provideUpdater(bool configured, bool fromPackageManager = false)
    {
        QVariantMap info = BundleFactory::info(QStringLiteral("com.orvel.tessel-store"), QStringLiteral("1.0"), "100");
        // The package-manager case also gets a feed URL and a key, and then adds its own flag on
        // top.
        if (configured || fromPackageManager) {
            info.insert(QStringLiteral("SUFeedURL"), m_server->url(QStringLiteral("/store.xml")).toString());
            info.insert(QStringLiteral("SUPublicEDKey"), QString::fromLatin1(QByteArray(32, '\x05').toBase64()));
        }
        if (fromPackageManager)
            info.insert(QStringLiteral("TesselUpdatesFromPackageManager"), true);
        // The bundle's name carries both flags, so each combination writes a bundle of its own.
        const QString store = BundleFactory::write(
            m_settings.filePath(QStringLiteral("Store-%1-%2.app").arg(configured).arg(fromPackageManager)), info);
        // Every call uses the same file in the run-long folder, so what one test stores there is
        // still present in later tests.
        auto defaults =
            std::make_shared<QSettings>(m_settings.filePath(QStringLiteral("updater.ini")), QSettings::IniFormat);
        m_updater = std::make_unique<StoreUpdater>(Bundle::at(store), UserDefaults({QStringLiteral("store")}, defaults),
                                                   StoreUpdater::Services());
        // The QML-facing wrapper around the updater, provided for the window's Account page.
        m_updaterForQml = std::make_unique<AppUpdater>(m_updater.get(), nullptr);
        AppUpdater::provide(m_updaterForQml.get());
    }

    // The folder handed to LoginItem in initTestCase; openAtLogin looks for the entry here and
    // later replaces the folder with a file.
    QString autostartFolder() const { return m_settings.filePath(QStringLiteral("autostart")); }

    // Read from the root view's "navigation" property; it is null if the root does not carry one.
    StoreNavigation *navigation() const { return m_root->property("navigation").value<StoreNavigation *>(); }

    void click(QQuickItem *target)
    {
        // Named before the click: what it does may take the item away.
        const QString name = target ? target->objectName() : QStringLiteral("missing");
        // When the click cannot be made, for example on a null target, the failure message carries
        // the item's name, or "missing".
        QVERIFY2(WindowDriver::click(m_window.get(), target), qPrintable(name));
    }

    // The action button of a card, or of the row whose link this is (the button sits beside it).
    QQuickItem *actionButton(const QString &holder) const
    {
        QQuickItem *found = item(holder);
        if (found && holder.startsWith(QLatin1String("row-")))
            found = found->parentItem();
        return found ? findItem(found, QStringLiteral("actionButton")) : nullptr;
    }

private Q_SLOTS:
    // Runs once before all tests: these objects are shared by every test and are never reset.
    void initTestCase()
    {
        m_palette = std::make_unique<StorePalette>(nullptr);
        auto settings =
            std::make_shared<QSettings>(m_settings.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // Reads and writes its setting through the ini file in the run-long folder, and works with
        // the palette provided just below.
        m_appearance =
            std::make_unique<AppearanceSetting>(UserDefaults({QStringLiteral("store")}, settings), m_palette.get());
        StorePalette::provide(m_palette.get());
        AppearanceSetting::provide(m_appearance.get());
        // Images are cached on disk under the temporary folder, using the cache's standard size
        // limit.
        m_images = std::make_unique<ImageLoader>(
            ImageDiskCache(m_settings.filePath(QStringLiteral("images")), ImageDiskCache::standardLimit),
            std::make_unique<ImageSession>());
        ImageLoader::provide(m_images.get());
        // The store as its bundle runs it, so that the page offers to start it with the session.
        const QString bundle = BundleFactory::write(m_settings.filePath(QStringLiteral("Tessel Store.app")),
                                                    BundleFactory::info(QStringLiteral("com.orvel.tessel-store"),
                                                                        QStringLiteral("1.0"), QStringLiteral("100")));
        // The login item pairs the autostart folder with the store bundle written above. Its entry
        // file is named after that bundle's identifier, as openAtLogin checks.
        m_startAtLogin = std::make_unique<StartAtLogin>(LoginItem(autostartFolder(), bundle), nullptr);
        StartAtLogin::provide(m_startAtLogin.get());
    }

    // The store's own settings on the Account page: the version always, the daily check, its
    // button and the switch only where the bundle configures an updater; a store the package
    // manager installed says where its updates come from.
    void accountShowsTheUpdaterWhenConfigured_data()
    {
        // Both flags go to provideUpdater; "detail" is the text expected under the version on the
        // Account page.
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("fromPackageManager");
        QTest::addColumn<QString>("detail");
        QTest::newRow("configured") << true << false
                                    << QStringLiteral("The Store checks for a new version of itself once a day.");
        // No updater configured: the version row shows an empty detail.
        QTest::newRow("no configuration") << false << false << QString();
        // configured is false here, so the check controls stay hidden even though the bundle has a
        // feed URL.
        QTest::newRow("from the package manager")
            << false << true << QStringLiteral("Updates of Tessel Store come from your system's package manager.");
    }

    void accountShowsTheUpdaterWhenConfigured()
    {
        QFETCH(bool, configured);
        QFETCH(bool, fromPackageManager);
        QFETCH(QString, detail);
        provideUpdater(configured, fromPackageManager);
        serveCatalog();
        open();
        // The Account page is reached by a click on its sidebar section, and it appears after the
        // click, so the next line waits for it.
        click(item(QStringLiteral("section-account")));
        QTRY_VERIFY(item(QStringLiteral("version")));
        QCOMPARE(item(QStringLiteral("version"))->property("detail").toString(), detail);
        // Check Now and the daily-check row are visible exactly when the bundle configures an
        // updater, and hidden in the package-manager row.
        QCOMPARE(item(QStringLiteral("checkNow"))->isVisible(), configured);
        QCOMPARE(item(QStringLiteral("automaticChecks"))->isVisible(), configured);
        // Beta versions are the apps' own choice, with or without an updater of the store.
        click(item(QStringLiteral("betaVersionsSwitch")));
        // The switch changes the model's own setting, whatever updater the store has.
        QTRY_VERIFY(m_model->betaVersions());
        // The remaining checks need the updater's controls, which only a configured bundle shows.
        if (!configured)
            return;
        // The updater was never started, and Check Now stays disabled.
        QVERIFY(!item(QStringLiteral("checkNow"))->isEnabled());
        click(item(QStringLiteral("automaticChecksSwitch")));
        // Checked with no wait: the switch has already changed the updater by the time click
        // returns.
        QVERIFY(m_updater->automaticallyChecks());
        QVERIFY(item(QStringLiteral("automaticChecksSwitch"))->property("checked").toBool());
    }

    // Runs before each test, after initTestCase.
    void init()
    {
        failOnQmlWarnings();
        m_server = std::make_unique<TestServer>();
        // The fixture is built against this test's server URL and the run-long signer.
        m_fixture = std::make_unique<ModelFixture>(m_signer, m_server->url());
        // Every test starts with an unconfigured store updater;
        // accountShowsTheUpdaterWhenConfigured replaces it with its own.
        provideUpdater(false);
    }

    void cleanup()
    {
        // The window goes first, then the root item, whose QML context belongs to the engine, then
        // the engine, and only then the C++ objects the QML was reading.
        m_window.reset();
        delete m_root;
        m_root = nullptr;
        m_engine.reset();
        // The wrapper is reset before the updater it points to, and the data before the status and
        // the model it was built on.
        m_updaterForQml.reset();
        m_updater.reset();
        m_data.reset();
        m_status.reset();
        m_model.reset();
    }

    // The sidebar widens with the window; the Updates row counts the updates.
    void sidebar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("olderCopies");
        QTest::addColumn<qreal>("sidebarWidth");
        // At 1180 wide the sidebar is 232 wide; at 1556 it is 256.
        QTest::newRow("1180 wide, three updates") << 1180 << 3 << 232.0;
        QTest::newRow("1556 wide, no update") << 1556 << 0 << 256.0;
    }

    void sidebar()
    {
        QFETCH(int, width);
        QFETCH(int, olderCopies);
        QFETCH(qreal, sidebarWidth);
        serveCatalog();
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            installCopy(id, olderCopies > 0 ? QStringLiteral("120") : QStringLiteral("121"));
        open(width);
        QCOMPARE(item(QStringLiteral("sidebar"))->width(), sidebarWidth);
        // The selected row's shadow is the theme's shadow colour, transparent as the theme has it.
        const QQuickItem *shadow = findItem(item(QStringLiteral("section-explore")), QStringLiteral("shadow"));
        // The product is zero when the colour is transparent or the shadow's opacity is zero;
        // either way no shadow shows.
        QCOMPARE(shadow->property("color").value<QColor>().alphaF() * shadow->opacity(), 0.0);
        QQuickItem *badge = findItem(item(QStringLiteral("section-updates")), QStringLiteral("badge"));
        // The Updates badge shows only when there are updates, and then counts all three apps.
        QCOMPARE(badge->isVisible(), olderCopies > 0);
        if (olderCopies > 0)
            QCOMPARE(findItem(badge, QStringLiteral("badgeCount"))->property("text").toString(), QStringLiteral("3"));
    }

    // An update's row opens to what changed, and its menu skips the version: the row moves to
    // the skipped updates, shown on request.
    void anUpdateOpensToWhatChangedAndCanBeSkipped()
    {
        serveCatalog();
        // Two older copies, a and b, give two updates; skipping a leaves one.
        installCopy(QStringLiteral("a"), QStringLiteral("100"));
        installCopy(QStringLiteral("b"), QStringLiteral("100"));
        open();
        click(item(QStringLiteral("section-updates")));
        // The && stops the lookup when the item does not exist yet, so QTRY keeps retrying instead
        // of dereferencing null.
        QTRY_VERIFY(item(QStringLiteral("whatsNew-a")) && item(QStringLiteral("whatsNew-a"))->isVisible());
        QVERIFY(!item(QStringLiteral("notes-a"))->isVisible());
        click(item(QStringLiteral("whatsNew-a")));
        QTRY_VERIFY(item(QStringLiteral("notes-a"))->isVisible());
        // Show Skipped stays hidden while nothing has been skipped.
        QVERIFY(!item(QStringLiteral("showSkipped"))->isVisible());

        click(item(QStringLiteral("more-a")));
        QQuickItem *skip = nullptr;
        // The menu entry is searched from the window's content item, a wider tree than m_root. The
        // assignment runs again on each retry, so skip holds the latest lookup.
        QTRY_VERIFY((skip = findItem(m_window->contentItem(), QStringLiteral("skipVersion"))) && skip->isVisible());
        click(skip);
        // The skipped update leaves the model's list of updates: two become one.
        QTRY_COMPARE(m_model->updates().size(), 1);
        QVERIFY(m_model->isSkipped(QStringLiteral("a")));
        QTRY_VERIFY(item(QStringLiteral("showSkipped"))->isVisible());
        // The skipped section stays collapsed until Show Skipped is clicked.
        QVERIFY(!item(QStringLiteral("skippedUpdates"))->isVisible());
        click(item(QStringLiteral("showSkipped")));
        QTRY_VERIFY(item(QStringLiteral("skippedUpdates"))->isVisible());
    }

    // A row's button acts on its own; the rest of the row opens the app's page, and only
    // another section closes it.
    void rowsOpenPagesAndButtonsAct()
    {
        serveCatalog();
        open();
        click(item(QStringLiteral("section-myApps")));
        QTRY_VERIFY(actionButton(QStringLiteral("row-b")));
        // The button starts a job for b without opening b's page, as the next two checks show.
        click(actionButton(QStringLiteral("row-b")));
        QTRY_VERIFY(m_model->jobs().contains(QStringLiteral("b")));
        QVERIFY(!navigation()->showsDetail());
        // Its download waits for an archive that never comes: the row tells the step, and the
        // progress stops it.
        QQuickItem *row = item(QStringLiteral("row-b"))->parentItem();
        // The archive stalls, so the row stays in its download step.
        QTRY_COMPARE(findItem(row, QStringLiteral("step"))->property("text").toString(),
                     QStringLiteral("Downloading…"));
        QQuickItem *stop = findItem(row, QStringLiteral("cancel"));
        click(stop);
        QTRY_VERIFY(!m_model->jobs().contains(QStringLiteral("b")));
        QVERIFY(!navigation()->showsDetail());

        // A click on the row itself, away from its button, opens the detail page for c.
        click(item(QStringLiteral("row-c")));
        QCOMPARE(navigation()->detailProductID(), QStringLiteral("c"));
        // A click on the section that is already selected keeps the detail page open; only another
        // section closes it.
        click(item(QStringLiteral("section-myApps")));
        QVERIFY(navigation()->showsDetail());
        click(item(QStringLiteral("section-updates")));
        QVERIFY(!navigation()->showsDetail());
        QCOMPARE(navigation()->section(), QStringLiteral("updates"));
    }

    // "Get" waits for the app's feed, then installs.
    void getIsEnabledOnceTheFeedArrives()
    {
        // Feeds arrive one second late while the catalog arrives at once.
        serveCatalog(1000);
        // The page opens while the feeds are still on their way.
        open(1180, Wait::ForCatalog);
        QTRY_VERIFY(actionButton(QStringLiteral("card-a")));
        QQuickItem *get = actionButton(QStringLiteral("card-a"));
        QCOMPARE(get->property("text").toString(), QStringLiteral("Get"));
        // Disabled before the feed arrives; it is then given up to ten seconds to turn enabled.
        QVERIFY(!get->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(get->isEnabled(), 10000);
        click(get);
        QTRY_VERIFY(m_model->jobs().contains(QStringLiteral("a")));
    }

    // The viewer: its counter, the arrows at the ends, the keys, and Escape.
    void viewer()
    {
        serveCatalog();
        open();
        // The card for "a", the only app with screenshots, opens its page.
        click(item(QStringLiteral("card-a")));
        QTRY_VERIFY(item(QStringLiteral("shot-0")));
        click(item(QStringLiteral("shot-0")));
        QQuickItem *counter = item(QStringLiteral("counter"));
        // Three screenshots, starting at the first: "1 / 3".
        QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("1 / 3"));
        QCOMPARE(item(QStringLiteral("previous"))->isEnabled(), false);
        // Left on the first picture does nothing: the counter does not wrap around to the last
        // one.
        QTest::keyClick(m_window.get(), Qt::Key_Left);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("1 / 3"));
        // Two presses of Right go from 1 to 3, and the counter updates with no wait.
        QTest::keyClick(m_window.get(), Qt::Key_Right);
        QTest::keyClick(m_window.get(), Qt::Key_Right);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("3 / 3"));
        // On the last picture the next arrow is both disabled and fully transparent.
        QCOMPARE(item(QStringLiteral("next"))->isEnabled(), false);
        QCOMPARE(item(QStringLiteral("next"))->opacity(), 0.0);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // The viewer's state is a QObject found by name under the root, not a visual item.
        QObject *state = m_root->findChild<QObject *>(QStringLiteral("viewerState"));
        QVERIFY(state);
        QCOMPARE(state->property("isOpen").toBool(), false);

        // A click on the picture leaves it open; one on the scrim around it closes it.
        QTRY_VERIFY(!item(QStringLiteral("counter"))->parentItem()->isVisible()); // faded out
        click(item(QStringLiteral("shot-0")));
        QTRY_VERIFY(state->property("isOpen").toBool());
        // Gives the viewer time to finish opening before the clicks that follow.
        QTest::qWait(250);
        const QQuickItem *viewer = item(QStringLiteral("counter"))->parentItem();
        const QPointF origin = viewer->mapToScene({});
        // The centre of the viewer, taken to be the picture: a click there leaves the viewer open.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          (origin + QPointF(viewer->width() / 2, viewer->height() / 2)).toPoint());
        QTest::qWait(50);
        QVERIFY(state->property("isOpen").toBool());
        // Horizontally centred but 20 px below the viewer's top edge, taken to be the scrim around
        // the picture: a click there closes it.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, (origin + QPointF(viewer->width() / 2, 20)).toPoint());
        QTRY_VERIFY(!state->property("isOpen").toBool());
    }

    // The carousel is dark art in either appearance: its button is drawn in the dark scheme.
    void theHeroDrawsItsButtonDark()
    {
        serveCatalog();
        open();
        QTRY_VERIFY(findItem(item(QStringLiteral("carousel")), QStringLiteral("actionButton")));
        QQuickItem *button = findItem(item(QStringLiteral("carousel")), QStringLiteral("actionButton"));
        // The fill is read from the button's background item, not from the button itself.
        const auto fill = button->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        QCOMPARE(fill, m_palette->darkTokens()->accent());
        // The dark accent must also differ from the palette's current accent, so the check cannot
        // pass merely because both schemes share one colour.
        QVERIFY(fill != m_palette->accent());
    }

    // Check Again stays disabled until its load has ended, however it ends.
    void checkAgainWaitsForTheLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("the load succeeds") << 200;
        // 500 makes the reload fail; both rows expect Check Again to come back enabled.
        QTest::newRow("the load fails") << 500;
    }

    void checkAgainWaitsForTheLoad()
    {
        QFETCH(int, status);
        serveCatalog();
        // One older copy, so the Updates page has content to show.
        installCopy(QStringLiteral("a"), QStringLiteral("120"));
        open();
        click(item(QStringLiteral("section-updates")));
        // The catalog answer is replaced only after the window is open, so only the load started
        // by Check Again gets the slow answer.
        HttpResponse slow =
            HttpResponse::ok(m_signer.envelopeOf({CatalogFixtures::app(QStringLiteral("a"))}), "application/json");
        slow.status = status;
        // The 300 ms delay keeps the load running long enough for the disabled state to be seen
        // right after the click.
        slow.delayMilliseconds = 300;
        m_server->respond("/v1/catalog", slow);
        QTRY_VERIFY(item(QStringLiteral("checkAgain")));
        click(item(QStringLiteral("checkAgain")));
        // Checked at once, with no wait: the button is already disabled when click returns.
        QVERIFY(!item(QStringLiteral("checkAgain"))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("checkAgain"))->isEnabled(), 10000);
        QVERIFY(!m_status->checking());
    }

    // The search narrows the grid and hides the carousel, for any run of spaces too.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("shown");
        // Leading, trailing and inner spaces and capitals are ignored: "notes for b" matches only
        // b's tagline "Notes for b".
        QTest::newRow("spaces and capitals") << "  NOTES FOR B " << 1;
        // A query of spaces only filters nothing, so all three apps are shown, yet the carousel is
        // still hidden.
        QTest::newRow("spaces only") << "   " << 3;
        // Matches across name and tagline joined by one space: "App A" followed by "Notes for a"
        // contains "A Notes", and only app a matches.
        QTest::newRow("across the joining space") << "a notes" << 1;
        QTest::newRow("nothing matches") << "zebra" << 0;
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(int, shown);
        serveCatalog();
        open();
        QTRY_VERIFY(item(QStringLiteral("search")));
        // The text is set directly on the field rather than typed, so only the filtering is under
        // test.
        item(QStringLiteral("search"))->setProperty("text", query);
        QObject *list = m_root->findChild<QObject *>(QStringLiteral("shown"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), shown);
        // The carousel goes away for every query, including the one of spaces only.
        QTRY_VERIFY(!item(QStringLiteral("carousel")));
    }

    void longCatalogBuildsOnlyWhatIsNearTheScreen()
    {
        QList<QJsonObject> apps;
        // Sixty apps, app0 to app59, far more than fit on one screen.
        for (int i = 0; i < 60; ++i)
            apps.append(CatalogFixtures::app(QStringLiteral("app%1").arg(i)));
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf(apps), "application/json"));
        open(1180, Wait::ForCatalog);
        QTRY_VERIFY(item(QStringLiteral("card-app0")));
        // Counts every item under the root whose class name starts with the given prefix; QML
        // types get class names of the form "AppCard_QMLTYPE_…", so the prefix counts instances of
        // one QML type.
        const auto built = [this](const char *typePrefix) {
            int count = 0;
            std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
                count += QByteArray(at->metaObject()->className()).startsWith(typePrefix) ? 1 : 0;
                for (QQuickItem *child : at->childItems())
                    visit(child);
            };
            visit(m_root);
            return count;
        };
        // Fewer than 30 of the 60 cards exist, so cards far off screen are not built; the failure
        // message gives the count.
        QVERIFY2(built("AppCard_") < 30, QByteArray::number(built("AppCard_")));
        QCOMPARE(built("Hero_"), 1);

        // Scrolled to the end: the last cards are built, the first ones let go.
        QObject *flickable = item(QStringLiteral("explorePage"))->property("contentItem").value<QObject *>();
        QVERIFY(flickable);
        // Scrolls to the very end: contentY = contentHeight − height.
        flickable->setProperty("contentY",
                               flickable->property("contentHeight").toReal() - flickable->property("height").toReal());
        QTRY_VERIFY(item(QStringLiteral("card-app59")));
        // The first card is destroyed once it is far off screen, and the number of built cards
        // stays below 30.
        QTRY_VERIFY(!item(QStringLiteral("card-app0")));
        QVERIFY(built("AppCard_") < 30);

        // From the top, the keyboard reaches the last card, and the page follows the focus.
        flickable->setProperty("contentY", 0);
        QTRY_VERIFY(item(QStringLiteral("card-app0")));
        // Focus starts on the first card, as if reached by Tab.
        item(QStringLiteral("card-app0"))->forceActiveFocus(Qt::TabFocusReason);
        // At most 200 presses, stopping as soon as app59 has focus, so the loop ends even if focus
        // never gets there.
        for (int presses = 0; presses < 200 && !(item(QStringLiteral("card-app59")) &&
                                                 item(QStringLiteral("card-app59"))->hasActiveFocus());
             ++presses)
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QQuickItem *last = item(QStringLiteral("card-app59"));
        QVERIFY(last && last->hasActiveFocus());
        // The card's top relative to the page; the card must lie wholly within the page's height,
        // which shows the page scrolled to follow the focus.
        const qreal top = last->mapToItem(item(QStringLiteral("explorePage")), QPointF()).y();
        QVERIFY2(top >= 0 && top + last->height() <= item(QStringLiteral("explorePage"))->height(),
                 qPrintable(QString::number(top)));
    }

    // Markup in a feed is text: the row and the app's page show it as written, no text of any
    // screen draws markup, and the image it names is never asked for.
    void textFromTheNetworkIsShownAsText()
    {
        // A short version holding an image tag that points at this server.
        const QString markup =
            QStringLiteral("3.2 <img src=\"%1\">").arg(m_server->url(QStringLiteral("/x.png")).toString());
        // The server answers the image path with 64 bytes, so any request for it would be counted
        // in the hits checked at the end.
        m_server->respond("/x.png", HttpResponse::ok(QByteArray(64, 'x'), "image/png"));
        serveCatalog(0, markup);
        // An older copy of a turns its feed into an update, whose row shows the markup version.
        installCopy(QStringLiteral("a"), QStringLiteral("120"));
        open();
        // Every section is visited, and no text item in any of them may render markup.
        for (const char *section : {"explore", "myApps", "account", "updates"}) {
            click(item(QStringLiteral("section-") + QLatin1String(section)));
            QTest::qWait(50);
            QCOMPARE(WindowDriver::formattedTexts(m_root), QList<QQuickItem *>());
        }
        // The update row shows the installed short version 2.1, then an arrow, then the markup
        // exactly as written.
        QTRY_VERIFY(WindowDriver::findText(m_root, QStringLiteral("2.1 → ") + markup));
        click(item(QStringLiteral("row-a")));
        QTRY_VERIFY(WindowDriver::findText(m_root, markup));
        QCOMPARE(WindowDriver::formattedTexts(m_root), QList<QQuickItem *>());
        // Allows time for any image request to reach the server before its hits are counted.
        QTest::qWait(100);
        QCOMPARE(m_server->hits("/x.png"), 0);
    }

    // The switch shows the autostart entry as it is after each flip, also when the flip failed.
    void openAtLogin()
    {
        serveCatalog();
        open();
        // Opens the Account page through navigation directly rather than through a click.
        navigation()->showSection(QStringLiteral("account"));
        QTRY_VERIFY(item(QStringLiteral("openAtLogin")));
        QQuickItem *toggle = item(QStringLiteral("openAtLogin"));
        // Off at first: the autostart folder has no entry for the store.
        QVERIFY(!toggle->property("checked").toBool());

        click(toggle);
        QTRY_VERIFY(toggle->property("checked").toBool());
        QVERIFY(m_startAtLogin->openAtLogin());
        // Switching on writes an entry named after the store bundle's identifier; switching off
        // removes it.
        QVERIFY(QFile::exists(autostartFolder() + QStringLiteral("/com.orvel.tessel-store.desktop")));
        click(toggle);
        QTRY_VERIFY(!toggle->property("checked").toBool());
        QVERIFY(!QFile::exists(autostartFolder() + QStringLiteral("/com.orvel.tessel-store.desktop")));

        // Where the folder should be, a file: nothing can be written, and the switch stays off.
        QVERIFY(QDir(autostartFolder()).removeRecursively());
        writeTestFile(autostartFolder(), "not a folder");
        // The expected warning must appear, or the test fails; its text is matched only by its
        // start.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Tessel Store: login item: could not write ")));
        click(toggle);
        QTest::qWait(50);
        // After the failed write, the switch shows the entry as it actually is, which is off.
        QVERIFY(!toggle->property("checked").toBool());
        // Removes the file, so the folder path is free again for the rest of the run.
        QVERIFY(QFile::remove(autostartFolder()));
    }
};

int main(int argc, char *argv[])
{
    return runWindowTest<ScreensTest>(argc, argv);
}

#include "tst_screens.moc"
