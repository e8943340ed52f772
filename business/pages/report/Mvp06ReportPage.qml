import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The report page, a placeholder for weekly and monthly reports: each button is busy for a
// moment and then says that its action is not implemented. Its state holds the busy phase.
Page {
    id: page
    objectName: "mvp06ReportPage"

    readonly property Mvp06ReportPageState state: Mvp06ReportPageState {}

    // Flow keeps one spacing for its rows and for the buttons in a row: 8. Each button stands
    // in a slot 4 wider than itself, so that the buttons of a row are 12 apart.
    component Slot: Item {
        implicitWidth: childrenRect.width + 4
        implicitHeight: childrenRect.height
    }

    PageMessages {
        page: page
        source: page.state
    }

    header: AppBar {
        title: "Auto Report (stub)"
        page: page
    }

    background: Rectangle {
        color: ColorScheme.surface
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        Label {
            Layout.fillWidth: true
            text: "This page is a minimal stub so the app compiles."
            color: ColorScheme.onSurface
            wrapMode: Text.Wrap
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 8

            Slot {
                FilledButton {
                    objectName: "weeklyPdfSaveButton"
                    text: "Weekly PDF (save)"
                    iconName: "picture_as_pdf"
                    enabled: !page.state.busy
                    onClicked: page.state.fake("Weekly PDF save")
                }
            }
            Slot {
                FilledButton {
                    objectName: "monthlyPdfSaveButton"
                    text: "Monthly PDF (save)"
                    iconName: "picture_as_pdf"
                    enabled: !page.state.busy
                    onClicked: page.state.fake("Monthly PDF save")
                }
            }
            Slot {
                OutlinedButton {
                    objectName: "weeklyShareButton"
                    text: "Weekly (share)"
                    iconName: "share"
                    enabled: !page.state.busy
                    onClicked: page.state.fake("Weekly share")
                }
            }
            Slot {
                OutlinedButton {
                    objectName: "monthlyShareButton"
                    text: "Monthly (share)"
                    iconName: "share"
                    enabled: !page.state.busy
                    onClicked: page.state.fake("Monthly share")
                }
            }
        }

        // The running bar of the busy phase: there only while the state is busy.
        Loader {
            Layout.fillWidth: true
            Layout.topMargin: 16
            active: page.state.busy

            sourceComponent: ProgressBar {
                objectName: "reportProgress"
                indeterminate: true
            }
        }
    }
}
