// tesselctl: the store without a window, for scripts and for the operators of a service.
#include "catalog/catalogloader.h"
#include "catalog/version.h"
#include "codesign/bundlesignatureverifier.h"
#include "codesign/catalogrequirement.h"
#include "common/commandline.h"
#include "ctl/catalogreport.h"
#include "ctl/controlroot.h"
#include "ctl/jobprogressprinter.h"
#include "ctl/jsonrecords.h"
#include "ctl/stopsignals.h"
#include "feeds/appcastparser.h"
#include "install/archivesignature.h"
#include "install/installedcopies.h"
#include "model/activityhistory.h"
#include "model/storemodel.h"
#include "net/networksession.h"
#include "platform/bundle.h"
#include "platform/locations.h"
#include "presentation/appitem.h"
#include "presentation/appstate.h"
#include "presentation/installwords.h"
#include "presentation/storestatus.h"
#include "support/waitforresult.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <qcorotask.h>
#include <unistd.h>

namespace {

// A catalog that cannot be had or accepted.
constexpr int ExitCatalogError = 3;
// Some app's feed could not be read: what was shown or done is not the whole truth.
constexpr int ExitCheckFailed = 4;

// The three overrides that ControlRoot::configuration reads. Every command that reaches the
// service also takes them through serviceOptions.
const QList<QCommandLineOption> configurationOptions{
    valueOption("issuer", "issuer the catalog must name", "I"),
    valueOption("key-id", "key identifier the envelope must carry", "K"),
    valueOption("public-key", "Ed25519 public key, base64url", "P"),
};

// Repeatable: callers read it with values(), which collects every occurrence in order.
const QCommandLineOption channelOption =
    valueOption("channel", "also offer items on this channel (repeatable)", "NAME");

const QCommandLineOption jsonOption(QStringLiteral("json"),
                                    QStringLiteral("one JSON object per line instead of the table (see --help)"));

// True only when --json was given on this command line; commands that do not declare it never see
// it.
bool wantsJSON(const QCommandLineParser &parser)
{
    return parser.optionNames().contains(QStringLiteral("json"));
}

// serviceOptions adds --service to the three key overrides.
const QList<QCommandLineOption> serviceOptions =
    configurationOptions + QList<QCommandLineOption>{
                               valueOption("service", "service base address", "URL"),
                           };

// The catalog's apps, or its stable error name and the reason in words.
int printCatalog(const CatalogResult &result, const QString &problem, const QCommandLineParser &parser)
{
    // A failed result prints its stable error name and the explanation, then exits with 3.
    if (!result) {
        printError(QStringLiteral("error: ") + errorName(result.error()));
        explainCatalogFailure(problem, parser);
        return ExitCatalogError;
    }
    // One record per app in the catalog's order: a JSON object, or the id and name separated by a
    // tab.
    for (const CatalogApp &app : result->apps) {
        if (wantsJSON(parser))
            JsonRecords::print(JsonRecords::catalogApp(app));
        else
            printLine(app.productID + u'\t' + app.name);
    }
    return ExitSuccess;
}

int verifyCatalog(const QCommandLineParser &parser)
{
    // The file is the command's single operand.
    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("error: cannot read %1").arg(file.fileName()));
        return ExitFailure;
    }
    // The configuration comes from the bundle with any options applied on top. The cache path is
    // empty because check only verifies the bytes given.
    const CatalogLoader loader(ControlRoot::configuration(parser), QString());
    const Expected<Catalog, CatalogRefusal> checked = loader.check(file.readAll());
    if (!checked)
        return printCatalog(checked.error().error, checked.error().detail, parser);
    return printCatalog(checked.value(), QString(), parser);
}

int compareVersions(const QCommandLineParser &parser)
{
    const QStringList operands = parser.positionalArguments();
    // The two operands are taken in order: "ascending" means A orders before B.
    switch (Version::compare(operands[0], operands[1])) {
    case Version::Order::Ascending:
        printLine(QStringLiteral("ascending"));
        break;
    case Version::Order::Same:
        printLine(QStringLiteral("same"));
        break;
    case Version::Order::Descending:
        printLine(QStringLiteral("descending"));
        break;
    }
    return ExitSuccess;
}

