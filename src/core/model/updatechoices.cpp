/*
 * Keeps the user's update choices in the defaults it holds: a skipped version per product and a
 * switch for beta versions.
 */
#include "model/updatechoices.h"

namespace {

const QString betaKey = QStringLiteral("BetaVersions");

} // namespace

UpdateChoices::UpdateChoices(UserDefaults defaults) : m_defaults(std::move(defaults)) {}

SkippedVersion UpdateChoices::skipped(const QString &productID) const
{
    return SkippedVersion(m_defaults, QStringLiteral("SkippedVersions/") + productID);
}

bool UpdateChoices::betaVersions() const
{
    // Unset, or stored as anything but the two words, betas are not wanted.
    return m_defaults.flag(betaKey, false);
}

void UpdateChoices::setBetaVersions(bool wanted)
{
    m_defaults.setFlag(betaKey, wanted);
}
