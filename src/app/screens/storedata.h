#pragma once

#include "app/screens/offlineicons.h"
#include "app/theme/providedsingleton.h"
#include "model/appupdateschedule.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

class ActivityListModel;
class AppListModel;
class StoreModel;
class StoreResources;
class StoreStatus;

// What the screens read from the store: the model, its status, its apps as one shared list,
// what it did, the store's version, and the few desktop services a page calls on.
class StoreData : public QObject, public ProvidedSingleton<StoreData>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StoreModel *model READ model CONSTANT FINAL)
    Q_PROPERTY(StoreStatus *status READ status CONSTANT FINAL)
    Q_PROPERTY(AppListModel *apps READ apps CONSTANT FINAL)
    Q_PROPERTY(ActivityListModel *activity READ activity CONSTANT FINAL)
    Q_PROPERTY(AppUpdateSchedule *schedule READ schedule CONSTANT FINAL)
    Q_PROPERTY(QString version MEMBER m_version CONSTANT FINAL)
    Q_PROPERTY(QString appIcon MEMBER m_appIcon CONSTANT FINAL)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged FINAL)

public:
    // No default: QML would construct its own instance instead of taking the provided one.
    // Without resources, the store carries no icons of its own; without a schedule, the apps'
    // updates are checked only when the window opens or the user asks.
    StoreData(StoreModel *model, StoreStatus *status, const StoreResources *resources, AppUpdateSchedule *schedule,
              QObject *parent);
    ~StoreData() override;

    StoreModel *model() const { return m_model; }
    StoreStatus *status() const { return m_status; }
    AppListModel *apps() const { return m_apps.get(); }
    ActivityListModel *activity() const { return m_activity.get(); }
    AppUpdateSchedule *schedule() const { return m_schedule; }

    // The desktop asks for as little movement as possible.
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    // A section's title and its sidebar symbol, by raw value; empty for no section.
    Q_INVOKABLE QString sectionTitle(const QString &section) const;
    Q_INVOKABLE QString sectionSymbol(const QString &section) const;

    // The icon the store carries for the app, as a file URL; empty when it carries none.
    Q_INVOKABLE QUrl offlineIcon(const QString &productID) const;
    // In the default browser; HTTPS addresses only.
    Q_INVOKABLE void openURL(const QUrl &url) const;
    Q_INVOKABLE void copyText(const QString &text) const;

Q_SIGNALS:
    void reduceMotionChanged();

private:
    QPointer<StoreModel> m_model;
    QPointer<StoreStatus> m_status;
    std::unique_ptr<AppListModel> m_apps;
    std::unique_ptr<ActivityListModel> m_activity;
    QPointer<AppUpdateSchedule> m_schedule;
    QString m_version; // the bundle's short version, "1.0" when it has none
    QString m_appIcon;
    OfflineIcons m_offlineIcons;
    bool m_reduceMotion = false;
};
