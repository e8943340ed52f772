import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrel.Theme

// The top app bar of a page: the back arrow when the page has one, the title, and the page's
// actions at the trailing edge.
ToolBar {
    id: bar

    required property string title
    // The page whose navigator the back arrow pops; no back arrow without one.
    property Item page: null
    default property alias actions: actionRow.data

    Material.elevation: 0

    background: Rectangle {
        implicitHeight: 64
        color: ColorScheme.surface
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.page ? 8 : 16
        anchors.rightMargin: 8
        spacing: 4

        IconButton {
            // Named only on a page that has it: the pages below the top one stay in the tree.
            objectName: bar.page !== null ? "backButton" : ""
            visible: bar.page !== null
            iconName: "arrow_back"
            iconColor: ColorScheme.onSurface
            // The toolkit's own tooltip of its back buttons (the file dialog's), in the app's
            // locale.
            toolTip: qsTranslate("QFileDialog", "Back")
            // Room for its focus ring before the title.
            Layout.rightMargin: 8
            onClicked: bar.page.StackView.view.pop()
        }

        Label {
            Layout.fillWidth: true
            text: bar.title
            color: ColorScheme.onSurface
            font.pixelSize: 22
            elide: Text.ElideRight
        }

        RowLayout {
            id: actionRow
        }
    }
}
