/*
 * Implements the QML singleton the screens read from. The constructor builds the app list and
 * activity models over the shared model, reads the bundle's version and the store's icon, and
 * indexes the icons the store carries. The invokable methods turn section raw values, product
 * identifiers and addresses into titles, file URLs and desktop actions.
 */
#include "app/screens/storedata.h"

#include "app/screens/offlineicons.h"
#include "app/window/storeresources.h"
#include "platform/bundle.h"
#include "presentation/activitylistmodel.h"
#include "presentation/applistmodel.h"
#include "presentation/storestatus.h"
#include "shell/storesection.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

// resources may be null: the store's icon is then empty and the offline icons come from no folder,
// so there are none.
StoreData::StoreData(StoreModel *model, StoreStatus *status, const StoreResources *resources,
                     AppUpdateSchedule *schedule, QObject *parent)
    : QObject(parent), m_model(model), m_status(status), m_apps(std::make_unique<AppListModel>(model)),
      m_activity(std::make_unique<ActivityListModel>(model)), m_schedule(schedule),
      // Read once: the bundle's information is a file.
      m_version(Bundle::main().string(QStringLiteral("CFBundleShortVersionString"))),
      // The resource bundle's icon of the store, as a URL.
      m_appIcon(resources ? resources->appIconUrl() : QString()),
      m_offlineIcons(OfflineIcons::ofBundle(resources ? resources->path() : std::nullopt))
{
    if (m_version.isEmpty())
        m_version = QStringLiteral("1.0");
}

StoreData::~StoreData() = default;

void StoreData::setReduceMotion(bool reduce)
{
    // An unchanged value emits nothing, so the root, which calls this whenever any of several
    // desktop settings changes, does not wake the bindings for nothing.
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

QString StoreData::sectionTitle(const QString &section) const
{
    // A raw value that no section has, the empty string included, gives an empty title;
    // sectionSymbol uses the same lookup.
    const std::optional<StoreSection> found = StoreSections::fromRawValue(section);
    return found ? StoreSections::title(*found) : QString();
}

QString StoreData::sectionSymbol(const QString &section) const
{
    const std::optional<StoreSection> found = StoreSections::fromRawValue(section);
    return found ? StoreSections::symbol(*found) : QString();
}

QUrl StoreData::offlineIcon(const QString &productID) const
{
    const std::optional<QString> path = m_offlineIcons.path(productID);
    // A product without a bundled icon gives an empty, invalid QUrl.
    return path ? QUrl::fromLocalFile(*path) : QUrl();
}

void StoreData::openURL(const QUrl &url) const
{
    // Whatever the desktop would do with another scheme (a file, a command), not from a page.
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void StoreData::copyText(const QString &text) const
{
    // Replaces whatever the clipboard holds with the text.
    QGuiApplication::clipboard()->setText(text);
}
