import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme

// A flat card with a semi-bold title above its child controls, one below the other.
Card {
    id: card

    required property string title
    default property alias controls: column.data

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Label {
            text: card.title
            color: ColorScheme.onSurface
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
    }
}
