#pragma once

#include "install/installfailure.h"
#include "install/installprogress.h"

#include <optional>

// An install or update of one app: running, at a step of its own; failed, with the failure's
// kind (which decides the sentence the user is shown) and the exact reason, for diagnostics; or
// done while the old copy, which would not quit, still runs.
struct Job
{
    enum class State {
        Working,
        Failed,
        OpensAtNextStart, // installed; the copy that ran before runs on, so nothing was opened
    };

    State state = State::Working;
    InstallProgress progress;
    std::optional<InstallFailure> failure; // when it failed

    static Job working(InstallProgress progress = {}) { return {State::Working, progress, std::nullopt}; }
    static Job failed(InstallFailure failure) { return {State::Failed, {}, std::move(failure)}; }
    static Job opensAtNextStart() { return {State::OpensAtNextStart, {}, std::nullopt}; }

    bool operator==(const Job &) const = default;
};
