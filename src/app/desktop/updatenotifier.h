#pragma once

#include "app/desktop/desktopnotifications.h"

#include <QObject>
#include <functional>

class AppUpdateSchedule;
class StoreModel;

// Tells the person of what the scheduled checks found and automatic updates did, in desktop
// notifications: new updates with "Update All" and "Show", an important update alone and
// critical, the apps updated, an update that failed.
class UpdateNotifier : public QObject
{
    Q_OBJECT

public:
    // show opens the window on Updates.
    UpdateNotifier(AppUpdateSchedule *schedule, StoreModel *model, DesktopNotifications *notifications,
                   std::function<void()> show, QObject *parent = nullptr);
};
