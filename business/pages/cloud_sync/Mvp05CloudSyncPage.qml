pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The cloud-sync page, a stub: the number of advice logs in the local box, read when the page
// opens, and six synchronisation actions that only say that they are not implemented.
Page {
    id: page
    objectName: "mvp05CloudSyncPage"

    readonly property Mvp05CloudSyncPageState state: Mvp05CloudSyncPageState {}

    // The buttons' messages; the state sends none.
    PageMessages {
        id: messages
        page: page
    }

    header: AppBar {
        title: "Cloud Sync (stub)"
        page: page
    }

    background: Rectangle {
        color: ColorScheme.surface
    }

    PageScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            width: parent.width
            spacing: 12

            Card {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    Label {
                        text: "Status"
                        color: ColorScheme.onSurface
                        font.pixelSize: 18
                        font.bold: true
                    }
                    Label {
                        objectName: "localRecordsText"
                        text: "Local records: " + page.state.recordCount
                        color: ColorScheme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "This page is a minimal stub to allow builds to pass."
                        color: ColorScheme.onSurface
                        wrapMode: Text.Wrap
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16

                Flow {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    FilledButton {
                        objectName: "initialUploadButton"
                        text: "Initial Upload"
                        onClicked: messages.show("Initial upload: not implemented (stub).")
                    }
                    FilledButton {
                        objectName: "pullFromCloudButton"
                        text: "Pull from Cloud"
                        onClicked: messages.show("Pull: not implemented (stub).")
                    }
                    FilledButton {
                        objectName: "pushToCloudButton"
                        text: "Push to Cloud"
                        onClicked: messages.show("Push: not implemented (stub).")
                    }
                    FilledButton {
                        objectName: "mergeButton"
                        text: "Merge"
                        onClicked: messages.show("Merge: not implemented (stub).")
                    }
                    OutlinedButton {
                        objectName: "deleteCloudButton"
                        text: "Delete Cloud"
                        onClicked: messages.show("Delete cloud: not implemented (stub).")
                    }
                    OutlinedButton {
                        objectName: "deleteLocalButton"
                        text: "Delete Local"
                        onClicked: messages.show("Delete local: not implemented (stub).")
                    }
                }
            }
        }
    }
}
