pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tavrel
import Tavrel.Theme

// The dashboard's trend chart: x in milliseconds since the epoch, y as a fraction. The axis
// labels and the tooltip are the page's own, in its number and date formats; the labels stand
// in the room kept for them left of and below the plot.
Item {
    id: trend

    required property Mvp07DashboardPageState state

    readonly property real labelColumn: 46
    readonly property real labelRow: 28
    readonly property real span: state.xEnd - state.xStart

    // One axis label.
    component AxisLabel: Label {
        color: ColorScheme.onSurfaceVariant
        font.pixelSize: 11
    }

    TrendChartView {
        id: chart
        objectName: "trendChart"

        anchors.fill: parent
        // The lines and the x range, with a grid line every grid step from the start.
        state: trend.state
        gridColor: ColorScheme.outlineVariant
        plotArea: Qt.rect(trend.labelColumn, 8,
                          Math.max(1, width - trend.labelColumn - 8),
                          Math.max(1, height - 8 - trend.labelRow))
    }

    ChartTooltip {
        id: tooltip

        chart: chart
        state: trend.state
        size: Qt.size(tip.width, tip.height)
    }

    Repeater {
        model: 7

        AxisLabel {
            required property int index

            width: trend.labelColumn - 6
            y: chart.plotArea.y + chart.plotArea.height * (1 - index / 6) - height / 2
            horizontalAlignment: Text.AlignRight
            text: trend.state.pct(index / 10)
        }
    }
    Repeater {
        model: trend.state.xTickCount

        AxisLabel {
            required property int index

            readonly property real offset: index * trend.state.gridStep

            x: chart.plotArea.x + chart.plotArea.width * offset / trend.span - width / 2
            y: chart.plotArea.y + chart.plotArea.height + 6
            text: trend.state.date(trend.state.xStart + offset)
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
        onPressed: mouse => tooltip.show(mapToItem(chart, mouse.x, mouse.y))
        onPositionChanged: mouse => tooltip.show(mapToItem(chart, mouse.x, mouse.y))
        onExited: tooltip.hide()
    }

    Rectangle {
        id: tip
        objectName: "chartTooltip"
        visible: tooltip.shown
        x: tooltip.position.x
        y: tooltip.position.y
        width: tipColumn.implicitWidth + 16
        height: tipColumn.implicitHeight + 8
        radius: 4
        color: ColorScheme.inverseSurface

        Column {
            id: tipColumn
            anchors.centerIn: parent
            spacing: 4

            Repeater {
                model: tooltip.texts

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
