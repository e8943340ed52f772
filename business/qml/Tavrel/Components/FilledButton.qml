import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme

// The filled button: the highest emphasis, with an optional leading icon.
Button {
    id: button

    property string iconName: ""
    property color containerColor: ColorScheme.primary
    property color contentColor: ColorScheme.onPrimary
    // Disabled, every kind of button fades to the on-surface colour: 12 % behind, 38 % in front.
    property color disabledContainerColor: Qt.rgba(ColorScheme.onSurface.r,
                                                   ColorScheme.onSurface.g,
                                                   ColorScheme.onSurface.b, 0.12)
    readonly property color shownContentColor: enabled
        ? contentColor
        : Qt.rgba(ColorScheme.onSurface.r, ColorScheme.onSurface.g, ColorScheme.onSurface.b, 0.38)

    implicitHeight: 40
    // The Material style leaves room around its own buttons; these fill their height.
    topInset: 0
    bottomInset: 0
    leftPadding: iconName ? 16 : 24
    rightPadding: 24
    // Space presses it by itself; Enter does too on the desktop.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: RowLayout {
        spacing: 8

        Icon {
            visible: button.iconName !== ""
            name: button.iconName
            color: button.shownContentColor
        }

        Label {
            Layout.fillWidth: true
            text: button.text
            color: button.shownContentColor
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }

    background: Rectangle {
        implicitWidth: 64
        radius: height / 2
        color: button.enabled ? button.containerColor : button.disabledContainerColor

        // The state layer of pressing and hovering.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.contentColor
            opacity: button.pressed ? 0.12 : button.hovered ? 0.08 : 0
        }

        FocusRing {
            control: button
            shapeRadius: parent.radius
        }
    }
}
