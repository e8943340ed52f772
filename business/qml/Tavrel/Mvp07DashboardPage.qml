pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCharts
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

                    // Shows the tooltip at the point of `line` nearest to `touched`.
                    function showTip(line, touched) {
                        const point = TrendChart.nearestPoint(line, touched);
                        const at = chart.mapToPosition(point, line);
                        tipText.text = page.state.tooltipText(point);
                        tip.x = Math.max(0, Math.min(trend.width - tip.width, at.x - tip.width / 2));
                        tip.y = Math.max(0, at.y - tip.height - 8);
                        tip.visible = true;
                    }
                    function hoverTip(line, touched, entered) {
                        if (entered) {
                            trend.showTip(line, touched);
                        } else {
                            tip.visible = false;
                        }
                    }
                    function fill() {
                        page.state.fillChart(gmLine, omLine, gmTarget, omTarget);
                    }

                    anchors.fill: parent
                    visible: page.state.hasData

                    ChartView {
                        id: chart
                        objectName: "trendChart"

                        anchors.fill: parent
                        legend.visible: false
                        antialiasing: true
                        backgroundColor: "transparent"
                        backgroundRoundness: 0
                        margins.left: 0
                        margins.top: 0
                        margins.right: 0
                        margins.bottom: 0
                        plotArea: Qt.rect(trend.labelColumn, 8,
                                          Math.max(1, width - trend.labelColumn - 8),
                                          Math.max(1, height - 8 - trend.labelRow))

                        ValueAxis {
                            id: xAxis
                            min: page.state.xStart
                            max: page.state.xEnd
                            // One grid line every grid step from the start.
                            tickCount: page.state.xTickCount
                            labelsVisible: false
                        }
                        ValueAxis {
                            id: yAxis
                            min: 0
                            max: 0.6
                            tickCount: 7
                            labelsVisible: false
                        }

                        SplineSeries {
                            id: gmLine
                            axisX: xAxis
                            axisY: yAxis
                            onHovered: (point, state) => trend.hoverTip(gmLine, point, state)
                            onPressed: point => trend.showTip(gmLine, point)
                        }
                        SplineSeries {
                            id: omLine
                            axisX: xAxis
                            axisY: yAxis
                            onHovered: (point, state) => trend.hoverTip(omLine, point, state)
                            onPressed: point => trend.showTip(omLine, point)
                        }
                        LineSeries {
                            id: gmTarget
                            axisX: xAxis
                            axisY: yAxis
                            onHovered: (point, state) => trend.hoverTip(gmTarget, point, state)
                            onPressed: point => trend.showTip(gmTarget, point)
                        }
                        LineSeries {
                            id: omTarget
                            axisX: xAxis
                            axisY: yAxis
                            onHovered: (point, state) => trend.hoverTip(omTarget, point, state)
                            onPressed: point => trend.showTip(omTarget, point)
                        }

                        // The chart theme gives every line its colour when the chart takes it
                        // in; the pens are set after that and keep those colours.
                        Component.onCompleted: {
                            TrendChart.setLinePen(gmLine, 2.5, []);
                            TrendChart.setLinePen(omLine, 2.5, []);
                            TrendChart.setLinePen(gmTarget, 1.2, [6, 4]);
                            TrendChart.setLinePen(omTarget, 1.2, [6, 4]);
                            TrendChart.setGridPen(xAxis, 0.5, ColorScheme.outlineVariant);
                            TrendChart.setGridPen(yAxis, 0.5, ColorScheme.outlineVariant);
                            trend.fill();
                        }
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

                    Rectangle {
                        id: tip
                        objectName: "chartTooltip"
                        visible: false
                        width: tipText.implicitWidth + 16
                        height: tipText.implicitHeight + 8
                        radius: 4
                        color: ColorScheme.inverseSurface

                        Label {
                            id: tipText
                            anchors.centerIn: parent
                            horizontalAlignment: Text.AlignHCenter
                            color: ColorScheme.inverseOnSurface
                            font.pixelSize: 12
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
