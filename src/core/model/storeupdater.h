#pragma once

#include "feeds/appcastrelease.h"
#include "model/storeenvironment.h"
#include "model/storeupdatestate.h"
#include "platform/bundle.h"
#include "platform/systemversion.h"
#include "selfupdate/storeupdatepreferences.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class CodeSignatureVerifier;
class QNetworkAccessManager;
class RunningApplications;

// The store's own updater, over the feed, key and bundle the running store's Info.plist
// names ("SUFeedURL", "SUPublicEDKey"): checks on the user's word and once a day, offers a
// newer version, and installs it in the running copy's place, then starts the new copy and
// quits. Without a usable configuration there is no updater: nothing can be checked and the
// settings do not show.
class StoreUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool configured READ isConfigured CONSTANT FINAL)
    Q_PROPERTY(bool fromPackageManager READ isFromPackageManager CONSTANT FINAL)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged FINAL)
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY
                   automaticallyChecksChanged FINAL)

public:
    // What the updater uses of the machine; a test hands in its own.
    struct Services
    {
        QNetworkAccessManager *session = nullptr; // not owned
        std::shared_ptr<const CodeSignatureVerifier> verifier;
        std::shared_ptr<RunningApplications> launcher;
        SystemVersion systemVersion;
        QString temporary;          // where install work folders go
        std::function<void()> quit; // ends the store once its new copy has taken over
        std::function<QDateTime()> now;
        // Whether the new copy has taken the store's place (the store's name on the session
        // bus is its); none: a copy that starts has.
        std::function<bool()> replaced;
        // How long a new copy has to take the store's place before the old one goes back.
        std::chrono::milliseconds handover = std::chrono::seconds(20);

        // The machine the model works on: its session, verifier (the running bundle's anchors),
        // launching, temporary folder, system and clock.
        static Services of(const StoreEnvironment &environment);
    };

    StoreUpdater(Bundle running, UserDefaults defaults, Services services, QObject *parent = nullptr);
    ~StoreUpdater() override;

    // Starts the updater once: it checks that the running copy's own signature is valid (its
    // team is the one a new version must have), then allows checks and keeps the schedule.
    // Unconfigured, or called again, it does nothing; a failure is logged, and no check can start.
    void start();

    bool isConfigured() const { return m_configured; }
    // Installed by the system's package manager, which alone updates it: never configured.
    bool isFromPackageManager() const { return m_fromPackageManager; }
    // True while a check may start now: never before the updater started, nor while a check
    // runs or a newer version is offered or being installed.
    bool canCheck() const { return m_canCheck; }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    void setAutomaticallyChecks(bool checks);
    const StoreUpdateState &state() const { return m_state; }

    // The check the user asks for: its result shows, even "nothing newer".
    Q_INVOKABLE void checkForUpdates();
    // The offer's three answers, taken only while the offer stands.
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void remindLater();
    Q_INVOKABLE void skipThisVersion();
    // "OK" under a result, or the window closed: the same as later, for an offer. Nothing
    // while an install runs.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void canCheckChanged();
    void automaticallyChecksChanged();
    void stateChanged();
    // The new copy is about to start: the store's single-instance claim must go first.
    void relaunching();
    // The new copy did not take over: the old one is back in its place and goes on, and its
    // single-instance claim must come back.
    void stayed();

private:
    QCoro::Task<> startUpdater();
    QCoro::Task<> check(bool userAsked);
    QCoro::Task<> install();
    QCoro::Task<bool> handOver(QString newCopy);
    void setCanCheck(bool can);
    void setPhase(StoreUpdateState::Phase phase);
    void setStep(const InstallProgress &step);
    void scheduleNextCheck();
    // The offer ends, whichever way: checks may start again.
    void closeOffer();

    Bundle m_running;
    Services m_services;
    StoreUpdatePreferences m_preferences;
    bool m_configured;
    bool m_fromPackageManager;
    bool m_started = false;
    bool m_canCheck = false;
    bool m_automaticallyChecks = false;
    QString m_team; // of the running copy, once started
    std::optional<AppcastRelease> m_offered;
    StoreUpdateState m_state;
    QTimer m_schedule;
};