int catalog(const QCommandLineParser &parser)
{
    // --cache replaces the default location of the kept catalog.
    const QString cache = parser.isSet(QStringLiteral("cache")) ? parser.value(QStringLiteral("cache"))
                                                                : CatalogLoader::defaultCacheURL();
    ControlRoot root(parser);
    const CatalogLoader loader(root.environment().configuration, cache);
    // Blocks until the load finishes, whether from the service or from the cache.
    const CatalogLoad load = waitForResult(loader.load(root.environment().session));
    // The origin is reported only for a loaded catalog, for example when the kept copy was used
    // because the service failed.
    if (load.result)
        warnAboutOrigin(load.origin, load.serviceProblem);
    // Both problems are joined with "; " so that a failure explains both the service and the
    // cache.
    return printCatalog(load.result, QStringList{load.serviceProblem, load.cacheProblem}.join(QStringLiteral("; ")),
                        parser);
}

int newestRelease(const QCommandLineParser &parser)
{
    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("error: cannot read %1").arg(file.fileName()));
        return ExitFailure;
    }
    // The version to choose for comes from the required --system option.
    const SystemVersion system = SystemVersion::parse(parser.value(QStringLiteral("system")));
    // Every --channel given is also accepted when picking the newest release.
    const Expected<AppcastRelease, AppcastParser::Failure> release =
        AppcastParser::newest(file.readAll(), system, {.named = parser.values(QStringLiteral("channel"))});
    if (!release) {
        printError(QStringLiteral("error: ") + AppcastParser::failureName(release.error()));
        return ExitFailure;
    }
    // The JSON record carries the same six fields as the tab-separated line below.
    if (wantsJSON(parser)) {
        JsonRecords::print(JsonRecords::release(*release));
        return ExitSuccess;
    }
    // Encoded, so that a script can hand the address on as it stands.
    printLine(QStringList{release->build, release->shortVersion, release->url.toString(QUrl::FullyEncoded),
                          release->length ? QString::number(*release->length) : QString(),
                          release->edSignature.value_or(QString()), release->minimumSystemVersion.value_or(QString())}
                  .join(u'\t'));
    // A missing length, signature or minimum system leaves its column empty, so there are always
    // six columns.
    return ExitSuccess;
}

// The sentence for the apps whose feed the last check could not read, and each one's reason;
// false when there were none.
bool reportUncheckedApps(const StoreModel &model)
{
    // These are apps whose feed the last check could not read. None means nothing is printed and
    // the result is false.
    const QList<CatalogApp> unchecked = StoreStatus::uncheckedApps(model);
    if (unchecked.isEmpty())
        return false;
    printError(StoreStatus::checkProblem(model));
    // The shared sentence comes first, then one indented line per app with its failure detail.
    for (const CatalogApp &app : unchecked)
        printError(QStringLiteral("  %1: %2").arg(app.productID, model.checkFailures().value(app.productID).detail));
    return true;
}

int check(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    // A full load with the extra channels: catalog, installed copies and every app's feed.
    StoreModel *model = root.loadedModel(&StoreModel::load, parser.values(QStringLiteral("channel")));
    if (!model)
        return ExitCatalogError;
    // The header and the time of the check are for people; a pipe gets the rows alone.
    const bool terminal = isatty(STDOUT_FILENO) == 1 && !wantsJSON(parser);
    // The header goes only to a terminal and never with --json.
    if (terminal)
        printLine(QStringLiteral("ID\tINSTALLED\tAVAILABLE\tSTATUS"));
    for (const CatalogApp &app : model->apps()) {
        if (wantsJSON(parser)) {
            JsonRecords::print(JsonRecords::checkedApp(*model, app));
            continue;
        }
        const AppState state = AppState::of(*model, app);
        // "-" stands for not installed or for no available build.
        QStringList fields{app.productID, state.installed ? state.installedBuild : QStringLiteral("-"),
                           state.availableBuild.isEmpty() ? QStringLiteral("-") : state.availableBuild};
        // A table row gets at most one status, tested in this order: unchecked, then update, then
        // skipped. A current app's row has three fields.
        if (model->checkFailures().contains(app.productID))
            fields.append(QStringLiteral("unchecked"));
        else if (state.badge == AppState::Badge::Update)
            fields.append(QStringLiteral("update"));
        else if (state.skipped)
            fields.append(QStringLiteral("skipped"));
        printLine(fields.join(u'\t'));
    }
    // The check time is printed in local time, in ISO form.
    if (terminal)
        printLine(QStringLiteral("Checked %1").arg(model->lastChecked().toLocalTime().toString(Qt::ISODate)));
    // Rows are printed even when some feed failed, but the exit status is then 4.
    return reportUncheckedApps(*model) ? ExitCheckFailed : ExitSuccess;
}

