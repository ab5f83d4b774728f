/*
 * Keeps the store's own update settings in user defaults under three keys. Only the choice of
 * automatic checks falls back to the bundle's Info.plist. The last check is stored as UTC ISO
 * text, and untilNextCheck works out from it how long to wait before the next scheduled check.
 */
#include "selfupdate/storeupdatepreferences.h"

#include "feeds/skippedversion.h"

namespace {

const QString automaticKey = QStringLiteral("SUEnableAutomaticChecks");
const QString lastCheckKey = QStringLiteral("SULastCheckTime");
const QString skippedKey = QStringLiteral("SUSkippedVersion");

} // namespace

// Only a real boolean true in Info.plist turns automatic checks on by default; a missing key or a
// text value leaves them off.
StoreUpdatePreferences::StoreUpdatePreferences(UserDefaults defaults, const QVariantMap &info)
    : m_defaults(std::move(defaults)),
      m_automaticByDefault(info.value(automaticKey).typeId() == QMetaType::Bool && info.value(automaticKey).toBool())
{}

bool StoreUpdatePreferences::automaticallyChecks() const
{
    return m_defaults.flag(automaticKey, m_automaticByDefault);
}

void StoreUpdatePreferences::setAutomaticallyChecks(bool checks)
{
    m_defaults.setFlag(automaticKey, checks);
}

std::optional<QDateTime> StoreUpdatePreferences::lastCheck() const
{
    const QDateTime time =
        QDateTime::fromString(m_defaults.string(lastCheckKey).value_or(QString()), Qt::ISODateWithMs);
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

void StoreUpdatePreferences::setLastCheck(const QDateTime &time)
{
    m_defaults.setString(lastCheckKey, time.toUTC().toString(Qt::ISODateWithMs));
}

void StoreUpdatePreferences::skip(const AppcastRelease &release)
{
    SkippedVersion(m_defaults, skippedKey).skip(release.build);
}

bool StoreUpdatePreferences::offers(const AppcastRelease &release, bool userAsked) const
{
    return userAsked || !SkippedVersion(m_defaults, skippedKey).skips(release.build);
}

std::chrono::milliseconds StoreUpdatePreferences::untilNextCheck(const QDateTime &now) const
{
    const std::optional<QDateTime> last = lastCheck();
    if (!last)
        return std::chrono::milliseconds(0);
    // Example: a check 20 h ago gives 24 h − 20 h = 4 h. A last check in the future counts as 0 h
    // ago, so the full 24 h is waited. One older than a day clamps to 0.
    const std::chrono::milliseconds since(std::max<qint64>(0, last->msecsTo(now)));
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(checkInterval) - since);
}
