/*
 * Maps the store's symbol names to the ligature text an icon font draws them with, and to whether
 * each glyph turns in right-to-left text. Both lookups read one static table built on first use. A
 * name the table lacks gives an empty ligature and no mirroring, because QHash::value returns a
 * default Icon.
 */
#include "app/theme/icons.h"

#include <QHash>

namespace Icons {
namespace {

// A table entry: the ligature is the text that, set in the icon font, draws the glyph. mirrors
// stays false unless an entry names true.
struct Icon
{
    QString ligature;
    bool mirrors = false;
};

const QHash<QString, Icon> &table()
{
    // Built once, on the first call, as a function-local static. Several names may share a
    // ligature: xmark and window.close both give close.
    static const QHash<QString, Icon> icons{
        {QStringLiteral("sparkles"), {QStringLiteral("auto_awesome")}},
        {QStringLiteral("square.grid.2x2"), {QStringLiteral("grid_view")}},
        {QStringLiteral("arrow.down.circle"), {QStringLiteral("arrow_circle_down")}},
        {QStringLiteral("person.crop.circle"), {QStringLiteral("account_circle")}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("search")}},
        {QStringLiteral("xmark"), {QStringLiteral("close")}},
        {QStringLiteral("wifi.slash"), {QStringLiteral("wifi_off")}},
        {QStringLiteral("square.and.arrow.up"), {QStringLiteral("share")}},
        {QStringLiteral("safari"), {QStringLiteral("public")}},
        {QStringLiteral("chevron.left"), {QStringLiteral("chevron_left"), true}},
        {QStringLiteral("chevron.right"), {QStringLiteral("chevron_right"), true}},
        {QStringLiteral("arrow.down"), {QStringLiteral("arrow_downward")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("refresh")}},
        {QStringLiteral("checkmark"), {QStringLiteral("check")}},
        {QStringLiteral("ellipsis"), {QStringLiteral("more_horiz")}},
        {QStringLiteral("chevron.down"), {QStringLiteral("expand_more")}},
        {QStringLiteral("chevron.up"), {QStringLiteral("expand_less")}},
        // The window's own buttons.
        {QStringLiteral("window.close"), {QStringLiteral("close")}},
        {QStringLiteral("window.minimize"), {QStringLiteral("remove")}},
        {QStringLiteral("window.zoom"), {QStringLiteral("crop_square")}},
        {QStringLiteral("window.restore"), {QStringLiteral("filter_none")}},
    };
    return icons;
}

} // namespace

QString glyph(const QString &symbol)
{
    // An unknown symbol gives a default Icon, so the result is an empty string rather than some
    // fallback glyph. For example, glyph("chevron.left") is "chevron_left" and glyph("foo") is "".
    return table().value(symbol).ligature;
}

bool mirrors(const QString &symbol)
{
    // Only chevron.left and chevron.right are true; every other name, listed or not, gives false.
    return table().value(symbol).mirrors;
}

} // namespace Icons