int installed(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    const StoreEnvironment &environment = root.environment();
    // This command uses the default cache under the environment's locations; it takes no --cache.
    const CatalogLoader loader(environment.configuration, CatalogLoader::defaultCacheURL(environment.locations));
    const CatalogLoad load = waitForResult(loader.load(environment.session));
    const CatalogResult &catalog = load.result;
    // Without a catalog, printCatalog prints the problems and gives exit status 3.
    if (!catalog)
        return printCatalog(catalog, QStringList{load.serviceProblem, load.cacheProblem}.join(QStringLiteral("; ")),
                            parser);
    // Reached only with a loaded catalog, as in the catalog command.
    warnAboutOrigin(load.origin, load.serviceProblem);
    // One look at the disk for every app, printed in the catalog's order.
    const QHash<QString, InstalledApp> installed =
        InstalledCopies(environment.locations, environment.registry.get()).installed(catalog->apps);
    // Walks the catalog's order and leaves out apps with no installed copy.
    for (const CatalogApp &app : catalog->apps) {
        const auto copy = installed.constFind(app.productID);
        if (copy == installed.constEnd())
            continue;
        if (wantsJSON(parser))
            JsonRecords::print(JsonRecords::installedCopy(app, *copy));
        else
            printLine(QStringList{app.productID, copy->url, copy->shortVersion, copy->build}.join(u'\t'));
    }
    return ExitSuccess;
}

int history(const QCommandLineParser &parser)
{
    // value(0) gives an empty string when no id was given, and then every entry is printed.
    const QString id = parser.positionalArguments().value(0);
    // The history file is read from the standard locations; no service or catalog is needed.
    const ActivityHistory kept(ActivityHistory::path(Locations::standard()));
    // Entries come in the order entries() returns them; the command's description calls it newest
    // first.
    for (const Activity &activity : kept.entries()) {
        if (!id.isEmpty() && activity.productID != id)
            continue;
        const QJsonObject record = activity.toJson();
        if (wantsJSON(parser)) {
            JsonRecords::print(record);
            continue;
        }
        QStringList fields;
        // The columns are always in this fixed order. A field missing from the record prints as an
        // empty column.
        for (const char *field : {"time", "id", "kind", "from", "to", "outcome"})
            fields.append(record.value(QLatin1String(field)).toString());
        printLine(fields.join(u'\t'));
    }
    return ExitSuccess;
}

int checkArchive(const QCommandLineParser &parser)
{
    // The archive is the operand; the signature and the key come from the two required options.
    const Expected<Unit, InstallFailure> checked =
        ArchiveSignature::check(parser.positionalArguments().first(), parser.value(QStringLiteral("signature")),
                                parser.value(QStringLiteral("public-key")));
    if (!checked) {
        // The verdict goes to standard output for scripts, and the reason goes to standard error.
        printLine(QStringLiteral("invalid"));
        printError(checked.error().detail);
        return ExitFailure;
    }
    printLine(QStringLiteral("valid"));
    return ExitSuccess;
}

// Why an app the catalog lists is not among the model's: the model keeps only what this
// system runs. Empty when the catalog does not list it either.
QString needsNewerSystem(const StoreModel &model, const QString &productID)
{
    // Reads only the cached catalog, with no network. If nothing is cached, no reason can be
    // given.
    const CatalogResult catalog =
        CatalogLoader(model.configuration(), CatalogLoader::defaultCacheURL(Locations::standard())).cached();
    if (!catalog)
        return {};
    for (const CatalogApp &app : catalog->apps) {
        // The first entry with this id gives the message, naming its minimum system and the
        // running one.
        if (app.productID == productID)
            return QStringLiteral("%1 needs system %2 or newer; this system is %3 %4")
                .arg(app.name, app.minimumSystemVersion, SystemVersion::platformName(),
                     SystemVersion::current().majorMinor());
    }
    return {};
}

// The app of a loaded model with this product identifier, or the exit status after saying
// why there is none.
Expected<CatalogApp, int> catalogApp(const StoreModel &model, const QString &productID)
{
    // Collects every id in the model so that an unknown id can be answered with the full list.
    QStringList known;
    for (const CatalogApp &app : model.apps()) {
        if (app.productID == productID)
            return app;
        known.append(app.productID);
    }
    // An id the catalog lists but this system cannot run is a failure (1), not a usage error.
    if (const QString reason = needsNewerSystem(model, productID); !reason.isEmpty()) {
        printError(QStringLiteral("error: ") + reason);
        return int(ExitFailure);
    }
    printError(QStringLiteral("error: no app \"%1\" in the catalog; it lists: %2")
                   .arg(productID, known.join(QStringLiteral(", "))));
    // An id that appears nowhere is a usage error, exit status 2.
    return int(ExitUsage);
}

