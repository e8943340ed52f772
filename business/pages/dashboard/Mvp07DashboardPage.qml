pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The dashboard: the range and smoothing chips, the trend chart of the gross and operating
// margins against their targets, and the summary of both series. Its state holds everything;
// this only lays out.
Page {
    id: page
    objectName: "mvp07DashboardPage"

    readonly property Mvp07DashboardPageState state: Mvp07DashboardPageState {}

    // One summary: the label above the rows Min, Avg and Max, each with its value at the right.
    component StatTile: Rectangle {
        id: tile

        required property string label
        required property var stats

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: rows.implicitHeight + 24
        radius: 12
        color: ColorScheme.surface
        border.width: 1
        border.color: ColorScheme.outlineVariant

        ColumnLayout {
            id: rows
            anchors.fill: parent
            anchors.margins: 12
            spacing: 6

            Label {
                text: tile.label
                color: ColorScheme.onSurface
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Repeater {
                model: [["Min", "min"], ["Avg", "avg"], ["Max", "max"]]

                RowLayout {
                    id: row

                    required property var modelData

                    Layout.fillWidth: true

                    Label {
                        Layout.fillWidth: true
                        text: row.modelData[0]
                        color: ColorScheme.onSurfaceVariant
                        font.pixelSize: 14
                    }
                    Label {
                        objectName: tile.objectName + row.modelData[0]
                        text: tile.stats[row.modelData[1]] ?? "-"
                        color: ColorScheme.onSurface
                        font.pixelSize: 14
                    }
                }
            }
        }
    }

    // One axis label of the trend chart.
    component AxisLabel: Label {
        color: ColorScheme.onSurfaceVariant
        font.pixelSize: 11
    }

    header: AppBar {
        title: "KPI Dashboard"
        page: page
    }

    background: Rectangle {
        color: ColorScheme.surface
    }

    PageScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        // The list scrolls only vertically; a hidden horizontal bar would still take presses.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            x: 16
            width: parent.width - 32
            spacing: 12

            Item { Layout.preferredHeight: 4 }

            Flow {
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: [["7d", 7], ["30d", 30], ["90d", 90], ["All", 0]]

                    FilterChip {
                        id: rangeChip

                        required property var modelData

                        objectName: "chip" + modelData[0]
                        text: modelData[0]
                        selected: page.state.days === modelData[1]
                        onClicked: page.state.selectRange(rangeChip.modelData[1])
                    }
                }
                Item {
                    width: 16
                    height: 32
                }
                FilterChip {
                    objectName: "smoothChip"
                    text: "Smooth (MA3)"
                    selected: page.state.smooth
                    onClicked: page.state.setSmoothing(!selected)
                }
            }

            Card {
                Layout.fillWidth: true
                Layout.preferredHeight: 280

                Label {
                    objectName: "noDataText"
                    anchors.centerIn: parent
                    visible: !page.state.hasData
                    text: "No data yet. Save some logs, then come back."
                    color: ColorScheme.onSurfaceVariant
                    font.pixelSize: 14
                }

                // The trend chart: x in milliseconds since the epoch, y as a fraction. The axis
                // labels and the tooltip are the page's own, in its number and date formats;
                // the labels stand in the room kept for them left of and below the plot.
                Item {
                    id: trend

                    readonly property real labelColumn: 46
                    readonly property real labelRow: 28
                    readonly property real span: page.state.xEnd - page.state.xStart
                    // The plot's pixel columns: the lines get a few points for each.
                    readonly property int columns:
                        Math.max(1, Math.ceil(chart.plotArea.width * Screen.devicePixelRatio))

                    // How far from a touch, in pixels, a line's point still counts as touched.
                    readonly property real touchDistance: 10
                    // Where the tooltip wants to be: centred on the touched x, above the highest
                    // touched point.
                    property real tipCentre
                    property real tipAbove

                    // Shows one tooltip item for each line with a point at the touched x, in
                    // the lines' order.
                    function showTip(position) {
                        const plot = chart.plotArea;
                        const touched = page.state.touchedPoints(
                            chart.mapToValue(position, chart.series(0)).x,
                            trend.touchDistance * trend.span / plot.width);
                        if (touched.length === 0) {
                            tip.visible = false;
                            return;
                        }
                        tipItems.model = touched.map(point => page.state.tooltipText(point));
                        const places = touched.map(
                            point => chart.mapToPosition(point, chart.series(0)));
                        trend.tipCentre = places[0].x;
                        trend.tipAbove = Math.min(...places.map(place => place.y));
                        tip.visible = true;
                    }
                    function fill() {
                        page.state.fillChart(chart.series(0), chart.series(1), chart.series(2),
                                             chart.series(3), trend.columns);
                    }

                    anchors.fill: parent
                    visible: page.state.hasData
                    onColumnsChanged: fill()

                    TrendChartView {
                        id: chart
                        objectName: "trendChart"

                        anchors.fill: parent
                        antialiasing: true
                        xMin: page.state.xStart
                        xMax: page.state.xEnd
                        // One grid line every grid step from the start.
                        xTickCount: page.state.xTickCount
                        gridColor: ColorScheme.outlineVariant
                        plotArea: Qt.rect(trend.labelColumn, 8,
                                          Math.max(1, width - trend.labelColumn - 8),
                                          Math.max(1, height - 8 - trend.labelRow))

                        Component.onCompleted: trend.fill()
                    }

                    Connections {
                        target: page.state

                        function onReloaded() {
                            tip.visible = false;
                            trend.fill();
                        }
                    }

                    Repeater {
                        model: 7

                        AxisLabel {
                            required property int index

                            width: trend.labelColumn - 6
                            y: chart.plotArea.y + chart.plotArea.height * (1 - index / 6)
                               - height / 2
                            horizontalAlignment: Text.AlignRight
                            text: page.state.pct(index / 10)
                        }
                    }
                    Repeater {
                        model: page.state.xTickCount

                        AxisLabel {
                            required property int index

                            readonly property real offset: index * page.state.gridStep

                            x: chart.plotArea.x + chart.plotArea.width * offset / trend.span
                               - width / 2
                            y: chart.plotArea.y + chart.plotArea.height + 6
                            text: page.state.date(page.state.xStart + offset)
                        }
                    }

                    // A touch, or the mouse over the plot, shows the tooltip.
                    MouseArea {
                        objectName: "chartTouchArea"
                        x: chart.plotArea.x
                        y: chart.plotArea.y
                        width: chart.plotArea.width
                        height: chart.plotArea.height
                        hoverEnabled: true
                        onPressed: mouse => trend.showTip(mapToItem(chart, mouse.x, mouse.y))
                        onPositionChanged: mouse => trend.showTip(
                                               mapToItem(chart, mouse.x, mouse.y))
                        onExited: tip.visible = false
                    }

                    Rectangle {
                        id: tip
                        objectName: "chartTooltip"
                        visible: false
                        x: Math.max(chart.plotArea.x, Math.min(chart.plotArea.x
                            + chart.plotArea.width - width, trend.tipCentre - width / 2))
                        y: Math.max(chart.plotArea.y, Math.min(chart.plotArea.y
                            + chart.plotArea.height - height, trend.tipAbove - height - 8))
                        width: tipColumn.implicitWidth + 16
                        height: tipColumn.implicitHeight + 8
                        radius: 4
                        color: ColorScheme.inverseSurface

                        Column {
                            id: tipColumn
                            anchors.centerIn: parent
                            spacing: 4

                            Repeater {
                                id: tipItems

                                Label {
                                    required property int index
                                    required property string modelData

                                    objectName: "chartTooltipItem" + index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    horizontalAlignment: Text.AlignHCenter
                                    text: modelData
                                    color: ColorScheme.inverseOnSurface
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                Layout.bottomMargin: 16

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12

                    Label {
                        text: "Summary"
                        color: ColorScheme.onSurface
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        StatTile {
                            objectName: "gmTile"
                            label: "GM"
                            stats: page.state.gmSummary
                        }
                        StatTile {
                            objectName: "omTile"
                            label: "OM"
                            stats: page.state.omSummary
                        }
                    }
                    Label {
                        objectName: "targetsText"
                        text: "Targets  GM " + page.state.pct(page.state.targetGm)
                              + " / OM " + page.state.pct(page.state.targetOm)
                        color: ColorScheme.outline
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
