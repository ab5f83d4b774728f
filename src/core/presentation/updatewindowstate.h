#pragma once

#include "model/storeupdatestate.h"

#include <QObject>
#include <QVariantList>

class StoreUpdater;

// What the store's own update window shows: the title and text of the updater's phase, its
// progress, and which of its buttons are there and enabled. The window only binds.
class UpdateWindowState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList notes READ notes NOTIFY changed FINAL)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed FINAL)
    Q_PROPERTY(bool progressKnown READ progressKnown NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool showsChoices READ showsChoices NOTIFY changed FINAL)
    Q_PROPERTY(bool choicesEnabled READ choicesEnabled NOTIFY changed FINAL)
    Q_PROPERTY(bool showsDismiss READ showsDismiss NOTIFY changed FINAL)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed FINAL)

public:
    // Follows the updater's state; without one it shows what it is given.
    explicit UpdateWindowState(const StoreUpdater *updater = nullptr, QObject *parent = nullptr);

    void show(const StoreUpdateState &state);

    bool isVisible() const { return m_state.phase != StoreUpdateState::Phase::Idle; }
    QString title() const;
    QString message() const;
    // The notes as plain text (feeds write HTML), empty when the feed has none.
    const QString &releaseNotes() const { return m_releaseNotes; }
    // The same, as the store's notes views take them: the new version's "heading" and "text";
    // none without notes.
    QVariantList notes() const;
    bool showsProgress() const;
    // The download's share is known; checking and installing only turn.
    bool progressKnown() const { return m_state.phase == StoreUpdateState::Phase::Downloading; }
    double progress() const { return m_state.step.fraction(); }
    // "Install and Relaunch", "Remind Me Later" and "Skip This Version": shown from the offer
    // to the end of the install, pressable only while the offer stands.
    bool showsChoices() const;
    bool choicesEnabled() const { return m_state.phase == StoreUpdateState::Phase::Available; }
    // "OK", under a result.
    bool showsDismiss() const;
    // The window stays while the store replaces itself.
    bool canClose() const { return !m_state.isInstalling(); }

Q_SIGNALS:
    void changed();
    void progressChanged();

private:
    QString failureMessage() const;

    StoreUpdateState m_state;
    QString m_releaseNotes;
};
