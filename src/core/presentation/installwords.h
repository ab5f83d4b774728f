#pragma once

#include "install/installfailure.h"
#include "install/installprogress.h"

#include <QString>

// The words an install is shown with, in the user's language, for the window and the command
// line alike: the sentence of a failure, and the line of a step under the progress.
namespace InstallWords {

// What the user is told of a failure; nothing for a cancellation, which is none.
QString failure(InstallFailure::Kind kind);

// "Waiting for the app to quit…", "Downloading 12 MB of 48 MB", "Verifying…", "Installing…",
// "Opening…".
QString step(const InstallProgress &progress);

// An app updated while its old copy, which would not quit, runs on.
QString opensAtNextStart(const QString &version, const QString &name);

} // namespace InstallWords
