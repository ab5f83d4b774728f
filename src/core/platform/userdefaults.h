#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

// The user's defaults: an argument domain ("-section updates" on the command line) read
// first, then the stored settings.
class UserDefaults
{
public:
    // Takes the program's arguments (the program name first) and the stored settings.
    UserDefaults(const QStringList &arguments, std::shared_ptr<QSettings> settings);
    // No arguments and nothing stored: what is set is not kept.
    UserDefaults() = default;

    // The process's arguments over the store's settings ("Orvel", "Tessel Store").
    static UserDefaults standard();

    std::optional<QString> string(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void remove(const QString &key);
    // A switch, kept as the words a property list would use ("true", "false"); `unset` when
    // it is neither.
    bool flag(const QString &key, bool unset) const;
    void setFlag(const QString &key, bool on);

private:
    QStringList m_arguments;
    std::shared_ptr<QSettings> m_settings;
};
