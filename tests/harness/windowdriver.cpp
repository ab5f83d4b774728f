/*
 * Drives a Qt Quick window the way a person would. Depth-first searches over the visual item tree
 * find an item by object name, by shown text, or by a text format other than plain. click()
 * scrolls the item within its nearest enclosing flickable, waits until it stops moving, then
 * presses the left button at its centre.
 */
#include "harness/windowdriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

namespace WindowDriver {

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Children are searched in childItems order, depth first, so the first match in that order
    // wins.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findText(QQuickItem *root, const QString &text)
{
    // Unlike findItem, an invisible item ends the search of its whole subtree.
    if (!root || !root->isVisible())
        return nullptr;
    // Items without a text property yield an empty string; an empty search text is contained in
    // every string, so it matches the first visible item.
    if (root->property("text").toString().contains(text))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findText(child, text))
            return found;
    }
    return nullptr;
}

QList<QQuickItem *> formattedTexts(QQuickItem *root)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    const bool textItem = root->inherits("QQuickText") || root->inherits("QQuickTextEdit");
    // Any format other than PlainText counts, AutoText included.
    if (textItem && root->property("textFormat").toInt() != Qt::PlainText)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += formattedTexts(child);
    return found;
}

void scrollIntoView(const QQuickItem *item)
{
    // Only the nearest enclosing flickable is scrolled; flickables further out are left as they
    // are.
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const auto *content = view->property("contentItem").value<QQuickItem *>();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal bottom = top + item->height();
        const qreal shownTop = view->property("contentY").toReal();
        if (top >= shownTop && bottom <= shownTop + view->height())
            return;
        const qreal furthest = std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
        // Puts the item 40 pixels below the view's top, clamped to the scroll range; e.g. content
        // 1000 high in a 300 high view gives furthest 700, so an item at 900 is scrolled to 700.
        view->setProperty("contentY", std::clamp<qreal>(top - 40, 0, furthest));
        return;
    }
}

bool click(QQuickWindow *window, const QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    scrollIntoView(item);
    // A person clicks where the item has come to rest, not where a moving layout passes it.
    QPointF resting = item->mapToScene(QPointF());
    // Three equal positions in a row, polled 30 ms apart, count as rest; after 60 polls, about 1.8
    // seconds, it clicks wherever the item is.
    for (int settled = 0, polls = 0; settled < 3 && polls < 60; ++polls) {
        QTest::qWait(30);
        const QPointF now = item->mapToScene(QPointF());
        settled = now == resting ? settled + 1 : 0;
        resting = now;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

} // namespace WindowDriver
