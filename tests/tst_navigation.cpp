/*
 * Drives StoreNavigation through its public calls and checks the section, section title and detail
 * path that result. Before each test function, init builds a new TestServer and ModelFixture, and
 * the server answers the catalog request with a signed envelope of two apps. Tests that need a
 * model build one from the fixture and load it with QCoro::waitFor, which blocks until the
 * coroutine ends. Launch options reach the navigation as a command-line-style list wrapped in
 * UserDefaults, so a row's options decide the first section or the page asked for at start. Signal
 * spies count pathChanged and sectionChanged to show that a step emits only when something
 * changes.
 */
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/testserver.h"
#include "presentation/storenavigation.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CatalogFixtures;

// A window's section and path through the real model: the launch options, the sidebar, the
// show-section message and the detail page.
class NavigationTest : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole test object, while the server and fixture are rebuilt before every test
    // function.
    Signer m_signer;
    // Built in init before the fixture, because the fixture takes the server's URL; rebuilding
    // both keeps responses and model state from carrying from one test function to the next.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ModelFixture> m_fixture;

    // A model whose catalog holds lumen and quire, loaded.
    std::unique_ptr<StoreModel> loadedModel()
    {
        // QCoro::waitFor blocks until the catalog load ends, so the returned model already holds
        // its apps.
        auto model = m_fixture->makeModel();
        QCoro::waitFor(model->loadCatalog());
        // Every caller assumes both catalog apps exist, so a wrong count aborts the whole run with
        // qFatal rather than letting later checks fail for an unrelated reason.
        if (model->apps().size() != 2)
            qFatal("the test catalog did not load");
        return model;
    }

    // Mimics a command line: the first entry takes the program name's place and the options
    // follow; the null second argument gives no settings object, so only the options count.
    static UserDefaults arguments(const QStringList &options)
    {
        return UserDefaults(QStringList{QStringLiteral("tessel-store")} + options, nullptr);
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<TestServer>();
        m_fixture = std::make_unique<ModelFixture>(m_signer, m_server->url());
        // Signed with the same signer the fixture was given, and registered before any model
        // exists, so every model of the test finds this catalog.
        m_server->respond("/v1/catalog", HttpResponse::ok(m_signer.envelopeOf({app(QStringLiteral("lumen")),
                                                                               app(QStringLiteral("quire"))}),
                                                          "application/json"));
    }

    void firstSectionComesFromTheDefaults_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        // Each row gives the launch options, the raw section value expected and its title; an
        // option value that names no section, by spelling or by case, leaves the default explore.
        QTest::newRow("no default") << QStringList{} << "explore"
                                    << "Explore";
        QTest::newRow("updates") << QStringList{"-section", "updates"} << "updates"
                                 << "Updates";
        QTest::newRow("wrong case") << QStringList{"-section", "Updates"} << "explore"
                                    << "Explore";
        QTest::newRow("no section at all") << QStringList{"-section", "settings"} << "explore"
                                           << "Explore";
        // With the option given twice, the later value decides the section.
        QTest::newRow("the last option wins") << QStringList{"-section", "updates", "-section", "myApps"} << "myApps"
                                              << "My Apps";
    }

    void firstSectionComesFromTheDefaults()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, section);
        QFETCH(QString, title);
        // No model is set, so the section comes from the defaults alone, and no detail page can
        // open.
        StoreNavigation navigation(arguments(options));
        QCOMPARE(navigation.section(), section);
        QCOMPARE(navigation.sectionTitle(), title);
        QVERIFY(!navigation.showsDetail());
    }

    void storedSectionIsReadOnceAndNeverWritten()
    {
        // The folder and the INI file in it are removed when the test function returns.
        QTemporaryDir folder;
        const auto settings =
            std::make_shared<QSettings>(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        // Written before the navigation is built, so its constructor has a stored value to read;
        // no -section option is passed, so the section comes from settings alone.
        settings->setValue(QStringLiteral("section"), QStringLiteral("account"));
        StoreNavigation navigation(UserDefaults({QStringLiteral("tessel-store")}, settings));
        QCOMPARE(navigation.section(), QStringLiteral("account"));
        // Changed after construction: if the navigation read settings again, or wrote them on
        // select, the checks below would see it.
        settings->setValue(QStringLiteral("section"), QStringLiteral("updates"));
        navigation.select(QStringLiteral("myApps"));
        QCOMPARE(navigation.section(), QStringLiteral("myApps"));
        // The store still holds the value set after construction, so select wrote nothing back.
        QCOMPARE(settings->value(QStringLiteral("section")).toString(), QStringLiteral("updates"));
    }

    void openAppOption_data()
    {
        QTest::addColumn<QString>("requested");   // the "openApp" default, or none
        QTest::addColumn<QString>("openedFirst"); // a page the user opened before the catalog came
        QTest::addColumn<bool>("modelAfterLoad"); // the model handed over with its catalog loaded
        QTest::addColumn<QStringList>("path");
        // The expected path is the list of open product IDs; an empty list means no detail page,
        // and every row ends in explore because no -section option is given.
        QTest::newRow("an app of the catalog") << "quire"
                                               << "" << false << QStringList{"quire"};
        QTest::newRow("a model that has its catalog already") << "quire"
                                                              << "" << true << QStringList{"quire"};
        QTest::newRow("an unknown app") << "tally"
                                        << "" << false << QStringList{};
        QTest::newRow("the wrong case") << "Quire"
                                        << "" << false << QStringList{};
        // A page the user opened before the catalog arrived stays, and the requested app does not
        // replace it.
        QTest::newRow("a page already open") << "quire"
                                             << "lumen" << false << QStringList{"lumen"};
        QTest::newRow("no option") << ""
                                   << "" << false << QStringList{};
    }

    void openAppOption()
    {
        QFETCH(QString, requested);
        QFETCH(QString, openedFirst);
        QFETCH(bool, modelAfterLoad);
        QFETCH(QStringList, path);
        // An empty request passes no options at all, not -openApp with an empty value.
        StoreNavigation navigation(
            arguments(requested.isEmpty() ? QStringList{} : QStringList{QStringLiteral("-openApp"), requested}));
        std::unique_ptr<StoreModel> model;
        // The catalog is already loaded when setModel runs, so the navigation has to act on the
        // option there, not on a later load.
        if (modelAfterLoad) {
            model = loadedModel();
            navigation.setModel(model.get());
        } else {
            model = m_fixture->makeModel();
            navigation.setModel(model.get());
            QVERIFY(!navigation.showsDetail()); // nothing to open before the catalog
            if (!openedFirst.isEmpty())
                navigation.openApp(openedFirst);
            // The option can act only after this load: the page, or the one opened first, shows up
            // only once the catalog is there.
            QCoro::waitFor(model->loadCatalog());
        }
        QCOMPARE(navigation.path(), path);
        // QStringList::value(0) gives an empty QString for an empty path, so rows with no page
        // expect an empty detail ID.
        QCOMPARE(navigation.detailProductID(), path.value(0));
        QCOMPARE(navigation.section(), QStringLiteral("explore"));
    }

    void openAppOptionActsOnlyWhenTheCatalogComesOrGoes()
    {
        // The first load opens the requested app, and back closes it again.
        StoreNavigation navigation(arguments({QStringLiteral("-openApp"), QStringLiteral("quire")}));
        const auto model = m_fixture->makeModel();
        navigation.setModel(model.get());
        QCoro::waitFor(model->loadCatalog());
        navigation.back();
        // Created after back, so the spy counts only what the second load emits.
        QSignalSpy path(&navigation, &StoreNavigation::pathChanged);
        // The same catalog again: still not empty, so the page the user left stays closed.
        QCoro::waitFor(model->loadCatalog());
        QCOMPARE(path.count(), 0);
    }

    // An app asked for over the bus: its page once the catalog is there, Explore for one it lacks.
    void anAppAskedForFromOutside()
    {
        // Starting in Updates lets the last check show that an unknown request moves the window,
        // not only that it stays on Explore.
        StoreNavigation navigation(arguments({QStringLiteral("-section"), QStringLiteral("updates")}));
        const auto model = m_fixture->makeModel();
        navigation.setModel(model.get());
        // The catalog is not loaded yet, so the request is held and no page opens until the load
        // below.
        navigation.showRequestedApp(QStringLiteral("quire"));
        QVERIFY(!navigation.showsDetail());
        QCoro::waitFor(model->loadCatalog());
        QCOMPARE(navigation.detailProductID(), QStringLiteral("quire"));
        // A product ID absent from the catalog, here shaped like a relative path, opens no page.
        navigation.showRequestedApp(QStringLiteral("../../etc"));
        QVERIFY(!navigation.showsDetail());
        QCOMPARE(navigation.section(), QStringLiteral("explore"));
    }

    void sidebarAndDetailPage_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("showsDetail");
        QTest::addColumn<int>("sectionChanges");
        // Columns: the sidebar name chosen, the section expected, whether the detail page stays
        // open, and how many sectionChanged signals the choice emits.
        QTest::newRow("another section closes the page") << "myApps"
                                                         << "myApps" << false << 1;
        // Choosing the section already shown changes nothing, so the open page stays and no signal
        // is sent.
        QTest::newRow("the selected section keeps it") << "updates"
                                                       << "updates" << true << 0;
        QTest::newRow("no section's name") << "nonsense"
                                           << "updates" << true << 0;
    }

    void sidebarAndDetailPage()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, section);
        QFETCH(bool, showsDetail);
        QFETCH(int, sectionChanges);
        StoreNavigation navigation(arguments({QStringLiteral("-section"), QStringLiteral("updates")}));
        // No model is set; openApp still opens the page, as backLeavesTheDetailPage also expects.
        navigation.openApp(QStringLiteral("lumen"));
        // Created after openApp, so only the emissions caused by select are counted.
        QSignalSpy sectionChanged(&navigation, &StoreNavigation::sectionChanged);
        navigation.select(chosen);
        QCOMPARE(navigation.section(), section);
        QCOMPARE(navigation.showsDetail(), showsDetail);
        QCOMPARE(sectionChanged.count(), sectionChanges);
    }

    void showSectionMessage_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("showsDetail");
        // Only a QString holding a raw section value acts; it switches the section and closes the
        // page.
        QTest::newRow("a section's raw value") << QVariant(QStringLiteral("myApps")) << "myApps" << false;
        QTest::newRow("a string that is none") << QVariant(QStringLiteral("nonsense")) << "explore" << true;
        // The number is not taken as a section; the page stays open and the section stays explore.
        QTest::newRow("a number") << QVariant(2) << "explore" << true;
        // A list of one string converts to that string; it is still no string.
        QTest::newRow("a list holding a raw value") << QVariant(QStringList{"myApps"}) << "explore" << true;
        // A null QVariant is ignored as well.
        QTest::newRow("nothing") << QVariant() << "explore" << true;
    }

    void showSectionMessage()
    {
        QFETCH(QVariant, object);
        QFETCH(QString, section);
        QFETCH(bool, showsDetail);
        // No options, so the window starts in explore and every row that ignores the message still
        // expects explore.
        StoreNavigation navigation(arguments({}));
        navigation.openApp(QStringLiteral("lumen"));
        navigation.showSection(object);
        QCOMPARE(navigation.section(), section);
        QCOMPARE(navigation.showsDetail(), showsDetail);
    }

    void backLeavesTheDetailPage()
    {
        StoreNavigation navigation(arguments({QStringLiteral("-section"), QStringLiteral("myApps")}));
        // Created before the first back, so all three later path changes are counted and the no-op
        // back adds nothing.
        QSignalSpy path(&navigation, &StoreNavigation::pathChanged);
        navigation.back(); // nothing open: nothing happens
        QCOMPARE(path.count(), 0);
        navigation.openApp(QStringLiteral("lumen"));
        // Opening a second page replaces the first rather than stacking it, so the path keeps one
        // ID.
        navigation.openApp(QStringLiteral("quire")); // one page at a time
        QCOMPARE(navigation.path(), QStringList{QStringLiteral("quire")});
        // While a page is open, the title still names the section from the options.
        QCOMPARE(navigation.sectionTitle(), QStringLiteral("My Apps"));
        navigation.back();
        QVERIFY(!navigation.showsDetail());
        QCOMPARE(navigation.detailProductID(), QString());
        QCOMPARE(navigation.section(), QStringLiteral("myApps"));
        // One pathChanged for each open, one for the replacement, one for back; the first back on
        // an empty path sent none.
        QCOMPARE(path.count(), 3);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, whose event loop the coroutine waits
// and signal deliveries rely on.
QTEST_GUILESS_MAIN(NavigationTest)
#include "tst_navigation.moc"
