// The dashboard page's chart in an offscreen window, over logs in boxes opened in a fresh
// folder: what the page hands to the chart library, and the tooltip of a hovered line.

#include "app_boxes_test.h"
#include "expect_monotone.h"
#include "page_harness.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "run_task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using testing::findItem;
using testing::settle;

constexpr std::int64_t day = 86400000;

// One stored log: its age and margins.
struct Log {
    double daysAgo;
    double gm;
    double om;
};

class Mvp07DashboardPageTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        for (const Log& log : storedLogs()) {
            const std::int64_t ts = tsOf(log);
            runTask(logs_->put(QString::number(ts),
                               arvex::Map::make({{"ts", ts}, {"gm", log.gm}, {"om", log.om}})));
        }
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/Mvp07DashboardPage.qml")));
        page_.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(page_, nullptr) << component.errorString().toStdString();
        window_.resize(800, 600);
        page_->setParentItem(window_.contentItem());
        page_->setSize(QSizeF(800, 600));
        window_.show();
        settle();
        chart_ = findItem(page_.get(), QStringLiteral("trendChart"));
        ASSERT_NE(chart_, nullptr);
    }

    virtual std::vector<Log> storedLogs() const {
        return {{3, 0.30, 0.1}, {2, 0.36, 0.1}, {1, 0.45, 0.1}};
    }
    std::int64_t tsOf(const Log& log) const {
        return now_ - static_cast<std::int64_t>(log.daysAgo * day);
    }

    void click(const char* name) {
        QQuickItem* item = findItem(page_.get(), QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        QMetaObject::invokeMethod(item, "clicked");
        settle();
    }

    QXYSeries* line(int index) const {
        QAbstractSeries* series = nullptr;
        QMetaObject::invokeMethod(chart_, "series", Q_RETURN_ARG(QAbstractSeries*, series),
                                  Q_ARG(int, index));
        return qobject_cast<QXYSeries*>(series);
    }

    // The texts of the tooltip's items, in order.
    QStringList tooltipItems() const {
        QStringList texts;
        for (int index = 0;; ++index) {
            const QQuickItem* item =
                findItem(page_.get(), QStringLiteral("chartTooltipItem") + QString::number(index));
            if (item == nullptr) {
                return texts;
            }
            texts.append(item->property("text").toString());
        }
    }

    // Moves the mouse, with no button down, onto the chart's place of `value` on `series`.
    void hover(QXYSeries* series, QPointF value) {
        QPointF position;
        QMetaObject::invokeMethod(chart_, "mapToPosition", Q_RETURN_ARG(QPointF, position),
                                  Q_ARG(QPointF, value), Q_ARG(QAbstractSeries*, series));
        // The mouse comes from above, so that the chart sees it enter first.
        const QPointF scene = chart_->mapToScene(position);
        for (const QPointF at : {scene - QPointF(0, 40), scene}) {
            QMouseEvent move(QEvent::MouseMove, at, window_.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window_, &move);
            settle();
        }
    }

    const std::int64_t now_ = QDateTime::currentMSecsSinceEpoch();
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> page_;
    QQuickItem* chart_ = nullptr;
};

TEST_F(Mvp07DashboardPageTest, ChartGetsTheSmoothedSeriesAndDashedTargetsInOneColour) {
    const double first = static_cast<double>(now_ - 3 * day);
    const double last = static_cast<double>(now_ - day);
    ASSERT_NE(line(3), nullptr);

    // The smoothed margins, drawn as curves through their points.
    ASSERT_FALSE(line(0)->points().isEmpty());
    ASSERT_FALSE(line(1)->points().isEmpty());
    EXPECT_EQ(line(0)->points().front(), QPointF(first, 0.30));
    EXPECT_NEAR(line(0)->points().back().y(), 0.37, 1e-12);
    EXPECT_EQ(line(0)->points().back().x(), last);
    EXPECT_EQ(line(1)->points().front(), QPointF(first, 0.10));
    EXPECT_EQ(line(1)->points().back().x(), last);
    EXPECT_EQ(line(2)->points(), (QList<QPointF>{{first, 0.35}, {last, 0.35}}));
    EXPECT_EQ(line(3)->points(), (QList<QPointF>{{first, 0.10}, {last, 0.10}}));
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const QPen pen = line(index)->pen();
        EXPECT_DOUBLE_EQ(pen.widthF(), index < 2 ? 2.5 : 1.2);
        EXPECT_EQ(pen.style(), index < 2 ? Qt::SolidLine : Qt::CustomDashLine);
        EXPECT_FALSE(line(index)->pointsVisible());
    }
    // All four take the colour that the library gives a line of its own; the dashes tell the
    // targets from the margins.
    QChart alone;
    auto* only = new QLineSeries;
    alone.addSeries(only);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(line(index)->pen().color(), only->pen().color()) << index;
    }

    const auto* x = qobject_cast<QValueAxis*>(line(0)->attachedAxes().value(0));
    const auto* y = qobject_cast<QValueAxis*>(line(0)->attachedAxes().value(1));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->min(), first);
    EXPECT_EQ(x->max(), last);
    EXPECT_EQ(x->tickCount(), 7);
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 0.6);
    EXPECT_EQ(y->tickCount(), 7);
    EXPECT_DOUBLE_EQ(x->gridLinePen().widthF(), 0.5);
}

