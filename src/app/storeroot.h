#pragma once

#include "model/storeenvironment.h"

#include <QObject>
#include <QVariantMap>
#include <memory>

class AppUpdateSchedule;
class AppUpdater;
class AppearanceSetting;
class DesktopChrome;
class DesktopNotifications;
class DesktopSettings;
class ImageLoader;
class QQmlApplicationEngine;
class SingleInstance;
class StoreCommands;
class StoreModel;
class StoreData;
class StartAtLogin;
class StorePalette;
class StoreResources;
class StoreStatus;
class StoreUpdater;
class StoreWindow;
class TrayItem;
class UpdateNotifier;
class UpdateWindowState;
struct WindowShot;

// The application's composition root: it makes every process-wide object once (the machine's
// environment with its one network session and verifier, the model, the image loader, the
// updater, the tray item) or takes it from main (the resources, the store's one instance),
// hands them to QML as its singletons and to whoever needs them, and opens the main window.
class StoreRoot : public QObject
{
    Q_OBJECT

public:
    // The resources are main's, made before any text; they outlive the root.
    StoreRoot(QQmlApplicationEngine *engine, StoreResources *resources, QObject *parent = nullptr);
    ~StoreRoot() override;

    StoreModel *model() const { return m_model.get(); }
    AppearanceSetting *appearance() const { return m_appearance.get(); }
    StoreCommands *commands() const { return m_commands.get(); }
    StoreWindow *window() const { return m_window.get(); }
    // None before startOnDesktop() and the services' start.
    TrayItem *tray() const { return m_tray.get(); }

    // Puts the store on the desktop: its item in the tray (closing the window leaves it there),
    // its entry in the application menu, and the store's one instance, whose later launches
    // come here and which the store's own update hands over. The tray and the menu entry come
    // with the other services, after the window's first frame.
    void startOnDesktop(SingleInstance *instance);

    // Opens the window for the picture the options ask for, in a store of its own (no tray, no
    // name on the bus); false when it did not open.
    bool takePicture(const WindowShot &shot);

    // Another launch asked for the window: shows it, on the section and app page it names.
    void activate(const QVariantMap &options);

    // Whether the store has finished what it started: the catalog, installed copies and feeds.
    bool isSettled() const;

    // For a picture of a download under way: starts the app's install the first time it is
    // asked, and is true once a third of its download has come.
    bool showsDownload(const QString &productID);

    // Opens a main window on the store's content; every new window loads the store again. A
    // closed window is gone: the next one is new, at its default size.
    void openWindow();

    // The store without a window, as a session starts it: it loads all the same, for the tray,
    // and opens its window after all when no tray has come within a few seconds.
    void startInBackground();

private:
    // Starts, once, what the window's first frame does not need: the store's own updater and,
    // on the desktop, the tray, the notifications, the update schedule and the menu entry.
    void startServices();
    void startDesktopServices();
    // The updater's window, made the first time it has something to show.
    void openUpdateWindow();

    QQmlApplicationEngine *m_engine;
    StoreResources *m_resources;
    StoreEnvironment m_environment;
    std::unique_ptr<ImageLoader> m_images;
    // The store's one model; gone before the application is, with its transfers.
    std::unique_ptr<StoreModel> m_model;
    std::unique_ptr<StorePalette> m_palette;
    std::unique_ptr<AppearanceSetting> m_appearance;
    std::unique_ptr<StoreStatus> m_status;
    std::unique_ptr<AppUpdateSchedule> m_schedule;
    std::unique_ptr<StoreUpdater> m_updater;
    std::unique_ptr<UpdateWindowState> m_updateWindow;
    std::unique_ptr<AppUpdater> m_updaterForQml;
    std::unique_ptr<StoreCommands> m_commands;
    std::unique_ptr<StoreWindow> m_window;
    std::unique_ptr<DesktopChrome> m_desktop;
    std::unique_ptr<DesktopSettings> m_desktopSettings;
    std::unique_ptr<StoreData> m_data;
    std::unique_ptr<StartAtLogin> m_startAtLogin;
    std::unique_ptr<TrayItem> m_tray;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<UpdateNotifier> m_notifier;
    bool m_updateWindowOpen = false;
    bool m_onDesktop = false;
    bool m_servicesStarted = false;
};
