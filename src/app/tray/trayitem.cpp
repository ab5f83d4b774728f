/*
 * Puts the store's item into the desktop tray and keeps its context menu current. The item is made
 * only once TrayHost reports a tray, because the first item made fixes which kind of tray the
 * process uses. When a watcher appears later, the existing item is hidden and shown so that it
 * registers again. The menu is cleared and refilled from StatusMenu's entries each time it is
 * about to open. Each entry's action reaches the model, the commands or the window through guarded
 * pointers that may have become null.
 */
#include "app/tray/trayitem.h"

#include "app/tray/trayicon.h"
#include "app/window/storecommands.h"
#include "app/window/storewindow.h"
#include "model/storemodel.h"

#include <QLocale>

TrayItem::TrayItem(StoreModel *model, StoreCommands *commands, StoreWindow *window, QObject *parent)
    : QObject(parent), m_model(model), m_commands(commands), m_window(window)
{
    connect(&m_menu, &QMenu::aboutToShow, this, &TrayItem::rebuild);
    // Built once now so the menu has content before its first opening, and again on every opening
    // after that.
    rebuild();
    connect(&m_host, &TrayHost::appeared, this, &TrayItem::showInTray);
    showInTray();
}

bool TrayItem::isShown() const
{
    return m_item && m_item->isVisible();
}

void TrayItem::showInTray()
{
    // Without a tray no item is made, so Qt's choice of tray kind waits until there is one.
    if (!m_host.isPresent())
        return;
    if (m_item) {
        // Hidden and shown, the item registers with the tray that came back.
        m_item->hide();
        m_item->show();
        return;
    }
    m_item = std::make_unique<QSystemTrayIcon>(TrayIcon::icon());
    m_item->setToolTip(QStringLiteral("Tessel Store"));
    m_item->setContextMenu(&m_menu);
    // A click on the item itself opens the window; the menu opens on the other button.
    connect(m_item.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_window)
            m_window->show();
    });
    m_item->show();
    // When this runs from the constructor, no receiver can be connected yet, so only an item made
    // after a later tray arrival is heard.
    Q_EMIT shown();
}

void TrayItem::rebuild()
{
    // Items of the last opening go (the menu owns and deletes them), and their connections.
    m_menu.clear();
    // A missing model or command object counts as no updates and no check offered.
    const int updates = m_model ? int(m_model->updates().size()) : 0;
    const bool canCheck = m_commands && m_commands->canCheckForUpdates();
    const bool fromPackageManager = m_commands && !m_commands->offersStoreUpdates();
    for (const StatusMenu::Entry &entry : StatusMenu::entries(updates, canCheck, fromPackageManager))
        m_menu.addAction(actionFor(entry));
}

QAction *TrayItem::actionFor(const StatusMenu::Entry &entry)
{
    using Kind = StatusMenu::Entry::Kind;
    // Parented to the menu, so the menu's clear deletes it. Each connection uses the action as its
    // context, so it ends together with the action.
    auto *action = new QAction(&m_menu);
    const auto run = [action](auto &&work) { QObject::connect(action, &QAction::triggered, action, work); };
    switch (entry.kind) {
    case Kind::Separator:
        action->setSeparator(true);
        break;
    case Kind::OpenStore:
        action->setText(tr("Open Tessel Store"));
        run([this] {
            if (m_window)
                m_window->show();
        });
        break;
    case Kind::UpdateAll:
        // The count is formatted for the user's locale, so 1200 may read as "1,200" in an English
        // locale.
        action->setText(tr("Update All (%1)").arg(QLocale().toString(entry.count)));
        // Started, not awaited: the menu closes at once and each job shows in the model.
        run([this] {
            if (m_model)
                m_model->updateAll();
        });
        break;
    case Kind::UpToDate:
        action->setText(tr("Everything is up to date."));
        action->setEnabled(false);
        break;
    case Kind::CheckAppUpdates:
        action->setText(tr("Check for App Updates"));
        run([this] {
            if (m_commands)
                m_commands->checkForAppUpdates();
        });
        break;
    case Kind::CheckStoreUpdate:
        action->setText(tr("Check for Updates…"));
        action->setEnabled(entry.enabled);
        run([this] {
            if (m_commands)
                m_commands->checkForUpdates();
        });
        break;
    case Kind::Quit:
        action->setText(tr("Quit Tessel Store"));
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
        run([this] {
            if (m_commands)
                m_commands->quit();
        });
        break;
    }
    return action;
}
