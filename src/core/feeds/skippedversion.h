#pragma once

#include "platform/userdefaults.h"

#include <QString>
#include <optional>

// The version of an app (or of the store itself) the user chose to skip, kept under one key
// of the user's defaults. A release is skipped when its build is the skipped one or older, so
// that a newer release is offered as usual.
class SkippedVersion
{
public:
    SkippedVersion(UserDefaults defaults, QString key);

    std::optional<QString> build() const;
    bool skips(const QString &build) const;
    void skip(const QString &build);
    void unskip();

private:
    UserDefaults m_defaults;
    QString m_key;
};
