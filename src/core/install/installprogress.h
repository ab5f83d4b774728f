#pragma once

#include <QtGlobal>
#include <algorithm>
#include <functional>

// Where an install is: the step it has reached and, while it downloads, the bytes so far and
// in all. The words for each step are the presentation layer's.
struct InstallProgress
{
    enum class Phase {
        WaitingToQuit, // the running app was asked to quit
        Downloading,
        Verifying,  // the archive's signature
        Installing, // unpacking, the app's code signature, putting it in place
        Opening,
    };

    Phase phase = Phase::Downloading;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0; // 0 while the server has not said

    // The share of the download done, 0 to 1; 0 when it cannot be told or in another step.
    double fraction() const
    {
        return phase == Phase::Downloading && bytesTotal > 0 ? std::min(double(bytesDone) / double(bytesTotal), 1.0)
                                                             : 0;
    }

    bool operator==(const InstallProgress &) const = default;
};

// Told of each step and of the download's bytes; may be called from any thread. None: nobody
// is told.
using ProgressCallback = std::function<void(const InstallProgress &)>;
