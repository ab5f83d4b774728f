/*
 * Turns the update schedule's signals into desktop notifications and carries chosen actions back.
 * Each schedule signal builds an UpdateNotice and sends it with its own urgency and actions
 * through DesktopNotifications. Its actionInvoked signal then maps the update-all key to the
 * model's updateAll and the show key to the show callback.
 */
#include "app/desktop/updatenotifier.h"

#include "model/appupdateschedule.h"
#include "presentation/updatenotices.h"

namespace {

const QString updateAllKey = QStringLiteral("update-all");
const QString showKey = QStringLiteral("show");

} // namespace

UpdateNotifier::UpdateNotifier(AppUpdateSchedule *schedule, StoreModel *model, DesktopNotifications *notifications,
                               std::function<void()> show, QObject *parent)
    : QObject(parent)
{
    using Urgency = DesktopNotifications::Urgency;
    // Offered with found and important updates; the updated notice carries no actions, and a
    // failed one only Show.
    const QList<DesktopNotifications::Action> actions{{updateAllKey, UpdateNotice::updateAll()},
                                                      {showKey, UpdateNotice::show()}};
    const auto notify = [notifications](const UpdateNotice &notice, const QList<DesktopNotifications::Action> &with,
                                        Urgency urgency) {
        notifications->notify(notice.title, notice.body, with, urgency);
    };
    // The lambdas capture model, notify and actions by copy, and this as context ends the
    // connections with the notifier.
    connect(schedule, &AppUpdateSchedule::updatesFound, this, [=](const QList<CatalogApp> &apps) {
        notify(UpdateNotice::available(apps, model->language()), actions, Urgency::Normal);
    });
    connect(schedule, &AppUpdateSchedule::importantUpdateFound, this,
            [=](const CatalogApp &app) { notify(UpdateNotice::important(app), actions, Urgency::Critical); });
    connect(schedule, &AppUpdateSchedule::appsUpdated, this, [=](const QList<CatalogApp> &apps) {
        notify(UpdateNotice::updated(apps, model->language()), {}, Urgency::Normal);
    });
    connect(schedule, &AppUpdateSchedule::updateFailed, this, [=](const CatalogApp &app) {
        notify(UpdateNotice::failed(app), {{showKey, UpdateNotice::show()}}, Urgency::Normal);
    });
    // Keys other than these two are ignored.
    connect(notifications, &DesktopNotifications::actionInvoked, this, [model, show](const QString &key) {
        if (key == updateAllKey)
            model->updateAll();
        else if (key == showKey)
            show();
    });
}