bool isQuiet(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("quiet"));
}

// Runs a model operation, drawing its jobs' progress unless quiet, and reports each job's
// outcome (only the failures when quiet). A stop signal cancels the jobs, as the window's
// Cancel does: what they leave is no failure, and nothing is done.
int runJobs(StoreModel &model, QCoro::Task<> operation, const QList<CatalogApp> &apps, bool quiet,
            StopSignals &stopping)
{
    // A stop signal received during the wait cancels every job of the model.
    stopping.alsoStop([&model] { model.cancelAll(); });
    // Held in an optional so that quiet mode builds no printer. When there is one, it is built
    // before the wait so it gets every jobsChanged during it.
    std::optional<JobProgressPrinter> printer;
    if (!quiet)
        printer.emplace(model, apps);
    // Blocks until the operation has finished, including after a cancellation.
    QCoro::waitFor(std::move(operation));
    // The drawn bar is closed before any outcome line, so each outcome starts on its own line.
    if (printer)
        printer->finish();
    bool failed = false;
    // Each app is reported once. A failure prints its words and detail, even in quiet mode. "Opens
    // at next start" prints a done line with its note. Anything else, including an app with no
    // job, prints "done" unless quiet or stopped.
    for (const CatalogApp &app : apps) {
        const auto job = model.jobs().constFind(app.productID);
        if (job != model.jobs().constEnd() && job->state == Job::State::Failed) {
            printError(app.name + QStringLiteral(": ") + InstallWords::failure(job->failure->kind));
            if (!job->failure->detail.isEmpty())
                printError(app.name + QStringLiteral(": ") + job->failure->detail);
            failed = true;
        } else if (job != model.jobs().constEnd() && job->state == Job::State::OpensAtNextStart) {
            printLine(app.name + QStringLiteral(": done; ") +
                      InstallWords::opensAtNextStart(model.installed().value(app.productID).shortVersion, app.name));
        } else if (!quiet && !stopping.received()) {
            // After a stop the cancelled jobs are not failures, and they are also not announced as
            // done.
            printLine(app.name + QStringLiteral(": done"));
        }
    }
    // One failed app makes the whole run exit with 1.
    return failed ? ExitFailure : ExitSuccess;
}

// How a shell reports a process that a signal ended.
int signalExitStatus(int signal)
{
    // Example: SIGINT (2) gives 130 and SIGTERM (15) gives 143, as the help epilogue lists.
    return 128 + signal;
}

int installApp(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    // Handed the owner of the network session; see ControlRoot::networkOwner.
    StopSignals stopping(root.networkOwner());
    // The install fetches its own app's feed; the others' do not hold it up.
    StoreModel *model = root.loadedModel(&StoreModel::loadCatalog);
    // A signal that arrived while the catalog was loading ends the command before the model is
    // looked at.
    if (stopping.received())
        return signalExitStatus(stopping.received());
    if (!model)
        return ExitCatalogError;
    // On failure, catalogApp has already printed the reason and gives the exit status to return.
    const Expected<CatalogApp, int> app = catalogApp(*model, parser.positionalArguments().first());
    if (!app)
        return app.error();
    // An installed app without --reinstall reads only its own feed and is installed only when that
    // feed offers something newer.
    if (!parser.isSet(QStringLiteral("reinstall")) && model->installed().contains(app->productID)) {
        QCoro::waitFor(model->checkFeed(*app));
        const InstalledApp copy = model->installed().value(app->productID);
        const auto release = model->releases().constFind(app->productID);
        // When the feed gave no release, for example because it could not be read, the install
        // goes ahead.
        if (release != model->releases().constEnd() && !needsUpdate(copy, *release)) {
            if (!isQuiet(parser))
                printLine(QStringLiteral("%1 is up to date (version %2, build %3); '--reinstall' installs it again.")
                              .arg(app->name, copy.shortVersion, copy.build));
            return ExitSuccess;
        }
    }
    // --no-open keeps the app closed after installing; otherwise the model opens it as usual.
    const StoreModel::Opening opening =
        parser.isSet(QStringLiteral("no-open")) ? StoreModel::Opening::StayClosed : StoreModel::Opening::AsUsual;
    const int status = runJobs(*model, model->install(*app, opening), {*app}, isQuiet(parser), stopping);
    // A stop overrides the job status, giving 128 plus the signal.
    return stopping.received() ? signalExitStatus(stopping.received()) : status;
}

