#pragma once

#include "install/installfailure.h"
#include "install/installprogress.h"

#include <QString>
#include <optional>

// Where the store's own updater stands, as its window tells it: the phase of the check or the
// install and what the phase is about. A value, so that the window's words are tested without
// a feed.
struct StoreUpdateState
{
    enum class Phase {
        Idle,        // nothing to show
        Checking,    // a check the user asked for
        UpToDate,    // it found nothing newer
        CheckFailed, // it could not read the feed
        Available,   // a newer version waits for the user's choice
        Downloading,
        Installing,  // downloaded: verifying, unpacking, exchanging
        Relaunching, // in place: the new copy starts, this one ends
        Failed,      // the install stopped; the running copy is as it was
        NotStarted,  // the new copy did not take over, and the old one was put back
    };

    Phase phase = Phase::Idle;
    QString runningVersion;              // as the user knows it
    QString newVersion;                  // of the release offered
    std::optional<QString> releaseNotes; // the feed's, as it wrote them
    InstallProgress step;
    std::optional<InstallFailure::Kind> failure; // in Failed

    // The download and the steps after it: the window cannot close, the offer cannot change.
    bool isInstalling() const
    {
        return phase == Phase::Downloading || phase == Phase::Installing || phase == Phase::Relaunching;
    }

    bool operator==(const StoreUpdateState &) const = default;
};
