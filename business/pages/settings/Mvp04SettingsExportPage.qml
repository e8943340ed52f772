pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The settings page: the PIN, the two margin targets and the CSV preview of the advice logs, in
// three cards. It has no app bar and no back control. Its state holds everything; this only
// lays out.
Page {
    id: page
    objectName: "mvp04SettingsExportPage"

    readonly property Mvp04SettingsExportPageState state: Mvp04SettingsExportPageState {}

    // One card: its title in 18-point bold above its content.
    component SettingsCard: Card {
        id: settingsCard

        required property string title
        default property alias content: column.data

        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12

            Label {
                text: settingsCard.title
                color: ColorScheme.onSurface
                font.pixelSize: 18
                font.bold: true
            }
        }
    }

    // One text field over its text controller.
    component ControlledField: OutlinedField {
        required property TextController controller

        Component.onCompleted: text = controller.text
        onTextEdited: controller.text = text
    }

    PageMessages {
        page: page
        source: page.state
    }

    background: Rectangle {
        color: ColorScheme.surface
    }

    PageScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        // The list scrolls only vertically; the preview box scrolls sideways by itself.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            width: parent.width
            spacing: 12

            Item { Layout.preferredHeight: 4 }

            SettingsCard {
                title: "PIN 設定"

                ControlledField {
                    objectName: "pinField"
                    label: "PIN（数値推奨）"
                    controller: page.state.pinCtrl
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                }
                FilledButton {
                    objectName: "savePinButton"
                    text: "保存"
                    onClicked: page.state.savePin()
                }
            }

            SettingsCard {
                title: "スコア目標（GM/OM）"

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    // Equal preferred widths share the row equally.
                    ControlledField {
                        objectName: "gmField"
                        Layout.preferredWidth: 1
                        label: "GM（例: 0.35）"
                        controller: page.state.gmCtrl
                    }
                    ControlledField {
                        objectName: "omField"
                        Layout.preferredWidth: 1
                        label: "OM（例: 0.10）"
                        controller: page.state.omCtrl
                    }
                }
                FilledButton {
                    objectName: "saveTargetsButton"
                    text: "保存"
                    onClicked: page.state.saveTargets()
                }
            }

            SettingsCard {
                Layout.bottomMargin: 16
                title: "CSV エクスポート（プレビュー）"

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    FilledButton {
                        objectName: "previewButton"
                        text: "プレビューを生成"
                        onClicked: page.state.exportCsvPreview()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "※ 実ファイル保存は後続のレポート／共有で対応"
                        color: ColorScheme.onSurfaceVariant
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }

                CsvPreviewBox {
                    Layout.fillWidth: true
                    // Room for the card's title and button row above it in the page.
                    maximumHeight: Math.max(120, page.height * 0.6)
                    rows: page.state.csvRows
                    placeholder: "（まだありません）"
                }
            }
        }
    }
}
