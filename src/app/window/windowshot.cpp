/*
 * Reads the screenshot options from the command line and drives a window into the state they ask
 * for before saving it as a PNG and quitting. When a path is given, arrange polls every 50 ms
 * until the caller's ready test passes and the named items the options need exist, or until 200
 * polls, about ten seconds, have gone by. It then types the search text, opens the viewer, expands
 * the row, waits 700 ms for drawing to settle, grabs the window and exits. pictures chooses which
 * of the store's windows is the one captured.
 */
#include "app/window/windowshot.h"

#include "app/window/storewindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Long enough for fonts, images and springs at rest to have drawn.
constexpr std::chrono::milliseconds settling{700};
// How often to look whether the content is ready, and how long to wait for it at most.
constexpr std::chrono::milliseconds polling{50};
constexpr int pollsAtMost = 200;

// The first object of that name in the window's visual tree, where repeaters put their items.
QObject *findNamed(QQuickItem *item, const QString &name)
{
    // Checks the item, then its QObject children, then its visual children in turn, since items
    // placed by repeaters are visual children that findChild on the parent alone does not reach.
    if (item->objectName() == name)
        return item;
    if (QObject *found = item->findChild<QObject *>(name))
        return found;
    for (QQuickItem *child : item->childItems()) {
        if (QObject *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

void save(QQuickWindow *window, const QString &path)
{
    const QImage picture = window->grabWindow();
    // A null grab counts as a failure too, and exit status 1 reports either failure.
    const bool saved = !picture.isNull() && picture.save(path, "PNG");
    if (!saved)
        qWarning("could not write %s", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
}

} // namespace

WindowShot WindowShot::fromArguments(const QStringList &arguments)
{
    WindowShot shot;
    // Starts at 1 to skip the program name. A value option given as the last argument is ignored
    // because hasValue is false, unknown arguments are skipped, and toInt turns a non-number into
    // 0.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (argument == QLatin1String("--screenshot") && hasValue)
            shot.path = arguments[++index];
        else if (argument == QLatin1String("--width") && hasValue)
            shot.width = arguments[++index].toInt();
        else if (argument == QLatin1String("--height") && hasValue)
            shot.height = arguments[++index].toInt();
        else if (argument == QLatin1String("--dark"))
            shot.dark = true;
        else if (argument == QLatin1String("--right-to-left"))
            shot.rightToLeft = true;
        else if (argument == QLatin1String("--search") && hasValue)
            shot.search = arguments[++index];
        else if (argument == QLatin1String("--viewer") && hasValue)
            shot.viewer = arguments[++index].toInt();
        else if (argument == QLatin1String("--expand") && hasValue)
            shot.expand = arguments[++index];
        else if (argument == QLatin1String("--update-window"))
            shot.updateWindow = true;
        else if (argument == QLatin1String("--downloading") && hasValue)
            shot.downloading = arguments[++index];
    }
    return shot;
}

bool WindowShot::pictures(const QQuickWindow *window) const
{
    // The update window is the one that is not a main window.
    return StoreWindow::isMainWindow(window) != updateWindow;
}

void WindowShot::arrange(QQuickWindow *window, std::function<bool()> ready) const
{
    if (width)
        window->setWidth(*width);
    if (height)
        window->setHeight(*height);
    // Without a path the window is only resized and the program carries on normally.
    if (!path)
        return;
    auto *poll = new QTimer(window);
    poll->setInterval(polling);
    // The options are copied into the lambda so it does not depend on this object's lifetime;
    // polls is one counter shared by both waits.
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, ready, shot = *this, polls = 0]() mutable {
        // Once the limit is reached, capturing goes ahead even if the content never reported
        // ready.
        if (!ready() && ++polls < pollsAtMost)
            return;
        QQuickItem *content = window->contentItem();
        QObject *field = shot.search ? findNamed(content, QStringLiteral("search")) : nullptr;
        QObject *viewer = shot.viewer ? findNamed(content, QStringLiteral("viewerState")) : nullptr;
        QObject *row = shot.expand ? findNamed(content, QStringLiteral("appRow-") + *shot.expand) : nullptr;
        // What the options ask for may appear a little after the data (a page opening).
        if ((shot.search && !field) || (shot.viewer && !viewer) || (shot.expand && !row)) {
            // Both waits count against the same limit, so a run that timed out above does not wait
            // again here; whatever was found is then applied.
            if (++polls < pollsAtMost)
                return;
        }
        // Stopped before acting, so the options are applied and the save is scheduled exactly
        // once.
        poll->stop();
        if (field)
            field->setProperty("text", *shot.search);
        if (viewer)
            QMetaObject::invokeMethod(viewer, "open", Q_ARG(int, *shot.viewer));
        if (row)
            row->setProperty("expanded", true);
        // Tied to the window as context, so no save runs after the window is destroyed.
        QTimer::singleShot(settling, window, [window, path = *shot.path] { save(window, path); });
    });
    poll->start();
}
