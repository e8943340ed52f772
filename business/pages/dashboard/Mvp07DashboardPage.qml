pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The dashboard: the range and smoothing chips, the trend chart of the gross and operating
// margins against their targets (TrendChart), and the summary of both series. Its state holds
// everything; this only lays out.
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

                TrendChart {
                    anchors.fill: parent
                    visible: page.state.hasData
                    state: page.state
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