int updateApps(const QCommandLineParser &parser)
{
    // Without --all the command refuses with exit status 2, before any network use.
    if (!parser.isSet(QStringLiteral("all"))) {
        printError(QStringLiteral("error: update takes --all"));
        return ExitUsage;
    }
    ControlRoot root(parser);
    StopSignals stopping(root.networkOwner());
    // Every feed is needed to know which apps have updates.
    StoreModel *model = root.loadedModel(&StoreModel::load);
    if (stopping.received())
        return signalExitStatus(stopping.received());
    if (!model)
        return ExitCatalogError;
    const QList<CatalogApp> updates = model->updates();
    // Unread feeds mean "no updates" may not be the whole truth.
    const bool allChecked = StoreStatus::uncheckedApps(*model).isEmpty();
    // "Up to date" is claimed only when there are no updates and every feed was read.
    if (updates.isEmpty() && allChecked) {
        if (!isQuiet(parser))
            printLine(QStringLiteral("Everything is up to date."));
        return ExitSuccess;
    }
    // With no updates there are no jobs to run. Example outcomes: a failed update gives 1 even if
    // a feed was unreadable; all updates done but one feed unreadable gives 4.
    const int status =
        updates.isEmpty() ? ExitSuccess : runJobs(*model, model->updateAll(), updates, isQuiet(parser), stopping);
    if (stopping.received())
        return signalExitStatus(stopping.received());
    // An update that failed says more than a feed that could not be read.
    return reportUncheckedApps(*model) && status == ExitSuccess ? ExitCheckFailed : status;
}

// The app the command names, once the catalog and the installed copies are loaded; the model
// is the root's.
Expected<CatalogApp, int> namedApp(ControlRoot &root, const QCommandLineParser &parser, StoreModel *&model)
{
    // Loads only the catalog and the installed copies; no feeds are read.
    model = root.loadedModel(&StoreModel::loadCatalog);
    if (!model)
        return ExitCatalogError;
    // The app is looked up by the first operand; an unknown id has already been reported when this
    // returns an error.
    return catalogApp(*model, parser.positionalArguments().first());
}

// The same, with its feed read: its offered release is known.
Expected<CatalogApp, int> appWithFeed(ControlRoot &root, const QCommandLineParser &parser, StoreModel *&model)
{
    const Expected<CatalogApp, int> app = namedApp(root, parser, model);
    if (!app)
        return app.error();
    // Reads the feed of this app alone.
    QCoro::waitFor(model->checkFeed(*app));
    // A failed feed read ends the command with its detail and exit status 4.
    if (const auto failure = model->checkFailures().constFind(app->productID);
        failure != model->checkFailures().constEnd()) {
        printError(QStringLiteral("error: %1").arg(failure->detail));
        return ExitCheckFailed;
    }
    return app;
}

int notes(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    StoreModel *model = nullptr;
    const Expected<CatalogApp, int> app = appWithFeed(root, parser, model);
    if (!app)
        return app.error();
    // A release the feed only tells of comes first: there is nothing of it to install.
    if (const std::optional<AppcastRelease> told = model->informationalRelease(app->productID); told && told->link)
        printLine(QStringLiteral("%1: learn more at %2\n").arg(told->shortVersion, told->link->toString()));
    // Notes kept behind links arrive after the feed; their fetches have their own time limits.
    if (model->awaitingNotes(app->productID)) {
        // A local loop waits until this app no longer awaits notes. The handler checks this app on
        // each change, since the signal may concern another app.
        QEventLoop arrived;
        QObject::connect(model, &StoreModel::linkedNotesChanged, &arrived, [&] {
            if (!model->awaitingNotes(app->productID))
                arrived.quit();
        });
        arrived.exec();
    }
    // The item gathers the releases newer than the installed copy, with their notes.
    const AppItem item(model, app->productID);
    // With nothing newer to describe, the app is reported up to date and the command succeeds.
    if (item.whatsNew().isEmpty()) {
        printLine(QStringLiteral("%1 is up to date.").arg(app->name));
        return ExitSuccess;
    }
    // Each release prints its heading, then its text if it has any, then an empty separating line.
    for (const QVariant &entry : item.whatsNew()) {
        const QVariantMap release = entry.toMap();
        printLine(release.value(QStringLiteral("heading")).toString());
        if (const QString text = release.value(QStringLiteral("text")).toString(); !text.isEmpty())
            printLine(text);
        printLine(QString());
    }
    return ExitSuccess;
}

