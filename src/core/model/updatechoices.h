#pragma once

#include "feeds/appcastparser.h"
#include "feeds/skippedversion.h"
#include "platform/userdefaults.h"

#include <QString>

// What the user chose about the apps' updates, kept in the user's defaults: the version
// skipped per app ("SkippedVersions/ID") and whether beta versions are wanted ("BetaVersions").
class UpdateChoices
{
public:
    explicit UpdateChoices(UserDefaults defaults);

    SkippedVersion skipped(const QString &productID) const;

    bool betaVersions() const;
    void setBetaVersions(bool wanted);
    // The channels whose releases are offered: the default one, every other with betas wanted, and
    // those asked for by name for this process alone.
    AppcastParser::Channels channels() const { return {.every = betaVersions(), .named = m_named}; }
    void alsoRead(const QStringList &channels) { m_named = channels; }

private:
    UserDefaults m_defaults;
    QStringList m_named;
};
