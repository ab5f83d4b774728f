#include "feeds/skippedversion.h"

#include "catalog/version.h"

SkippedVersion::SkippedVersion(UserDefaults defaults, QString key)
    : m_defaults(std::move(defaults)), m_key(std::move(key))
{}

std::optional<QString> SkippedVersion::build() const
{
    std::optional<QString> stored = m_defaults.string(m_key);
    return stored && !stored->isEmpty() ? stored : std::nullopt;
}

bool SkippedVersion::skips(const QString &build) const
{
    const std::optional<QString> skipped = this->build();
    return skipped && Version::compare(build, *skipped) != Version::Order::Descending;
}

void SkippedVersion::skip(const QString &build)
{
    m_defaults.setString(m_key, build);
}

void SkippedVersion::unskip()
{
    m_defaults.remove(m_key);
}
