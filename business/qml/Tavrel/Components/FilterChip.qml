import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import "focus_moves.js" as FocusMoves

// The Material 3 filter chip: outlined, or filled with the secondary container behind a check
// mark when selected. The owner sets `selected` when it handles the click. Enter and Space
// press it; the arrow keys move to the chips beside it.
AbstractButton {
    id: chip

    property bool selected: false

    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: selected ? 8 : 16
    rightPadding: 16
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    Keys.onLeftPressed: FocusMoves.toNeighbour(chip, false)
    Keys.onRightPressed: FocusMoves.toNeighbour(chip, true)

    contentItem: RowLayout {
        spacing: 8

        Icon {
            visible: chip.selected
            name: "check"
            color: ColorScheme.onSecondaryContainer
        }
        Label {
            text: chip.text
            color: chip.selected ? ColorScheme.onSecondaryContainer : ColorScheme.onSurfaceVariant
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }

    background: Rectangle {
        radius: 8
        color: chip.selected ? ColorScheme.secondaryContainer : "transparent"
        border.width: chip.selected ? 0 : 1
        border.color: ColorScheme.outline

        // The state layer of pressing and hovering.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: ColorScheme.onSurfaceVariant
            opacity: chip.pressed ? 0.12 : chip.hovered ? 0.08 : 0
        }

        FocusRing {
            control: chip
            shapeRadius: parent.radius
        }
    }
}