int skip(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    StoreModel *model = nullptr;
    const Expected<CatalogApp, int> app = appWithFeed(root, parser, model);
    if (!app)
        return app.error();
    // An important update can never be skipped, and the command fails with 1.
    if (model->isImportant(app->productID)) {
        printError(QStringLiteral("error: the update of %1 is important and cannot be skipped").arg(app->name));
        return ExitFailure;
    }
    const QList<AppcastRelease> offered = model->newReleases(app->productID);
    // Skipping needs an installed copy and at least one offered release.
    if (!model->installed().contains(app->productID) || offered.isEmpty()) {
        printError(QStringLiteral("error: %1 has no update to skip").arg(app->name));
        return ExitFailure;
    }
    // With no VERSION operand, the first offered release is the one skipped.
    QString build = offered.first().build;
    // VERSION may name either a release's version or its build; "2.1" matches a release whose
    // version is 2.1.
    if (const QString version = parser.positionalArguments().value(1); !version.isEmpty()) {
        const auto named = std::find_if(offered.cbegin(), offered.cend(), [&version](const AppcastRelease &release) {
            return release.shortVersion == version || release.build == version;
        });
        if (named == offered.cend()) {
            printError(QStringLiteral("error: %1 offers no version %2").arg(app->name, version));
            return ExitFailure;
        }
        build = named->build;
    }
    // The skip is recorded by build, even when a version was named.
    model->skip(app->productID, build);
    return ExitSuccess;
}

int unskip(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    StoreModel *model = nullptr;
    const Expected<CatalogApp, int> app = namedApp(root, parser, model);
    if (!app)
        return app.error();
    // Unskipping needs no feed, so only the catalog and the installed copies are loaded.
    model->unskip(app->productID);
    return ExitSuccess;
}

int revert(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    // Handed the network owner so that a stop signal can end the revert's transfers.
    StopSignals stopping(root.networkOwner());
    // The feed is read so that the version gone back from can be skipped.
    StoreModel *model = nullptr;
    const Expected<CatalogApp, int> app = appWithFeed(root, parser, model);
    if (!app)
        return app.error();
    // Both a kept earlier copy and a current installed copy are required.
    const auto kept = model->keptCopies().constFind(app->productID);
    if (kept == model->keptCopies().constEnd() || !model->installed().contains(app->productID)) {
        printError(QStringLiteral("error: no earlier copy of %1 is kept").arg(app->name));
        return ExitFailure;
    }
    // Runs as a job, so its progress, cancellation and exit status work as they do for installs.
    return runJobs(*model, model->revert(*app), {*app}, isQuiet(parser), stopping);
}

int openApp(const QCommandLineParser &parser)
{
    ControlRoot root(parser);
    // Opening needs the catalog and the installed copies, not the feeds.
    StoreModel *model = nullptr;
    const Expected<CatalogApp, int> app = namedApp(root, parser, model);
    if (!app)
        return app.error();
    // Only an installed copy can be opened; otherwise the command exits with 1.
    if (!model->installed().contains(app->productID)) {
        printError(QStringLiteral("error: %1 is not installed").arg(app->name));
        return ExitFailure;
    }
    // The error text from the model is printed after the app's name.
    const Expected<Unit, QString> opened = model->open(*app);
    if (!opened) {
        printError(QStringLiteral("error: %1 could not be opened: %2").arg(app->name, opened.error()));
        return ExitFailure;
    }
    return ExitSuccess;
}

int checkCodeSignature(const QCommandLineParser &parser)
{
    // Starts from the anchors the bundle trusts; each --anchor file adds to them.
    TrustAnchors anchors = TrustAnchors::forBundle(Bundle::main());
    for (const QString &path : parser.values(QStringLiteral("anchor"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("error: cannot read %1").arg(path));
            return ExitFailure;
        }
        // A PEM file may hold several certificates, and each one is added.
        for (const QByteArray &certificate : TrustAnchors::readPEM(file.readAll()))
            anchors.add(certificate);
    }
    // Only the bundle id and team id are set, so the check compares the signature against these
    // two fields.
    CatalogApp app;
    app.bundleID = parser.value(QStringLiteral("bundle-id"));
    app.teamID = parser.value(QStringLiteral("team-id"));
    const CodeSignatureResult<Unit> checked =
        CatalogRequirement::check(parser.positionalArguments().first(), app, BundleSignatureVerifier(anchors));
    if (!checked) {
        printLine(QStringLiteral("invalid: %1: %2")
                      .arg(CodeSignatureFailure::name(checked.error().kind), checked.error().detail));
        return ExitFailure;
    }
    printLine(QStringLiteral("valid"));
    return ExitSuccess;
}

} // namespace

