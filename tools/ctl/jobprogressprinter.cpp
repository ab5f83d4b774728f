/*
 * Draws the progress of install jobs on standard error each time the model emits jobsChanged.
 * Every update asks AppState about each listed app and looks only at those whose action is
 * Installing. On a terminal, all of them share one line that is rewritten after a carriage return.
 * Elsewhere, an app gets a new line only when its text changes, and percentages are rounded down
 * to tens. transferLine times each app from the first time it is asked about that app, and finish
 * closes the redrawn line.
 */
#include "ctl/jobprogressprinter.h"

#include "common/commandline.h"
#include "model/storemodel.h"
#include "presentation/appstate.h"

#include <QLocale>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int barWidth = 24;

QString bar(double fraction)
{
    // int() truncates: a fraction of 0.5 fills 12 of the 24 cells, and 0.99 fills 23 (0.99 × 24 =
    // 23.76).
    const int filled = int(fraction * barWidth);
    return u'[' + QString(filled, u'#') + QString(barWidth - filled, u'-') + u']';
}

} // namespace

JobProgressPrinter::JobProgressPrinter(const StoreModel &model, QList<CatalogApp> apps)
    : m_model(model), m_apps(std::move(apps)), m_terminal(isatty(STDERR_FILENO) == 1)
{
    // The printer reacts only to this signal, so it must exist before the jobs it should show
    // start to report.
    connect(&model, &StoreModel::jobsChanged, this, &JobProgressPrinter::update);
}

void JobProgressPrinter::update()
{
    QStringList parts;
    for (const CatalogApp &app : std::as_const(m_apps)) {
        const AppState state = AppState::of(m_model, app);
        if (state.action != AppState::Action::Installing)
            continue;
        // Truncated, so a progress of 0.999 shows as 99 and never rounds up to 100.
        const int percent = int(state.progress * 100);
        // A step that tells no share (waiting, verifying, installing) says what it is.
        const QString line = state.indeterminate ? state.stepLine : QStringLiteral("%1%").arg(percent / 10 * 10);
        // A step with no measurable share shows its name instead of a bar.
        if (m_terminal && state.indeterminate) {
            parts.append(app.name + QStringLiteral("  ") + state.stepLine);
        } else if (m_terminal) {
            const QString transfer = transferLine(app, state.progress);
            parts.append(QStringLiteral("%1 %2 %3%").arg(app.name, bar(state.progress)).arg(percent, 3) +
                         (transfer.isEmpty() ? QString() : QStringLiteral("  ") + transfer));
        } else if (line != m_shownLines.value(app.productID)) {
            m_shownLines.insert(app.productID, line);
            printError(QStringLiteral("%1: %2").arg(app.name, line));
        }
    }
    if (m_terminal && !parts.isEmpty()) {
        // Clear to the end of the line: the new text may be shorter than the last.
        std::fputs(qPrintable(u'\r' + parts.join(QStringLiteral("  ")) + QStringLiteral("\x1b[K")), stderr);
        std::fflush(stderr);
        // Tells finish that the cursor is still on the drawn line.
        m_drawn = true;
    }
}

QString JobProgressPrinter::transferLine(const CatalogApp &app, double fraction)
{
    // operator[] inserts an invalid timer the first time an app is asked about, and the timer
    // starts then. Timing therefore begins at the first determinate report on a terminal, not when
    // the job began.
    QElapsedTimer &started = m_started[app.productID];
    if (!started.isValid())
        started.start();
    const auto release = m_model.releases().constFind(app.productID);
    // With no length, or a length of zero or less, the caller shows only the bar and the percent.
    if (release == m_model.releases().constEnd() || !release->length || *release->length <= 0)
        return {};
    const QLocale locale;
    const qint64 total = *release->length;
    // The bytes received are estimated from the progress: 0.25 of 40000000 gives 10000000.
    const auto received = qint64(fraction * double(total));
    const auto size = [&locale](qint64 bytes) { return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); };
    QString line = QStringLiteral("%1 of %2").arg(size(received), size(total));
    const double seconds = double(started.elapsed()) / 1000;
    // Before one second has passed, or while nothing is received, the speed is not computed. This
    // also keeps the rate from being zero in the division below.
    if (seconds < 1 || received <= 0)
        return line;
    const double rate = double(received) / seconds;
    // Example: 10 MB received in 5 s gives 2 MB/s; with 30 MB still to come, that is 15 s left.
    const auto left = qint64(double(total - received) / rate);
    return line + QStringLiteral(", %1/s, %2 s left").arg(size(qint64(rate))).arg(left);
}

void JobProgressPrinter::finish()
{
    if (m_drawn)
        std::fputs("\n", stderr);
    // Reset, so a second call prints no extra empty line.
    m_drawn = false;
}