// The chart paints its lines where they map to: a pixel of each line's colour lies on it at its
// first point, and none there on a chart without lines.
TEST_F(Mvp07DashboardPageTest, ChartPaintsEachLineWhereItsPointsMapTo) {
    const auto paintedAt = [this](QXYSeries* series, QPointF value) {
        QPointF position;
        QMetaObject::invokeMethod(chart_, "mapToPosition", Q_RETURN_ARG(QPointF, position),
                                  Q_ARG(QPointF, value), Q_ARG(QAbstractSeries*, series));
        const QPoint at = chart_->mapToScene(position).toPoint();
        const QImage shown = window_.grabWindow();
        const QColor colour = series->pen().color();
        // Antialiasing blends the edges; the middle of the line has its colour.
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor pixel = shown.pixelColor(at + QPoint(dx, dy));
                if (std::abs(pixel.red() - colour.red()) +
                        std::abs(pixel.green() - colour.green()) +
                        std::abs(pixel.blue() - colour.blue()) <
                    24) {
                    return true;
                }
            }
        }
        return false;
    };
    const double first = static_cast<double>(now_ - 3 * day);
    const QPointF points[] = {{first, 0.30}, {first, 0.10}, {first, 0.35}, {first, 0.10}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(paintedAt(line(index), points[index]));
    }
    // The same place in the middle of the plot, where no line runs, has none of their colours.
    EXPECT_FALSE(paintedAt(line(0), QPointF(first + day, 0.55)));
}

TEST_F(Mvp07DashboardPageTest, HoveringShowsOneItemForEachLineWithAPointAtThatX) {
    QQuickItem* tip = findItem(page_.get(), QStringLiteral("chartTooltip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible());
    const auto dateOf = [this](int daysAgo) {
        return QDateTime::fromMSecsSinceEpoch(now_ - daysAgo * day).toString("MM/dd");
    };

    // A little right of the middle log, on the gross-margin line: both margins have a point
    // there, the target lines do not.
    hover(line(0), QPointF(static_cast<double>(now_ - 2 * day + day / 100), 0.33));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tooltipItems(), (QStringList{dateOf(2) + "\n33.0%", dateOf(2) + "\n10.0%"}));

    // At the first log every line has a point, and the box stays inside the plot, clear of the
    // axis labels at its left.
    ASSERT_EQ(line(2)->count(), 2);
    hover(line(2), line(2)->at(0));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tooltipItems(), (QStringList{dateOf(3) + "\n30.0%", dateOf(3) + "\n10.0%",
                                           dateOf(3) + "\n35.0%", dateOf(3) + "\n10.0%"}));
    const QRectF plot = chart_->property("plotArea").toRectF();
    const QRectF box = tip->mapRectToItem(chart_, tip->boundingRect());
    EXPECT_TRUE(plot.contains(box)) << box.x() << ' ' << box.y() << " in " << plot.x() << ' '
                                    << plot.y() << ' ' << plot.width() << ' ' << plot.height();
    for (int index = 0; index < 4; ++index) {
        const QQuickItem* item =
            findItem(page_.get(), QStringLiteral("chartTooltipItem") + QString::number(index));
        ASSERT_NE(item, nullptr) << index;
        EXPECT_EQ(item->property("font").value<QFont>().pixelSize(), 12);
        EXPECT_EQ(item->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    }
}

// The tooltip goes with the mouse, and with the points it showed when a chip reloads them.
TEST_F(Mvp07DashboardPageTest, TooltipHidesWhenTheMouseLeavesOrTheChartReloads) {
    QQuickItem* tip = findItem(page_.get(), QStringLiteral("chartTooltip"));
    ASSERT_NE(tip, nullptr);
    const QPointF middleLog(static_cast<double>(now_ - 2 * day), 0.33);

    hover(line(0), middleLog);
    ASSERT_TRUE(tip->isVisible());
    const QPointF outside = chart_->mapToScene(QPointF(chart_->width() / 2, -40));
    QMouseEvent leave(QEvent::MouseMove, outside, window_.mapToGlobal(outside), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &leave);
    settle();
    EXPECT_FALSE(tip->isVisible());

    hover(line(0), middleLog);
    ASSERT_TRUE(tip->isVisible());
    click("chip7d");
    EXPECT_FALSE(tip->isVisible());
}

// Logs from 400 days to a tenth of a day old, unevenly spaced, with steep changes between close
// ones, where a spline through the points runs back in time and overshoots.
class Mvp07DashboardUnevenLogsTest : public Mvp07DashboardPageTest {
  protected:
    std::vector<Log> storedLogs() const override {
        return {{400, 0.05, 0.02},  {399.9, 0.55, 0.30}, {200, 0.10, 0.05}, {30, 0.50, 0.25},
                {29.9, 0.05, 0.01}, {1, 0.30, 0.12},     {0.1, 0.45, 0.20}};
    }
};

TEST_F(Mvp07DashboardUnevenLogsTest, MarginLinesNeverRunBackInTimeNorPastTheirPoints) {
    click("chipAll");
    click("smoothChip");
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        // The chart draws the given points joined by straight pieces.
        ASSERT_EQ(line(index)->type(), QAbstractSeries::SeriesTypeLine);
        QList<QPointF> points;
        for (const Log& log : storedLogs()) {
            points.append(QPointF(static_cast<double>(tsOf(log)), index == 0 ? log.gm : log.om));
        }
        testing::expectMonotoneThrough(points, line(index)->points());
    }
}

