import QtQuick
import Tavrel.Theme

// The outlined button: a medium-emphasis action, a thin outline around a transparent container.
FilledButton {
    id: button

    containerColor: "transparent"
    disabledContainerColor: "transparent"
    contentColor: ColorScheme.primary

    Rectangle {
        anchors.fill: button.background
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: button.enabled
            ? ColorScheme.outline
            : Qt.rgba(ColorScheme.onSurface.r, ColorScheme.onSurface.g, ColorScheme.onSurface.b,
                      0.12)
    }
}
