/*
 * Gathers the application's commands behind one object for the window's menu, its shortcuts and
 * the tray. Store update checks go to StoreUpdater, the app-update refresh goes to StoreStatus,
 * and quit ends the Qt application.
 */
#include "app/window/storecommands.h"

#include "model/storeupdater.h"
#include "presentation/storestatus.h"

#include <QCoreApplication>

StoreCommands::StoreCommands(StoreStatus *status, StoreUpdater *updater, QObject *parent)
    : QObject(parent), m_status(status), m_updater(updater)
{
    // The updater's signal is relayed so that bindings to canCheckForUpdates refresh.
    if (updater)
        connect(updater, &StoreUpdater::canCheckChanged, this, &StoreCommands::canCheckForUpdatesChanged);
}

bool StoreCommands::canCheckForUpdates() const
{
    return m_updater && m_updater->canCheck();
}

bool StoreCommands::offersStoreUpdates() const
{
    // With no updater this is true, while canCheckForUpdates stays false.
    return !m_updater || !m_updater->isFromPackageManager();
}

void StoreCommands::checkForUpdates()
{
    if (m_updater)
        m_updater->checkForUpdates();
}

QString StoreCommands::version() const
{
    return QCoreApplication::applicationVersion();
}

void StoreCommands::checkForAppUpdates()
{
    if (m_status)
        m_status->reload();
}

void StoreCommands::about()
{
    Q_EMIT aboutRequested();
}

void StoreCommands::quit()
{
    QCoreApplication::quit();
}
