/*
 * Reads settings from command-line options first and the stored settings second, and writes only
 * to the stored settings. Without a settings object, writes are dropped and reads fall back to the
 * arguments alone.
 */
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QSettings>

UserDefaults::UserDefaults(const QStringList &arguments, std::shared_ptr<QSettings> settings)
    : m_arguments(arguments), m_settings(std::move(settings))
{}

UserDefaults UserDefaults::standard()
{
    return UserDefaults(QCoreApplication::arguments(),
                        std::make_shared<QSettings>(QStringLiteral("Orvel"), QStringLiteral("Tessel Store")));
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    // The last "-key value" pair wins, as with any command-line option given twice.
    const QString option = u'-' + key;
    // Scanning backwards from the second-to-last argument finds the last pair without reading past
    // the end, and skips index 0, the program name. For example, "prog -k a -k b" gives "b".
    for (qsizetype i = m_arguments.size() - 2; i >= 1; --i) {
        if (m_arguments[i] == option)
            return m_arguments[i + 1];
    }
    const QVariant stored = m_settings ? m_settings->value(key) : QVariant();
    // A stored value of any type other than a string reads as unset.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    if (m_settings)
        m_settings->setValue(key, value);
}

void UserDefaults::remove(const QString &key)
{
    if (m_settings)
        m_settings->remove(key);
}

bool UserDefaults::flag(const QString &key, bool unset) const
{
    const std::optional<QString> value = string(key);
    if (value == QLatin1String("true"))
        return true;
    return value == QLatin1String("false") ? false : unset;
}

void UserDefaults::setFlag(const QString &key, bool on)
{
    setString(key, on ? QStringLiteral("true") : QStringLiteral("false"));
}