// Thousands of logs an hour apart over a plot some hundreds of pixels wide, with margins that
// jump about and one high and one low log among them.
class Mvp07DashboardManyLogsTest : public Mvp07DashboardPageTest {
  protected:
    static constexpr int count = 5000;
    static constexpr int high = 2500;
    static constexpr int low = 2600;

    std::vector<Log> storedLogs() const override {
        std::vector<Log> logs;
        for (int at = 0; at < count; ++at) {
            const double gm = at == high  ? 0.9
                              : at == low ? -0.3
                                          : 0.2 + 0.3 * std::fmod(at * 0.618, 1.0);
            logs.push_back({(count - at) / 24.0, gm, 0.1});
        }
        return logs;
    }
};

// Each margin line gets at most four points per pixel column, the extremes among them; the
// summary still counts every log.
TEST_F(Mvp07DashboardManyLogsTest, MarginLinesGetAFewPointsPerPixelColumnWithEveryExtreme) {
    click("chipAll");
    click("smoothChip");
    const double columns = chart_->property("plotArea").toRectF().width();
    ASSERT_GT(columns, 100);
    const QList<QPointF> drawn = line(0)->points();

    // The curve adds at most its 240 samples across the range.
    EXPECT_LE(drawn.size(), 4 * columns + 240);
    EXPECT_GE(drawn.size(), columns);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                               [](QPointF a, QPointF b) { return a.x() < b.x(); }));
    const std::vector<Log> logs = storedLogs();
    for (const int at : {0, high, low, count - 1}) {
        const QPointF log(static_cast<double>(tsOf(logs[at])), logs[at].gm);
        EXPECT_TRUE(drawn.contains(log)) << at;
    }
    EXPECT_EQ(findItem(page_.get(), QStringLiteral("gmTileMax"))->property("text"),
              QStringLiteral("90.0%"));
    EXPECT_EQ(findItem(page_.get(), QStringLiteral("gmTileMin"))->property("text"),
              QStringLiteral("-30.0%"));
}

// A stored log of another shape stops the reload at creation and at a chip tap. The error
// reaches the toolkit's handler of uncaught errors, and the page goes on.
using Mvp07DashboardPageErrorTest = testing::AppBoxesTest;

TEST_F(Mvp07DashboardPageErrorTest, ReloadErrorGoesToTheToolkitAndThePageGoesOn) {
    runTask(logs_->put(QStringLiteral("broken"), "not a log"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    ::testing::internal::CaptureStderr();
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/Mvp07DashboardPage.qml")));
    const std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    const std::string atCreation = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    EXPECT_NE(atCreation.find("Unhandled exception: An advice log is neither a map nor null"),
              std::string::npos)
        << atCreation;

    QQuickItem* chip = findItem(page.get(), QStringLiteral("chip7d"));
    ASSERT_NE(chip, nullptr);
    ::testing::internal::CaptureStderr();
    QMetaObject::invokeMethod(chip, "clicked");
    const std::string atTap = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(atTap.find("Unhandled exception"), std::string::npos) << atTap;

    const std::int64_t ts = QDateTime::currentMSecsSinceEpoch() - day;
    runTask(logs_->put(QStringLiteral("broken"),
                       arvex::Map::make({{"ts", ts}, {"gm", 0.3}, {"om", 0.1}})));
    QMetaObject::invokeMethod(chip, "clicked");
    const auto* state = page->property("state").value<QObject*>();
    EXPECT_EQ(state->property("days").toInt(), 7);
    EXPECT_TRUE(state->property("hasData").toBool());
}

}  // namespace
}  // namespace tavrel
