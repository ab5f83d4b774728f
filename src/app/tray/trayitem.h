#pragma once

#include "app/tray/trayhost.h"
#include "shell/statusmenu.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

class StoreCommands;
class StoreModel;
class StoreWindow;

// The store's item in the desktop's tray, there for the whole run, also while no window is
// open, from the moment the desktop has a tray. Its menu is rebuilt from the current state
// each time it is about to show, so it never shows a stale count.
class TrayItem : public QObject
{
    Q_OBJECT

public:
    TrayItem(StoreModel *model, StoreCommands *commands, StoreWindow *window, QObject *parent = nullptr);

    // Whether the desktop shows the item; where it does not, nothing could bring a closed
    // window back.
    bool isShown() const;

Q_SIGNALS:
    // The item went into a tray that came after the store.
    void shown();

private:
    // Shows the item when there is a tray; registers it anew with a tray that came back.
    void showInTray();
    void rebuild();
    QAction *actionFor(const StatusMenu::Entry &entry);

    QPointer<StoreModel> m_model;
    QPointer<StoreCommands> m_commands;
    QPointer<StoreWindow> m_window;
    QMenu m_menu;
    TrayHost m_host;
    std::unique_ptr<QSystemTrayIcon> m_item; // none before there is a tray
};
