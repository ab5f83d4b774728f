#pragma once

#include "app/theme/providedsingleton.h"

#include <QPointer>
#include <QQmlEngine>

class StoreUpdater;
class StoreStatus;

// The application's commands, as the window's shortcuts and menu offer them.
class StoreCommands : public QObject, public ProvidedSingleton<StoreCommands>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged FINAL)
    Q_PROPERTY(bool offersStoreUpdates READ offersStoreUpdates CONSTANT FINAL)
    Q_PROPERTY(QString version READ version CONSTANT FINAL)

public:
    // Without an updater the store's own check is never offered.
    StoreCommands(StoreStatus *status, StoreUpdater *updater, QObject *parent = nullptr);

    // The store's own updater: whether a check may start now, and starting one, for the
    // command menu and the tray alike.
    bool canCheckForUpdates() const;
    // False where the system's package manager updates the store: no check is offered at all.
    bool offersStoreUpdates() const;
    Q_INVOKABLE void checkForUpdates();
    QString version() const;

    // Starts the whole refresh and returns at once.
    Q_INVOKABLE void checkForAppUpdates();
    Q_INVOKABLE void about();
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    // The window shows its About panel.
    void aboutRequested();

private:
    QPointer<StoreStatus> m_status;
    QPointer<StoreUpdater> m_updater;
};
