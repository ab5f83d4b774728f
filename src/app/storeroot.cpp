#include "app/storeroot.h"

#include "app/desktop/desktopnotifications.h"
#include "app/desktop/desktopsettings.h"
#include "app/desktop/meteredconnection.h"
#include "app/desktop/singleinstance.h"
#include "app/desktop/storemenuentry.h"
#include "app/desktop/updatenotifier.h"
#include "app/images/imageloader.h"
#include "app/images/imagesession.h"
#include "app/images/localonlynetwork.h"
#include "app/screens/storedata.h"
#include "app/theme/appearancesetting.h"
#include "app/theme/storepalette.h"
#include "app/tray/trayicon.h"
#include "app/tray/trayitem.h"
#include "app/updater/appupdater.h"
#include "app/window/desktopchrome.h"
#include "app/window/startatlogin.h"
#include "app/window/storecommands.h"
#include "app/window/storeresources.h"
#include "app/window/storewindow.h"
#include "app/window/windowshot.h"
#include "model/appupdateschedule.h"
#include "model/storemodel.h"
#include "platform/bundle.h"
#include "platform/locations.h"
#include "platform/loginitem.h"
#include "presentation/storestatus.h"
#include "selfupdate/updaterconfiguration.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TesselStore_ThemePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_StylePlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_UpdaterPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_WindowPlugin)
Q_IMPORT_QML_PLUGIN(TesselStore_ScreensPlugin)

namespace {

// The model over the real machine; it warms the image caches with every catalog it loads.
std::unique_ptr<StoreModel> makeModel(StoreEnvironment environment, ImageLoader *images)
{
    environment.prefetchImages = [images](const QList<CatalogApp> &apps) { images->prefetch(apps); };
    return std::make_unique<StoreModel>(std::move(environment));
}

// The store's own updates go through the same session, verifier and machine as the apps'. A
// new copy of the store has taken this one's place once it holds the store's name.
StoreUpdater::Services updaterServices(const StoreEnvironment &environment)
{
    StoreUpdater::Services services = StoreUpdater::Services::of(environment);
    services.replaced = [] { return SingleInstance::isClaimed(); };
    return services;
}

// How long a store started by the session waits for the desktop's panel before it opens its
// window, as nothing else could open it.
constexpr std::chrono::seconds trayWait{10};

// How long the services wait for a window's first frame at most.
constexpr std::chrono::seconds firstFrameWait{2};

} // namespace

