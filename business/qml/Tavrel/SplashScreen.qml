import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrel
import Tavrel.Theme

// The first page: the logo over a running progress bar on near black. After 1200 ms the home
// page takes its place and becomes the only page.
Page {
    id: splash
    objectName: "splashScreen"

    background: Rectangle {
        color: "#0b0b0d"
    }

    ColumnLayout {
        width: parent.width
        anchors.centerIn: parent
        spacing: 20

        Image {
            objectName: "splashImage"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 260
            Layout.preferredHeight: sourceSize.width > 0
                                    ? 260 * sourceSize.height / sourceSize.width : 0
            fillMode: Image.PreserveAspectFit
            source: Assets.url("assets/splash.png")
        }

        ProgressBar {
            objectName: "splashProgress"
            Layout.fillWidth: true
            Layout.preferredHeight: 2
            // The style's running indicator is taller than the bar; the bar keeps it inside.
            clip: true
            indeterminate: true
            Material.accent: ColorScheme.secondary

            background: Rectangle {
                implicitHeight: 2
                color: ColorScheme.surfaceVariant
            }
        }
    }

    // Nothing stops the timer: a splash that has left the view takes it along, and then
    // nothing happens.
    Timer {
        interval: 1200
        running: true
        onTriggered: splash.StackView.view.replace(Qt.resolvedUrl("KurvoHomePage.qml"))
    }
}
