#pragma once

#include "app/theme/providedsingleton.h"
#include "model/storeupdater.h"
#include "presentation/updatewindowstate.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// The store's own updater and its window's state, as the Account page and the update window
// reach them. The composition root owns both.
class AppUpdater : public QObject, public ProvidedSingleton<AppUpdater>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StoreUpdater *updater READ updater CONSTANT FINAL)
    Q_PROPERTY(UpdateWindowState *window READ window CONSTANT FINAL)

public:
    // No default: QML would construct its own instance instead of taking the provided one.
    AppUpdater(StoreUpdater *updater, UpdateWindowState *window, QObject *parent = nullptr)
        : QObject(parent), m_updater(updater), m_window(window)
    {}

    StoreUpdater *updater() const { return m_updater; }
    UpdateWindowState *window() const { return m_window; }

private:
    QPointer<StoreUpdater> m_updater;
    QPointer<UpdateWindowState> m_window;
};

// The core's types as the updater's QML names them.
struct StoreUpdaterForeign
{
    Q_GADGET
    QML_FOREIGN(StoreUpdater)
    QML_NAMED_ELEMENT(StoreUpdater)
    QML_UNCREATABLE("the store makes its one updater")
};

struct UpdateWindowStateForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateWindowState)
    QML_NAMED_ELEMENT(UpdateWindowState)
    QML_UNCREATABLE("the store makes the state of the update window")
};
