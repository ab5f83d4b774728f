/*
 * Drives ScreenshotViewerState, HeroCarouselState, StoreTheme's sizing, AdaptiveGrid and
 * RelativeDate directly, with no window and no model. Each data function lists rows, and its
 * paired test fetches the columns, builds a fresh object, replays the calls the row describes and
 * compares the results. The viewer and carousel tests also count change signals with QSignalSpy,
 * so they fix how many notifications a change sends, not only the final state. Only the transition
 * test waits on the event loop.
 */
#include "presentation/herocarouselstate.h"
#include "presentation/relativedate.h"
#include "presentation/screenshotviewerstate.h"
#include "shell/adaptivegrid.h"
#include "shell/storetheme.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

// The states the screens bind to that need no model: the viewer, the carousel, the layout
// sizes and the relative dates.
class ScreenStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewerMovesWithinTheShots_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("nexts");      // presses of the right arrow
        QTest::addColumn<int>("previouses"); // then presses of the left arrow
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("canGoForward");

        // Counters are one-based. For example, opening shot 0 of 3 and pressing next five times
        // stops at index 2, which reads "3 / 3".
        QTest::newRow("first of three") << 3 << 0 << 0 << 0 << 0 << "1 / 3" << false << true;
        QTest::newRow("next twice reaches the last") << 3 << 0 << 2 << 0 << 2 << "3 / 3" << true << false;
        QTest::newRow("next stops at the last") << 3 << 0 << 5 << 0 << 2 << "3 / 3" << true << false;
        QTest::newRow("previous stops at the first") << 3 << 1 << 0 << 4 << 0 << "1 / 3" << false << true;
        QTest::newRow("in the middle") << 5 << 1 << 1 << 0 << 2 << "3 / 5" << true << true;
        QTest::newRow("one shot hides both arrows") << 1 << 0 << 1 << 1 << 0 << "1 / 1" << false << false;
        // An open outside 0 to count − 1 leaves the viewer closed: index −1 and an empty counter.
        // The arrows pressed afterwards change nothing.
        QTest::newRow("opening past the end does nothing") << 3 << 3 << 1 << 0 << -1 << "" << false << false;
        QTest::newRow("opening before the start does nothing") << 3 << -1 << 0 << 1 << -1 << "" << false << false;
    }

    void viewerMovesWithinTheShots()
    {
        QFETCH(int, count);
        QFETCH(int, opened);
        QFETCH(int, nexts);
        QFETCH(int, previouses);
        QFETCH(int, index);
        QFETCH(QString, counter);
        QFETCH(bool, canGoBack);
        QFETCH(bool, canGoForward);
        ScreenshotViewerState viewer;
        // The count comes first because open checks its index against it, as the out-of-range rows
        // show.
        viewer.setCount(count);
        QCOMPARE(viewer.isOpen(), false);
        viewer.open(opened);
        for (int i = 0; i < nexts; ++i)
            viewer.next();
        for (int i = 0; i < previouses; ++i)
            viewer.previous();
        QCOMPARE(viewer.index(), index);
        // Being open goes with a non-negative index, so one line checks both.
        QCOMPARE(viewer.isOpen(), index >= 0);
        QCOMPARE(viewer.counterText(), counter);
        QCOMPARE(viewer.canGoBack(), canGoBack);
        QCOMPARE(viewer.canGoForward(), canGoForward);
    }

    void viewerClosesWhenItsShotGoes()
    {
        ScreenshotViewerState viewer;
        QSignalSpy view(&viewer, &ScreenshotViewerState::viewChanged);
        viewer.setCount(3);
        viewer.open(2);
        viewer.setCount(4);
        QCOMPARE(viewer.index(), 2);
        QVERIFY(viewer.canGoForward()); // the new last shot can be reached
        // Drops the notifications from opening and from growing, so the count below covers only
        // the shrink.
        view.clear();
        // Index 2 no longer exists among 2 shots, so the viewer closes and sends viewChanged
        // exactly once.
        viewer.setCount(2);
        QCOMPARE(viewer.index(), -1);
        QCOMPARE(view.count(), 1);
        viewer.next(); // closed: the arrows do nothing
        QCOMPARE(viewer.index(), -1);
        viewer.open(1);
        viewer.close();
        QVERIFY(!viewer.isOpen());
    }

    void carouselSteps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected"); // a pager click before the steps, or -1
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("indexChanges");

        // In the wrap row, select(4) is the first change and one advance from 4 wraps to 0, which
        // makes two changes.
        QTest::newRow("advances") << 5 << -1 << false << 2 << 2 << 2;
        QTest::newRow("wraps from the fifth to the first") << 5 << 4 << false << 1 << 0 << 2;
        QTest::newRow("paused while hovered") << 5 << -1 << true << 3 << 0 << 0;
        QTest::newRow("a single app never moves") << 1 << -1 << false << 4 << 0 << 0;
        QTest::newRow("no apps") << 0 << -1 << false << 2 << 0 << 0;
        // Selecting 3 of 3 is out of range, so the index stays 0 and no signal fires. A −1 in the
        // other rows likewise causes no change.
        QTest::newRow("a pager position past the apps is ignored") << 3 << 3 << false << 0 << 0 << 0;
    }

    void carouselSteps()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(bool, hovering);
        QFETCH(int, steps);
        QFETCH(int, index);
        QFETCH(int, indexChanges);
        HeroCarouselState carousel;
        carousel.setCount(count);
        // The spy starts after setCount, so it counts only changes made by select and advance.
        QSignalSpy changes(&carousel, &HeroCarouselState::indexChanged);
        carousel.select(selected);
        carousel.setHovering(hovering);
        for (int i = 0; i < steps; ++i)
            carousel.advance();
        QCOMPARE(carousel.index(), index);
        QCOMPARE(changes.count(), indexChanges);
        // The pager and the timer both need two apps or more. Hovering only stops advance from
        // moving: running stays true in the hovered row with 5 apps.
        QCOMPARE(carousel.showsPager(), count >= 2);
        QCOMPARE(carousel.running(), count >= 2);
        // A window in the background stops the timer; in front again, it runs on.
        carousel.setInFront(false);
        QVERIFY(!carousel.running());
        carousel.setInFront(true);
        QCOMPARE(carousel.running(), count >= 2);
    }

    // A change of app fades through a few eased steps, not a frame's worth each; new apps under
    // the band end it at once.
    void carouselTransitionTakesFewSteps()
    {
        HeroCarouselState carousel;
        carousel.setCount(3);
        // Before any change the transition has settled at 1.0.
        QCOMPARE(carousel.transition(), 1.0);
        QList<double> steps;
        // Records each value as it changes, including the reset to 0.0 that starts a fade.
        connect(&carousel, &HeroCarouselState::transitionChanged, this, [&] { steps.append(carousel.transition()); });
        carousel.advance();
        QCOMPARE(carousel.previous(), 0);
        // QTRY_COMPARE spins the event loop until the value matches or its default timeout runs
        // out, since the fade steps arrive on later events.
        QTRY_COMPARE(carousel.transition(), 1.0);
        // One value per step plus the starting 0.0.
        QCOMPARE(steps.size(), HeroCarouselState::transitionSteps + 1);
        QCOMPARE(steps.first(), 0.0);
        // greater_equal finds the first pair where a value is not below the next one. Finding none
        // means the values strictly increase.
        QVERIFY(std::adjacent_find(steps.cbegin(), steps.cend(), std::greater_equal<>()) == steps.cend());
        carousel.advance();
        // A second advance starts a new fade from app 1. The count change below then ends that
        // fade.
        QCOMPARE(carousel.previous(), 1);
        carousel.setCount(5);
        QCOMPARE(carousel.previous(), -1);
        QCOMPARE(carousel.transition(), 1.0);
    }

    // A long catalog's pager shows the dots the band has room for, the current one among them.
    void carouselPagerFitsTheBand_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("firstDot");
        QTest::addColumn<int>("dotCount");
        QTest::newRow("room for all") << 5 << 20 << 3 << 0 << 5;
        QTest::newRow("at the start") << 200 << 12 << 0 << 0 << 12;
        // Twelve dots around index 100 start at 100 − 6 = 94. At index 199 the window is clamped
        // to end on the last app, so it starts at 200 − 12 = 188.
        QTest::newRow("in the middle") << 200 << 12 << 100 << 94 << 12;
        QTest::newRow("at the end") << 200 << 12 << 199 << 188 << 12;
    }

    void carouselPagerFitsTheBand()
    {
        QFETCH(int, count);
        QFETCH(int, capacity);
        QFETCH(int, index);
        HeroCarouselState carousel;
        carousel.setCount(count);
        carousel.setPagerCapacity(capacity);
        carousel.select(index);
        // QTEST compares against the named column of the current row without a QFETCH.
        QTEST(carousel.firstDot(), "firstDot");
        QTEST(carousel.dotCount(), "dotCount");
    }

    void carouselKeepsItsPlaceAsTheAppsChange()
    {
        HeroCarouselState carousel;
        carousel.setCount(5);
        carousel.select(3);
        QSignalSpy changes(&carousel, &HeroCarouselState::indexChanged);
        // Three changes follow: 3 to 1, 1 to 0 and 0 back to 3. The selected index is kept apart
        // from the shown one, so growing to 5 again restores it.
        carousel.setCount(2); // 3 mod 2
        QCOMPARE(carousel.index(), 1);
        carousel.setCount(0);
        QCOMPARE(carousel.index(), 0);
        carousel.setCount(5); // back to the chosen one
        QCOMPARE(carousel.index(), 3);
        QCOMPARE(changes.count(), 3);
        // The hovered advance does nothing, so only the second advance moves 3 to 4.
        carousel.setHovering(true);
        carousel.advance();
        carousel.setHovering(false);
        carousel.advance();
        QCOMPARE(carousel.index(), 4);
    }

    void sidebarWidthFollowsTheWindow_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("sidebarWidth");
        // Widths 1180 and 1556 give scales 1 and 1.4. The composed sidebar width stays at 232
        // below that range and 256 above it, and the midpoint 1368 gives 244.
        QTest::newRow("narrow window") << 900.0 << 232.0;
        QTest::newRow("scale 1") << 1180.0 << 232.0;
        QTest::newRow("halfway") << 1368.0 << 244.0;
        QTest::newRow("scale 1.4") << 1556.0 << 256.0;
        QTest::newRow("wider still") << 2400.0 << 256.0;
    }

    void sidebarWidthFollowsTheWindow()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, sidebarWidth);
        // Checks both functions together: window width to scale, then scale to sidebar width.
        QCOMPARE(StoreTheme::sidebarWidth(StoreTheme::scale(windowWidth)), sidebarWidth);
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        // Columns from 248 × s to 420 × s, 24 × s apart.
        QTest::newRow("1: narrower than one column") << 1.0 << 200.0 << 1 << 200.0;
        QTest::newRow("1: exactly one") << 1.0 << 248.0 << 1 << 248.0;
        QTest::newRow("1: one, capped at the maximum") << 1.0 << 500.0 << 1 << 420.0;
        QTest::newRow("1: exactly two") << 1.0 << 520.0 << 2 << 248.0;
        // Two columns share the width less one gap: (700 − 24) / 2 = 338.
        QTest::newRow("1: two widened") << 1.0 << 700.0 << 2 << 338.0;
        // Four columns would need 4 × 248 + 3 × 24 = 1064, which is more than 1000, so three
        // columns split 1000 − 48.
        QTest::newRow("1: three") << 1.0 << 1000.0 << 3 << (1000.0 - 48) / 3;
        QTest::newRow("1.4: one, capped at the maximum") << 1.4 << 700.0 << 1 << 588.0;
        // At 1.4 the columns run from 347.2 to 588 with gaps of 33.6. Two columns need 2 × 347.2 +
        // 33.6 = 728, and two at 1000 widen to (1000 − 33.6) / 2 = 483.2.
        QTest::newRow("1.4: exactly two") << 1.4 << 728.0 << 2 << 347.2;
        QTest::newRow("1.4: two widened") << 1.4 << 1000.0 << 2 << 483.2;
        QTest::newRow("1.4: three") << 1.4 << 1200.0 << 3 << 377.6;
    }

    void gridColumns()
    {
        QFETCH(double, scale);
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        const AdaptiveGrid::Layout layout = StoreTheme::cardGrid(width, scale);
        QCOMPARE(layout.columns, columns);
        // QCOMPARE on doubles compares fuzzily, so the rounding in values like 347.2 passes.
        QCOMPARE(layout.cellWidth, cellWidth);
        // The cells and their gaps never overflow the width they were given.
        QVERIFY(layout.columns * layout.cellWidth + (layout.columns - 1) * StoreTheme::cardGridGap(scale) <=
                width + 1e-6);
    }

    void gridWithoutSizesYetStaysBounded()
    {
        // With zero for minimum, maximum and gap, the column count is held at 1000.
        QCOMPARE(AdaptiveGrid::layout(800, 0, 0, 0).columns, 1000);
        // A zero or negative width gives one column of width zero.
        QCOMPARE(AdaptiveGrid::layout(0, 248, 420, 24), (AdaptiveGrid::Layout{1, 0}));
        QCOMPARE(AdaptiveGrid::layout(-10, 248, 420, 24), (AdaptiveGrid::Layout{1, 0}));
    }

    void relativeDates_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        constexpr qint64 minute = 60, hour = 3600, day = 86400;
        QTest::newRow("just now") << qint64(0) << "en"
                                  << "now";
        QTest::newRow("seconds") << qint64(42) << "en"
                                 << "42 seconds ago";
        QTest::newRow("one minute") << minute << "en"
                                    << "1 minute ago";
        // 5 minutes and 59 seconds still reads as 5 minutes, so partial units are dropped.
        QTest::newRow("five minutes") << 5 * minute + 59 << "en"
                                      << "5 minutes ago";
        QTest::newRow("hours") << 3 * hour << "en"
                               << "3 hours ago";
        // 26 hours reads as "yesterday", and so does exactly one day in the German row.
        QTest::newRow("yesterday") << day + 2 * hour << "en"
                                   << "yesterday";
        QTest::newRow("days") << 3 * day << "en"
                              << "3 days ago";
        // 8 days reads as "last week", and 22 days counts as 3 whole weeks.
        QTest::newRow("last week") << 8 * day << "en"
                                   << "last week";
        QTest::newRow("weeks") << 22 * day << "en"
                               << "3 weeks ago";
        QTest::newRow("months") << 65 * day << "en"
                                << "2 months ago";
        QTest::newRow("years") << 800 * day << "en"
                               << "2 years ago";
        QTest::newRow("a clock set back reads as now") << -5 * minute << "en"
                                                       << "now";
        QTest::newRow("German minutes") << 5 * minute << "de"
                                        << "vor 5 Minuten";
        QTest::newRow("German yesterday") << day << "de"
                                          << "gestern";
        // A hyphen or an underscore between language and region gives the same text.
        QTest::newRow("a region after the language") << 5 * minute << "pt-BR"
                                                     << "há 5 minutos";
        QTest::newRow("QLocale's spelling of a region") << 5 * minute << "pt_BR"
                                                        << "há 5 minutos";
    }

    void relativeDates()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // A fixed UTC "now" keeps the results independent of the machine's clock and time zone.
        // Each row's moment is secondsAgo earlier than it.
        const QDateTime now(QDate(2026, 12, 9), QTime(12, 0), Qt::UTC);
        QCOMPARE(RelativeDate::describe(now.addSecs(-secondsAgo), now, language), text);
    }
};

QTEST_GUILESS_MAIN(ScreenStateTest)
#include "tst_screenstate.moc"
