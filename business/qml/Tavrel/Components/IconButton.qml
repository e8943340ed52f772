import QtQuick
import QtQuick.Controls
import Tavrel.Theme

// The standard icon button of an app bar: an icon in a round state layer. Like every other
// button, Return, Enter and Space press it and it shows the focus ring; its tooltip, when it has
// one, shows while it is hovered and while it has the keyboard's focus.
AbstractButton {
    id: button

    required property string iconName
    property color iconColor: ColorScheme.onSurfaceVariant
    property string toolTip: ""

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    ToolTip.visible: toolTip !== "" && (hovered || visualFocus)
    ToolTip.text: toolTip

    contentItem: Icon {
        name: button.iconName
        size: 24
        color: button.iconColor
    }

    background: Rectangle {
        radius: height / 2
        color: "transparent"

        // The state layer of pressing and hovering.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.iconColor
            opacity: button.pressed ? 0.12 : button.hovered ? 0.08 : 0
        }

        FocusRing {
            control: button
            shapeRadius: parent.radius
        }
    }
}
