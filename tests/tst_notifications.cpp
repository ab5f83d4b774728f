/*
 * Checks desktop update notifications end to end: a notification server object on its own session
 * bus connection records each Notify call and can emit ActionInvoked as if the user chose an
 * action. AppShelf, ReleaseFactory and TestServer publish signed releases that the store model
 * really installs. AppUpdateSchedule runs the checks; UpdateNotifier turns their results into
 * notifications through DesktopNotifications and answers chosen actions, calling the lambda it is
 * given for "show".
 */
#include "app/desktop/desktopnotifications.h"
#include "app/desktop/updatenotifier.h"
#include "codesign/bundlesignatureverifier.h"
#include "harness/appshelf.h"
#include "harness/catalogfixtures.h"
#include "harness/modelfixture.h"
#include "harness/releasefactory.h"
#include "harness/testserver.h"
#include "model/appupdateschedule.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QSignalSpy>
#include <QTest>
#include <qcorotask.h>

// A stand-in notification server on the private session bus, as a desktop runs one: it keeps
// what it was asked to show, and can say an action was chosen.
class StandInNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One record per Notify call, keeping only the fields the test checks.
    struct Shown
    {
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;

    // A separately named connection, so Qt keeps it apart from the default session connection; the
    // object path and service name registered on it route Notify calls for the notification
    // service to this object.
    StandInNotificationServer() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in server"))
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // The id is not checked here, so the code under test has to ignore ids it never got.
    void choose(uint id, const QString &action) { Q_EMIT ActionInvoked(id, action); }

public Q_SLOTS:
    // The unnamed parameters (application name, id to replace, icon, timeout) are ignored.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        shown.append({summary, body, actions, hints});
        // Returns the count after appending, so ids start at 1 and the nth notification shown has
        // id n.
        return uint(shown.size());
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &actionKey);

private:
    QDBusConnection m_bus;
};

class NotificationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A scheduled check that finds updates gives one notification with both actions, an
    // important update its own critical one, and "Update All" updates; a second check with
    // nothing new gives none, and automatic updates say what they updated.
    void newUpdatesAreToldOnceAndUpdateAllWorks()
    {
        StandInNotificationServer server;
        CatalogFixtures::Signer signer;
        TestServer service;
        QTemporaryDir folder;
        ReleaseFactory releases(folder.path());
        AppShelf shelf(signer, service, releases);
        ModelFixture fixture(signer, service.url());
        // Bundles are checked against the anchors of the same ReleaseFactory that builds them, so
        // the published releases can install.
        fixture.environment.verifier = std::make_shared<BundleSignatureVerifier>(releases.anchors());
        // Both installed builds are older than the ones published below: 310 against 320, and 10
        // against 20.
        shelf.preinstall(QStringLiteral("lumen"), QStringLiteral("310"),
                         fixture.environment.locations.userApplications());
        shelf.preinstall(QStringLiteral("quire"), QStringLiteral("10"),
                         fixture.environment.locations.userApplications());
        const Publication quire = shelf.zipped(QStringLiteral("quire"), QStringLiteral("20"));
        shelf.publish({shelf.zipped(QStringLiteral("lumen"), QStringLiteral("320")), quire});
        // The second app's feed has a criticalUpdate element put into its item, which makes its
        // update the important one.
        service.respond("/feeds/quire.xml",
                        HttpResponse::ok(AppShelf::feed(quire.build, service.url("/archives/" + quire.file).toString(),
                                                        quire.signature)
                                             .replace("<item>", "<item><sparkle:criticalUpdate/>"),
                                         "application/rss+xml"));
        const auto model = AppShelf::loadedModel(fixture);
        AppUpdateSchedule schedule(model.get(), fixture.environment.defaults, [] { return false; });
        DesktopNotifications notifications;
        int shows = 0;
        UpdateNotifier notifier(&schedule, model.get(), &notifications, [&shows] { ++shows; });

        QCoro::waitFor(schedule.check());
        // QTRY waits because the notifications arrive through the bus; the important one comes
        // first with urgency 2, the grouped one after it with urgency 1.
        QTRY_COMPARE(server.shown.size(), 2);
        QCOMPARE(server.shown[0].summary, QStringLiteral("An important update of QUIRE is available"));
        QCOMPARE(server.shown[0].hints.value(QStringLiteral("urgency")).toInt(), 2);
        QCOMPARE(server.shown[1].summary, QStringLiteral("An app update is available"));
        QCOMPARE(server.shown[1].body, QStringLiteral("LUMEN")); // the fixture catalog names it so
        // Actions alternate key and label: two actions make four entries.
        QCOMPARE(server.shown[1].actions, (QStringList{QStringLiteral("update-all"), QStringLiteral("Update All"),
                                                       QStringLiteral("show"), QStringLiteral("Show")}));
        QCOMPARE(server.shown[1].hints.value(QStringLiteral("urgency")).toInt(), 1);
        // A second check with nothing new; the fixed wait gives a stray notification time to
        // arrive before the count is checked.
        QCoro::waitFor(schedule.check());
        QTest::qWait(200);
        QCOMPARE(server.shown.size(), 2);

        // Id 2 is the grouped notification, the second one shown.
        server.choose(2, QStringLiteral("show"));
        QTRY_COMPARE(shows, 1);
        // Choosing "update-all" installs the published build of the first app.
        server.choose(2, QStringLiteral("update-all"));
        QTRY_COMPARE(model->installed().value(QStringLiteral("lumen")).build, QStringLiteral("320"));
        // Another program's notification is not ours to act on.
        server.choose(7, QStringLiteral("show"));
        QTest::qWait(100);
        QCOMPARE(shows, 1);

        // Waits until the second app also ends at its published build, so the next check sees only
        // the newer release published below.
        QTRY_COMPARE(model->installed().value(QStringLiteral("quire")).build, QStringLiteral("20"));
        shelf.publish({shelf.zipped(QStringLiteral("lumen"), QStringLiteral("330"))});
        schedule.setAutomaticUpdates(true);
        QCoro::waitFor(schedule.check());
        // With automatic updates on, the new build is installed, and the third notification says
        // so instead of offering it.
        QTRY_COMPARE(server.shown.size(), 3); // updated, so not told as available
        QCOMPARE(server.shown.last().summary, QStringLiteral("LUMEN was updated"));
        QVERIFY(server.shown.last().actions.isEmpty());
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_notifications.moc"
