/*
 * Maps each install failure kind to a stable text name and back, for logs and stored results.
 */
#include "install/installfailure.h"

QString InstallFailure::name(Kind kind)
{
    // Each of the eleven kinds has a case; a value outside the enum gives "unknown".
    switch (kind) {
    case Kind::CannotReplace:
        return QStringLiteral("cannot-replace");
    case Kind::Download:
        return QStringLiteral("download");
    case Kind::BadArchiveSignature:
        return QStringLiteral("bad-archive-signature");
    case Kind::NoAppInArchive:
        return QStringLiteral("no-app-in-archive");
    case Kind::BadCodeSignature:
        return QStringLiteral("bad-code-signature");
    case Kind::WrongApp:
        return QStringLiteral("wrong-app");
    case Kind::Extract:
        return QStringLiteral("extract");
    case Kind::FileSystem:
        return QStringLiteral("file-system");
    case Kind::NoRelease:
        return QStringLiteral("no-release");
    case Kind::OlderCopyPreferred:
        return QStringLiteral("older-copy-preferred");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("unknown");
}

std::optional<InstallFailure::Kind> InstallFailure::kindNamed(const QString &name)
{
    // Walks the kinds by integer value, so it depends on CannotReplace coming first and Cancelled
    // last. "download" matches at the second value and gives Kind::Download; "unknown" and any
    // other text match nothing.
    for (int kind = int(Kind::CannotReplace); kind <= int(Kind::Cancelled); ++kind) {
        if (InstallFailure::name(Kind(kind)) == name)
            return Kind(kind);
    }
    return std::nullopt;
}
