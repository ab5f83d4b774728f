/*
 * Registers the core's presentation classes and AppState's enumerations with QML through foreign
 * declarations, so the core's own headers carry no QML macros. Each struct is a Q_GADGET with
 * QML_FOREIGN for one core type and QML_NAMED_ELEMENT for its QML name. Qt's type registration
 * reads these macros at build time; nothing here runs.
 */
#pragma once

#include "model/appupdateschedule.h"
#include "model/storemodel.h"
#include "presentation/activitylistmodel.h"
#include "presentation/appfiltermodel.h"
#include "presentation/appitem.h"
#include "presentation/applistmodel.h"
#include "presentation/appstate.h"
#include "presentation/herocarouselstate.h"
#include "presentation/screenshotviewerstate.h"
#include "presentation/storenavigation.h"
#include "presentation/storestatus.h"

#include <QQmlEngine>

// The core's presentation objects as the screens name them. The core knows nothing of QML;
// these declarations give its types their QML names here.

struct AppItemForeign
{
    // This and the four structs after it carry no QML_UNCREATABLE, unlike those from
    // StoreModelForeign on.
    Q_GADGET
    QML_FOREIGN(AppItem)
    QML_NAMED_ELEMENT(AppItem)
};

struct AppFilterModelForeign
{
    Q_GADGET
    QML_FOREIGN(AppFilterModel)
    QML_NAMED_ELEMENT(AppFilterModel)
};

struct StoreNavigationForeign
{
    Q_GADGET
    QML_FOREIGN(StoreNavigation)
    QML_NAMED_ELEMENT(StoreNavigation)
};

struct ScreenshotViewerStateForeign
{
    Q_GADGET
    QML_FOREIGN(ScreenshotViewerState)
    QML_NAMED_ELEMENT(ScreenshotViewerState)
};

struct HeroCarouselStateForeign
{
    Q_GADGET
    QML_FOREIGN(HeroCarouselState)
    QML_NAMED_ELEMENT(HeroCarouselState)
};

// From here on, QML may name each type for properties and enumerations, but declaring one fails
// with the given message; their single instances are reached through StoreData's properties.
struct StoreModelForeign
{
    Q_GADGET
    QML_FOREIGN(StoreModel)
    QML_NAMED_ELEMENT(StoreModel)
    QML_UNCREATABLE("the store has one model, StoreData.model")
};

struct StoreStatusForeign
{
    Q_GADGET
    QML_FOREIGN(StoreStatus)
    QML_NAMED_ELEMENT(StoreStatus)
    QML_UNCREATABLE("the store has one status, StoreData.status")
};

struct AppListModelForeign
{
    Q_GADGET
    QML_FOREIGN(AppListModel)
    QML_NAMED_ELEMENT(AppListModel)
    QML_UNCREATABLE("the store has one list of apps, StoreData.apps")
};

struct AppUpdateScheduleForeign
{
    Q_GADGET
    QML_FOREIGN(AppUpdateSchedule)
    QML_NAMED_ELEMENT(AppUpdateSchedule)
    QML_UNCREATABLE("the store has one schedule, StoreData.schedule")
};

struct ActivityListModelForeign
{
    Q_GADGET
    QML_FOREIGN(ActivityListModel)
    QML_NAMED_ELEMENT(ActivityListModel)
    QML_UNCREATABLE("the store has one history, StoreData.activity")
};

// AppState's enumerations, as AppState.Get and so on.
namespace AppStateForeign {
// Q_NAMESPACE gives this namespace the static meta-object that the QML macros attach to.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AppState)
QML_NAMED_ELEMENT(AppState)
} // namespace AppStateForeign