StoreRoot::StoreRoot(QQmlApplicationEngine *engine, StoreResources *resources, QObject *parent)
    : QObject(parent), m_engine(engine), m_resources(resources), m_environment(StoreEnvironment::standard(this)),
      m_images(std::make_unique<ImageLoader>(ImageDiskCache::standard(), std::make_unique<ImageSession>())),
      m_model(makeModel(m_environment, m_images.get())), m_palette(std::make_unique<StorePalette>(nullptr)),
      m_appearance(std::make_unique<AppearanceSetting>(UserDefaults::standard(), m_palette.get())),
      m_status(std::make_unique<StoreStatus>(m_model.get())),
      m_schedule(std::make_unique<AppUpdateSchedule>(m_model.get(), UserDefaults::standard(),
                                                     [] { return MeteredConnection::isMetered(); })),
      m_updater(
          std::make_unique<StoreUpdater>(Bundle::main(), UserDefaults::standard(), updaterServices(m_environment))),
      m_updateWindow(std::make_unique<UpdateWindowState>(m_updater.get())),
      m_updaterForQml(std::make_unique<AppUpdater>(m_updater.get(), m_updateWindow.get())),
      m_commands(std::make_unique<StoreCommands>(m_status.get(), m_updater.get())),
      m_window(std::make_unique<StoreWindow>(nullptr)), m_desktop(std::make_unique<DesktopChrome>(nullptr)),
      m_desktopSettings(std::make_unique<DesktopSettings>()),
      m_data(std::make_unique<StoreData>(m_model.get(), m_status.get(), resources, m_schedule.get(), nullptr))
{
    m_engine->addImportPath(QStringLiteral(":/qt/qml"));
    LocalOnlyNetwork::install(m_engine);
    StoreResources::provide(m_resources);
    StorePalette::provide(m_palette.get());
    AppearanceSetting::provide(m_appearance.get());
    AppUpdater::provide(m_updaterForQml.get());
    StoreCommands::provide(m_commands.get());
    StoreWindow::provide(m_window.get());
    DesktopChrome::provide(m_desktop.get());
    ImageLoader::provide(m_images.get());
    StoreData::provide(m_data.get());
    // Only a store in its bundle can be started by the session: the entry names the bundle.
    std::optional<LoginItem> loginItem;
    if (Bundle::main().path().endsWith(QLatin1String(".app")))
        loginItem.emplace(Locations::standard().configHome + QStringLiteral("/autostart"), Bundle::main().path());
    m_startAtLogin = std::make_unique<StartAtLogin>(std::move(loginItem), nullptr);
    StartAtLogin::provide(m_startAtLogin.get());
    m_window->open = [this] { openWindow(); };

    // The desktop's mode, which "system" follows, and its title-bar habits, kept current.
    const auto followDesktop = [this] {
        m_appearance->setSystemPrefersDark(m_desktopSettings->prefersDark());
        m_desktop->set(m_desktopSettings->closeButtonLeading(),
                       TitleBand::Action(m_desktopSettings->doubleClickAction()));
        m_data->setReduceMotion(m_desktopSettings->reduceMotion());
    };
    for (auto changed : {&DesktopSettings::prefersDarkChanged, &DesktopSettings::closeButtonLeadingChanged,
                         &DesktopSettings::doubleClickActionChanged, &DesktopSettings::reduceMotionChanged})
        connect(m_desktopSettings.get(), changed, this, followDesktop);
    followDesktop();

    // Installed copies may have changed while the store was in the background.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_model->applicationBecameActive();
    });
    connect(m_updateWindow.get(), &UpdateWindowState::changed, this, [this] {
        if (m_updateWindow->isVisible())
            openUpdateWindow();
    });

    // Outside an application bundle nothing else gives the window the store's icon.
    if (!Bundle::main().path().endsWith(QLatin1String(".app"))) {
        if (const std::optional<QString> icon = m_resources->appIconPath())
            QGuiApplication::setWindowIcon(QIcon(*icon));
    }
}

StoreRoot::~StoreRoot()
{
    // The windows go before what they show: a window that outlived the updater or the model
    // would evaluate its bindings against objects already gone.
    qDeleteAll(m_engine->rootObjects());
}

void StoreRoot::startOnDesktop(SingleInstance *instance)
{
    connect(instance, &SingleInstance::activated, this, &StoreRoot::activate);
    connect(m_updater.get(), &StoreUpdater::relaunching, instance, &SingleInstance::release);
    connect(m_updater.get(), &StoreUpdater::stayed, instance, [instance] { instance->claim({}); });
    m_onDesktop = true;
}

void StoreRoot::startServices()
{
    if (m_servicesStarted)
        return;
    m_servicesStarted = true;
    m_updater->start();
    if (m_onDesktop)
        startDesktopServices();
}

