import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrel.Theme

// The home page. For now only its app bar with the app's title.
Page {
    objectName: "kurvoHomePage"

    header: ToolBar {
        Material.elevation: 0

        background: Rectangle {
            implicitHeight: 64
            color: ColorScheme.surface
        }

        Label {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Tavrel"
            color: ColorScheme.onSurface
            font.pixelSize: 22
        }
    }
}
