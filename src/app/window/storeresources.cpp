/*
 * Finds the store's resource bundle and chooses the language of the store's texts for the running
 * program. forRunningProgram hands the application bundle path, its resources folder when one
 * exists and the build output folder to locate. It pairs the result with the user's languages,
 * narrowed by preferredLocalizations to those that have a compiled translation, plus English. The
 * chosen list then drives isRightToLeft and installTranslation, and the bundle path backs the icon
 * lookups. localizations and translator both work from the translation files in the ":/i18n"
 * resource folder and share one naming rule, so each language one reports can be loaded by the
 * other.
 */
#include "app/window/storeresources.h"

#include "platform/bundle.h"
#include "platform/preferredlanguages.h"
#include "shell/resourcebundlelocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

namespace {

// Where the build puts the compiled translations, "tessel-store_pt_BR.qm" and the like.
const QString translationsFolder = QStringLiteral(":/i18n");
// Cut off the file names in localizations and put back in translator; both depend on the build
// naming its files exactly this way.
const QString translationPrefix = QStringLiteral("tessel-store_");

// Qt lays the application out right to left when the installed translation turns this into
// "RTL"; named here so that it is offered to translators with the store's own texts.
//: "RTL" in languages written right to left (such as Arabic), "LTR" in all others.
[[maybe_unused]] constexpr const char *layoutDirection = QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

} // namespace

StoreResources::StoreResources(std::optional<QString> path, QStringList preferred)
    : m_path(std::move(path)), m_preferred(std::move(preferred))
{}

std::unique_ptr<StoreResources> StoreResources::forRunningProgram()
{
    const Bundle bundle = Bundle::main();
    const QString contents = bundle.path() + QStringLiteral("/Contents/Resources");
    const std::optional<QString> resourcesPath =
        QFileInfo(contents).isDir() ? std::optional<QString>(contents) : std::nullopt;
    // ResourceBundleLocator is tried first; the folder compiled in as TESSEL_BUILD_BIN_DIR is the
    // fallback when it finds nothing.
    const std::optional<QString> path = locate(bundle.path(), resourcesPath, QStringLiteral(TESSEL_BUILD_BIN_DIR));
    // Made here, the one place that may call the private constructor.
    return std::unique_ptr<StoreResources>(
        new StoreResources(path, preferredLocalizations(localizations(), preferredLanguages())));
}

std::optional<QString> StoreResources::locate(const QString &bundlePath, const std::optional<QString> &resourcesPath,
                                              const QString &buildFolder)
{
    // One folder test serves both the locator and the build-folder fallback, so both apply the
    // same rule of what counts as found.
    const auto isFolder = [](const QString &candidate) { return QFileInfo(candidate).isDir(); };
    if (const std::optional<QString> found =
            ResourceBundleLocator::url(bundleName, resourcesPath, bundlePath, isFolder))
        return found;
    // A build folder "/b" gives "/b/TesselStore_TesselStore.bundle"; a plain file of that name
    // does not count.
    const QString built = buildFolder + u'/' + bundleName;
    return isFolder(built) ? std::optional<QString>(built) : std::nullopt;
}

QStringList StoreResources::preferredLocalizations(const QStringList &available, const QStringList &preferred)
{
    // English needs no translation file, so it is added here to keep it choosable even though
    // localizations never lists it.
    QStringList offered = available;
    if (!offered.contains(QStringLiteral("en")))
        offered.append(QStringLiteral("en"));
    QStringList chosen;
    for (const QString &language : preferred) {
        // "pt-BR" takes "pt-BR", then "pt".
        const QString tag = QString(language).replace(u'_', u'-');
        // With preferred ["pt_BR", "fr"] and available ["pt", "de"]: "pt_BR" becomes "pt-BR",
        // which is not offered, then "pt", which is; "fr" matches nothing, so the result is
        // ["pt"]. A tag without "-" yields itself twice, and the contains test keeps it from being
        // added twice.
        for (const QString &candidate : {tag, tag.section(u'-', 0, 0)}) {
            if (offered.contains(candidate) && !chosen.contains(candidate))
                chosen.append(candidate);
        }
    }
    // Empty only when no preferred language matched, an empty preferred list included.
    return chosen.isEmpty() ? QStringList{QStringLiteral("en")} : chosen;
}

bool StoreResources::isRightToLeft(const QStringList &localizations)
{
    // An empty list is treated as English, so the layout stays left to right.
    const QString first = localizations.isEmpty() ? QStringLiteral("en") : localizations.first();
    return QLocale(first).textDirection() == Qt::RightToLeft;
}

std::optional<QString> StoreResources::appIconPath() const
{
    // Without a located bundle there is nothing to look in.
    if (!m_path)
        return std::nullopt;
    const QString icon = *m_path + QStringLiteral("/AppIcon.png");
    return QFileInfo(icon).isFile() ? std::optional<QString>(icon) : std::nullopt;
}

QString StoreResources::appIconUrl() const
{
    const std::optional<QString> icon = appIconPath();
    // An empty string when there is no icon, so the QML property is empty rather than a broken
    // file URL.
    return icon ? QUrl::fromLocalFile(*icon).toString() : QString();
}

QStringList StoreResources::localizations()
{
    QStringList languages;
    const QStringList files =
        QDir(translationsFolder).entryList({translationPrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        languages.append(file.sliced(translationPrefix.size()).chopped(3).replace(u'_', u'-'));
    return languages;
}

std::unique_ptr<QTranslator> StoreResources::translator(const QString &localization)
{
    // English and unknown languages return nothing here, before any load is tried.
    if (!localizations().contains(localization))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // Undoes the hyphen conversion in localizations, so "pt-BR" loads "tessel-store_pt_BR".
    const QString file = translationPrefix + QString(localization).replace(u'-', u'_');
    if (!translator->load(file, translationsFolder))
        return nullptr;
    return translator;
}

void StoreResources::installTranslation() const
{
    // value(0) does not fail on an empty list; when no translator comes back, the source texts
    // stay in place.
    std::unique_ptr<QTranslator> texts = translator(m_preferred.value(0));
    if (!texts)
        return;
    // The application keeps it for as long as it runs.
    texts->setParent(QCoreApplication::instance());
    // Ownership passes to the application object here; release keeps the unique_ptr from deleting
    // the installed translator.
    QCoreApplication::installTranslator(texts.release());
}
