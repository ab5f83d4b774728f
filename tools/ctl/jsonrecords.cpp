/*
 * Turns catalog entries, installed copies, check results and feed releases into flat JSON objects
 * for the --json output, each printed compactly on one line. The orNull overloads turn both an
 * empty string and an empty optional into JSON null, so a script sees one form for "not known".
 * checkStatus picks a single status word by a fixed order of tests.
 */
#include "ctl/jsonrecords.h"

#include "common/commandline.h"
#include "model/storemodel.h"
#include "presentation/appstate.h"

#include <QJsonDocument>

namespace JsonRecords {
namespace {

QJsonValue orNull(const QString &text)
{
    // An empty string becomes null, never "".
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonValue orNull(const std::optional<QString> &text)
{
    // An absent optional becomes null; a present one is emitted as it is, even when it is empty.
    return text ? QJsonValue(*text) : QJsonValue();
}

QString checkStatus(const StoreModel &model, const CatalogApp &app, const AppState &state)
{
    // A failed feed read comes first, so an app whose feed could not be read reports "unchecked"
    // even when it is not installed.
    if (model.checkFailures().contains(app.productID))
        return QStringLiteral("unchecked");
    if (!state.installed)
        return QStringLiteral("notInstalled");
    if (state.skipped)
        return QStringLiteral("skipped");
    // Only after the earlier tests fail does the badge decide between "update" and "current".
    return state.badge == AppState::Badge::Update ? QStringLiteral("update") : QStringLiteral("current");
}

} // namespace

QJsonObject catalogApp(const CatalogApp &app)
{
    return {
        {QStringLiteral("id"), app.productID},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("bundleID"), app.bundleID},
        {QStringLiteral("teamID"), app.teamID},
        {QStringLiteral("minimumSystemVersion"), app.minimumSystemVersion},
        {QStringLiteral("appcastURL"), app.appcastURL().toString(QUrl::FullyEncoded)},
    };
}

QJsonObject installedCopy(const CatalogApp &app, const InstalledApp &copy)
{
    return {
        {QStringLiteral("id"), app.productID},
        {QStringLiteral("path"), copy.url},
        {QStringLiteral("version"), orNull(copy.shortVersion)},
        {QStringLiteral("build"), orNull(copy.build)},
    };
}

QJsonObject checkedApp(const StoreModel &model, const CatalogApp &app)
{
    // The state is computed once and used both for the fields and for the status.
    const AppState state = AppState::of(model, app);
    const auto failure = model.checkFailures().constFind(app.productID);
    // The installed fields are null for an app that is not installed, whatever the state holds.
    // "reason" is null unless the feed check failed.
    return {
        {QStringLiteral("id"), app.productID},
        {QStringLiteral("installedVersion"), state.installed ? orNull(state.installedVersion) : QJsonValue()},
        {QStringLiteral("installedBuild"), state.installed ? orNull(state.installedBuild) : QJsonValue()},
        {QStringLiteral("availableVersion"), orNull(state.availableVersion)},
        {QStringLiteral("availableBuild"), orNull(state.availableBuild)},
        {QStringLiteral("status"), checkStatus(model, app, state)},
        {QStringLiteral("reason"),
         failure != model.checkFailures().constEnd() ? QJsonValue(failure->detail) : QJsonValue()},
    };
}

QJsonObject release(const AppcastRelease &release)
{
    // An absent length becomes null; a present one is written as a JSON number.
    return {
        {QStringLiteral("build"), release.build},
        {QStringLiteral("version"), release.shortVersion},
        {QStringLiteral("url"), release.url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("length"), release.length ? QJsonValue(double(*release.length)) : QJsonValue()},
        {QStringLiteral("edSignature"), orNull(release.edSignature)},
        {QStringLiteral("minimumSystemVersion"), orNull(release.minimumSystemVersion)},
    };
}

void print(const QJsonObject &record)
{
    // Compact output has no line breaks, so every record fills exactly one output line.
    printLine(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

} // namespace JsonRecords