void StoreRoot::startDesktopServices()
{
    // The window lives on in the tray once closed, and only Quit ends the store. Where the
    // desktop shows no tray, nothing could bring a closed window back: closing it ends the store.
    m_tray = std::make_unique<TrayItem>(m_model.get(), m_commands.get(), m_window.get());
    QGuiApplication::setQuitOnLastWindowClosed(!m_tray->isShown());
    connect(m_tray.get(), &TrayItem::shown, this, [] { QGuiApplication::setQuitOnLastWindowClosed(false); });

    // While it runs, window open or not, the store looks after the apps' updates and says so.
    m_notifications = std::make_unique<DesktopNotifications>();
    m_notifier = std::make_unique<UpdateNotifier>(m_schedule.get(), m_model.get(), m_notifications.get(), [this] {
        activate({{QStringLiteral("section"), QStringLiteral("updates")}});
    });
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), m_schedule.get(), SLOT(sleepChanged(bool)));
    m_schedule->start();

    // Run from its bundle, the store is in the desktop's menu like the apps it installs; an entry
    // of a store bundle deleted since goes. A system package brings its own entries, which go
    // with it: one of the user's would outlive the package.
    const Locations &locations = m_environment.locations;
    StoreMenuEntry::removeIfGone(locations);
    const Bundle running = Bundle::main();
    if (running.path().endsWith(QLatin1String(".app")) &&
        !UpdaterConfiguration::fromPackageManager(running.infoDictionary().value_or(QVariantMap())))
        StoreMenuEntry::registerBundle(locations, running.path(), TrayIcon::symbolicName, TrayIcon::symbolicSvg());
}

bool StoreRoot::takePicture(const WindowShot &shot)
{
    // A picture shows the appearance asked for, whatever the desktop prefers.
    m_appearance->setAppearance(shot.dark ? QStringLiteral("dark") : QStringLiteral("light"));
    connect(m_engine, &QQmlApplicationEngine::objectCreated, this, [this, shot](QObject *created) {
        auto *window = qobject_cast<QQuickWindow *>(created);
        if (window && shot.pictures(window))
            shot.arrange(window, [this, shot] {
                return isSettled() && (!shot.downloading || showsDownload(*shot.downloading));
            });
    });
    openWindow();
    return !m_engine->rootObjects().isEmpty();
}

void StoreRoot::activate(const QVariantMap &options)
{
    // A session starting the store again finds it running: it stays in the tray.
    if (options.value(QStringLiteral("background")).toBool())
        return;
    m_window->show(StoreSections::fromRawValue(options.value(QStringLiteral("section")).toString()));
    const QString app = options.value(QStringLiteral("openApp")).toString();
    if (!app.isEmpty())
        Q_EMIT m_window->openAppRequested(app);
}

bool StoreRoot::isSettled() const
{
    return m_status->loadState() != StoreModel::LoadState::Loading && !m_status->checking();
}

bool StoreRoot::showsDownload(const QString &productID)
{
    const auto job = m_model->jobs().constFind(productID);
    if (job == m_model->jobs().constEnd()) {
        const QList<CatalogApp> &apps = m_model->apps();
        const auto app = std::find_if(apps.cbegin(), apps.cend(), [&productID](const CatalogApp &candidate) {
            return candidate.productID == productID;
        });
        if (app != apps.cend())
            m_model->install(*app);
        return false;
    }
    return job->progress.fraction() >= 1.0 / 3;
}

void StoreRoot::openUpdateWindow()
{
    if (m_updateWindowOpen)
        return;
    m_updateWindowOpen = true;
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/TesselStore/Updater/UpdateWindow.qml")));
}

void StoreRoot::openWindow()
{
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/TesselStore/Window/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(m_engine->rootObjects().size() - 1));
    if (StoreWindow::isMainWindow(window)) {
        connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
            if (!visible)
                window->deleteLater();
        });
    }
    // What the first frame does not need waits for it: hashing the store's own bundle for its
    // updater would take both cores from the window, and the tray, the notifications and the
    // system bus cost a few round trips each. A window that never draws waits no longer than
    // a moment.
    if (window && !m_servicesStarted) {
        connect(window, &QQuickWindow::frameSwapped, this, &StoreRoot::startServices,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        QTimer::singleShot(firstFrameWait, this, &StoreRoot::startServices);
    } else {
        startServices();
    }
    // Each window's content starts the whole refresh when it appears.
    m_commands->checkForAppUpdates();
}

void StoreRoot::startInBackground()
{
    startServices();
    m_commands->checkForAppUpdates();
    // The panel may come a little after the store at login.
    if (!m_tray || m_tray->isShown())
        return;
    QTimer::singleShot(trayWait, this, [this] {
        if (!m_tray->isShown())
            openWindow();
    });
}
