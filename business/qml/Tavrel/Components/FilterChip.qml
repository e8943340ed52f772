import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme

// The Material 3 filter chip: outlined, or filled with the secondary container behind a check
// mark when selected. The owner sets `selected` when it handles the click.
AbstractButton {
    id: chip

    property bool selected: false

    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: selected ? 8 : 16
    rightPadding: 16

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
    }
}
