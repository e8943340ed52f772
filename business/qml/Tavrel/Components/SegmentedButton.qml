pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import "focus_moves.js" as FocusMoves

// The single-choice segmented button: one segment per label, the selected one filled and
// checked. Exactly one is always selected; pressing it again changes nothing. Enter and Space
// press the focused segment; the arrow keys move between the segments.
Item {
    id: control

    required property var labels
    property int selectedIndex: 0
    // Pressing a segment that is not selected; the owner sets selectedIndex.
    signal selected(int index)

    implicitHeight: 40
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: control.labels

            AbstractButton {
                id: segment

                required property int index
                required property string modelData
                readonly property bool current: control.selectedIndex === index

                objectName: control.objectName + "Segment" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                onClicked: if (!current) control.selected(index)
                Keys.onReturnPressed: segment.clicked()
                Keys.onEnterPressed: segment.clicked()
                Keys.onLeftPressed: FocusMoves.toNeighbour(segment, false)
                Keys.onRightPressed: FocusMoves.toNeighbour(segment, true)

                contentItem: RowLayout {
                    spacing: 8

                    Item { Layout.fillWidth: true }
                    Icon {
                        visible: segment.current
                        name: "check"
                        color: ColorScheme.onSecondaryContainer
                    }
                    Label {
                        text: segment.modelData
                        color: segment.current ? ColorScheme.onSecondaryContainer
                                               : ColorScheme.onSurface
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                    Item { Layout.fillWidth: true }
                }

                // Qt 6.4 has no per-corner radius: the end segments round their outer side
                // with a pill and square their inner side with a plain half.
                background: Item {
                    readonly property bool first: segment.index === 0
                    readonly property bool last: segment.index === control.labels.length - 1

                    Rectangle {
                        anchors.fill: parent
                        visible: segment.current
                        radius: parent.first || parent.last ? height / 2 : 0
                        color: ColorScheme.secondaryContainer
                    }
                    Rectangle {
                        visible: segment.current && (parent.first !== parent.last)
                        x: parent.first ? parent.width / 2 : 0
                        width: parent.width / 2
                        height: parent.height
                        color: ColorScheme.secondaryContainer
                    }
                }

                // Inside the segment: its neighbours and the outline stand close around it.
                FocusRing {
                    control: segment
                    shapeRadius: segment.height / 2
                    gap: -6
                }

                // The divider before every segment but the first.
                Rectangle {
                    visible: segment.index > 0
                    width: 1
                    height: parent.height
                    color: ColorScheme.outline
                }
            }
        }
    }

    // Over the segments, so that the selected one's fill leaves the outline whole.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.color: ColorScheme.outline
    }
}