int main(int argc, char *argv[])
{
    // The core application must exist before any event loop or network session is used.
    QCoreApplication application(argc, argv);
    // Standard error is for the tool's own sentences; QT_LOGGING_RULES="tessel.*=true" shows
    // the store's log too.
    QLoggingCategory::setFilterRules(QStringLiteral("tessel.*=false"));
    // Runs before the command is dispatched, so every command's network session sees the extra
    // authorities.
    trustExtraCertificateAuthorities();
    // Each command lists its options, required options and operand counts for runCommand, which
    // parses the arguments and calls the matching run function with the parser.
    const Tool tool{
        .name = QStringLiteral("tesselctl"),
        .description = QStringLiteral("The store without a window, for scripts and for the operators of a service."),
        .commands =
            {
                {
                    .name = QStringLiteral("verify-catalog"),
                    .synopsis = QStringLiteral("[--issuer I --key-id K --public-key P] FILE"),
                    .description = QStringLiteral("Verify a signed catalog file as the store would and list its apps."),
                    .options = configurationOptions + QList<QCommandLineOption>{jsonOption},
                    .operandCount = 1,
                    .run = verifyCatalog,
                },
                {
                    .name = QStringLiteral("compare-versions"),
                    .synopsis = QStringLiteral("A B"),
                    .description =
                        QStringLiteral("Print how version A orders against B: ascending, same or descending."),
                    .operandCount = 2,
                    .run = compareVersions,
                },
                {
                    .name = QStringLiteral("catalog"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] [--cache FILE]"),
                    .description = QStringLiteral(
                        "List the service's catalog (or the kept copy when the service does not answer)."),
                    .options =
                        serviceOptions +
                        QList<QCommandLineOption>{valueOption("cache", "catalog cache file", "FILE"), jsonOption},
                    .run = catalog,
                },
                {
                    .name = QStringLiteral("newest-release"),
                    .synopsis = QStringLiteral("--system X.Y.Z [--channel NAME]... FILE"),
                    .description =
                        QStringLiteral("Print the release of an update feed that this system would be offered."),
                    .options = {valueOption("system", "the system version to choose for", "X.Y.Z"), channelOption,
                                jsonOption},
                    .requiredOptions = {QStringLiteral("system")},
                    .operandCount = 1,
                    .run = newestRelease,
                },
                {
                    .name = QStringLiteral("check"),
                    .synopsis =
                        QStringLiteral("[--service URL --issuer I --key-id K --public-key P] [--channel NAME]..."),
                    .description =
                        QStringLiteral("Check every app for updates: installed build, available build, status."),
                    .options = serviceOptions + QList<QCommandLineOption>{channelOption, jsonOption},
                    .run = check,
                },
                {
                    .name = QStringLiteral("install"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] [--no-open] "
                                               "[--reinstall] ID"),
                    .description = QStringLiteral("Install an app, or update it, and open it afterwards."),
                    .options = serviceOptions +
                               QList<QCommandLineOption>{
                                   QCommandLineOption(QStringLiteral("no-open"),
                                                      QStringLiteral("do not open the app afterwards")),
                                   QCommandLineOption(QStringLiteral("reinstall"),
                                                      QStringLiteral("install the app even when it is up to date"))},
                    .operandCount = 1,
                    .run = installApp,
                },
                {
                    .name = QStringLiteral("update"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] --all"),
                    .description = QStringLiteral("Install every available update."),
                    .options = serviceOptions + QList<QCommandLineOption>{QCommandLineOption(
                                                    QStringLiteral("all"), QStringLiteral("every app with an update"))},
                    .run = updateApps,
                },
                {
                    .name = QStringLiteral("notes"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] ID"),
                    .description = QStringLiteral("Print what changed: the notes of every release newer than the "
                                                  "installed copy, newest first, as text."),
                    .options = serviceOptions,
                    .operandCount = 1,
                    .run = notes,
                },
                {
                    .name = QStringLiteral("skip"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] ID [VERSION]"),
                    .description = QStringLiteral("Skip the update offered for an app, or the version named, until a "
                                                  "newer one comes; an important update cannot be skipped."),
                    .options = serviceOptions,
                    .operandCount = 1,
                    .optionalOperandCount = 1,
                    .run = skip,
                },
                {
                    .name = QStringLiteral("unskip"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] ID"),
                    .description = QStringLiteral("Offer an app's skipped update again."),
                    .options = serviceOptions,
                    .operandCount = 1,
                    .run = unskip,
                },
                {
                    .name = QStringLiteral("revert"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] ID"),
                    .description = QStringLiteral("Go back to the version an app's last update replaced, checked "
                                                  "again, and skip the version gone back from."),
                    .options = serviceOptions,
                    .operandCount = 1,
                    .run = revert,
                },
                {
                    .name = QStringLiteral("history"),
                    .synopsis = QStringLiteral("[--json] [ID]"),
                    .description = QStringLiteral("Print what the store did, newest first: time, id, kind, from, to, "
                                                  "outcome; of one app when named."),
                    .options = {jsonOption},
                    .optionalOperandCount = 1,
                    .run = history,
                },
                {
                    .name = QStringLiteral("open"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P] ID"),
                    .description = QStringLiteral("Open an installed app."),
                    .options = serviceOptions,
                    .operandCount = 1,
                    .run = openApp,
                },
                {
                    .name = QStringLiteral("check-archive"),
                    .synopsis = QStringLiteral("--public-key KEY --signature SIG FILE"),
                    .description = QStringLiteral("Check a release archive's Ed25519 signature."),
                    .options = {valueOption("public-key", "the app's Ed25519 public key, standard Base64", "KEY"),
                                valueOption("signature", "the archive's signature, standard Base64", "SIG")},
                    .requiredOptions = {QStringLiteral("public-key"), QStringLiteral("signature")},
                    .operandCount = 1,
                    .run = checkArchive,
                },
                {
                    .name = QStringLiteral("check-code-signature"),
                    .synopsis = QStringLiteral("--bundle-id ID --team-id T [--anchor CERT.pem]... BUNDLE"),
                    .description =
                        QStringLiteral("Check an app bundle's code signature as the store does before installing it."),
                    .options = {valueOption("bundle-id", "the identifier the signature must carry", "ID"),
                                valueOption("team-id", "the team the signer must belong to", "T"),
                                valueOption("anchor", "an extra trusted root certificate", "CERT.pem")},
                    .requiredOptions = {QStringLiteral("bundle-id"), QStringLiteral("team-id")},
                    .operandCount = 1,
                    .run = checkCodeSignature,
                },
                {
                    .name = QStringLiteral("installed"),
                    .synopsis = QStringLiteral("[--service URL --issuer I --key-id K --public-key P]"),
                    .description =
                        QStringLiteral("List the installed copies of the catalog apps: id, location, version, build."),
                    .options = serviceOptions + QList<QCommandLineOption>{jsonOption},
                    .run = installed,
                },
            },
        .epilogue =
            QStringLiteral("exit status: 0 done, 1 failed, 2 usage error, 3 no catalog could be loaded,\n"
                           "  4 some apps could not be checked, 130/143 stopped by SIGINT/SIGTERM.\n"
                           "The service and its keys come from the store bundle's Info.plist when the tool is\n"
                           "inside one (Tessel Store.app/Contents/MacOS/tesselctl), otherwise from the built-in\n"
                           "production service; --service, --issuer, --key-id and --public-key replace them.\n"
                           "TESSEL_EXTRA_CA_CERTIFICATES names a PEM file of extra trusted authorities.\n"
                           "--json fields (null when not known; addresses fully encoded):\n"
                           "  catalog, verify-catalog: id name bundleID teamID minimumSystemVersion appcastURL\n"
                           "  check: id installedVersion installedBuild availableVersion availableBuild status reason\n"
                           "    (status: update, skipped, current, notInstalled, unchecked)\n"
                           "  history: id kind from to time outcome reason notes notesFormat\n"
                           "  installed: id path version build\n"
                           "  newest-release: build version url length edSignature minimumSystemVersion"),
        .commonOptions = {QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                             QStringLiteral("print results and errors only, no progress")),
                          QCommandLineOption({QStringLiteral("v"), QStringLiteral("verbose")},
                                             QStringLiteral("print the store's steps on standard error"))},
        .prepare =
            [](const QCommandLineParser &parser) {
                // --verbose turns the store's log back on, replacing the filter set at the start
                // of main.
                if (parser.isSet(QStringLiteral("verbose")))
                    QLoggingCategory::setFilterRules(QStringLiteral("tessel.*=true"));
            },
    };
    // The chosen command's result becomes the process exit status.
    return runCommand(tool, application.arguments());
}
