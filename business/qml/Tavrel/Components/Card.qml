import QtQuick
import QtQuick.Controls
import Tavrel.Theme

// A card: rounded corners, flat on the surface container, or bordered when `outlined`.
Pane {
    property bool outlined: false

    padding: 16

    background: Rectangle {
        radius: 12
        color: parent.outlined ? ColorScheme.surface : ColorScheme.surfaceContainerHighest
        border.width: parent.outlined ? 1 : 0
        border.color: ColorScheme.outlineVariant
    }
}
