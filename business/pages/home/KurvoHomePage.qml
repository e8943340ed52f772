pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The home page: the figures of the amounts last applied, the amount fields, the coaching tone,
// the advice and the buttons of the other pages. Its state holds everything; this only lays out.
Page {
    id: page
    objectName: "kurvoHomePage"

    readonly property KurvoHomePageState state: KurvoHomePageState {}

    // One figure card: a bordered tile with its title above its value in larger bold type.
    component KpiCard: Card {
        id: kpiCard

        required property string title
        required property string value

        outlined: true
        Layout.fillWidth: true
        // Equal preferred widths share the grid's width equally, whatever the values need.
        Layout.preferredWidth: 1

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: kpiCard.title
                color: ColorScheme.onSurfaceVariant
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            // A long figure ("¥1.2,345e+100") shrinks to fit its card; where even the smallest
            // size is too wide it is cut short, and hovering shows the whole figure.
            Label {
                id: valueLabel
                objectName: kpiCard.objectName + "Value"
                Layout.fillWidth: true
                text: kpiCard.value
                color: ColorScheme.onSurface
                font.pixelSize: 22
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                Accessible.name: kpiCard.value
                ToolTip.visible: valueLabel.truncated && valueHover.hovered
                ToolTip.text: kpiCard.value

                HoverHandler {
                    id: valueHover
                }
            }
        }
    }

    // One amount field over its text controller; Enter applies all four.
    component YenField: OutlinedField {
        required property TextController controller

        prefix: "¥ "
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        Component.onCompleted: text = controller.text
        onTextEdited: controller.text = text
        onAccepted: page.state.apply()
    }

    PageMessages {
        page: page
        source: page.state
    }

    // The app bar's one action is the cloud-sync button.
    header: AppBar {
        objectName: "homeAppBar"
        title: "Tavrel"

        CloudSyncButton {}
    }

    background: Rectangle {
        color: ColorScheme.surface
    }

    PageScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        // The list scrolls only vertically; a hidden horizontal bar would still take presses.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            width: parent.width
            spacing: 16

            Item { Layout.preferredHeight: 0 }

            GridLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                columns: 2
                columnSpacing: 12
                rowSpacing: 12

                KpiCard {
                    objectName: "salesCard"
                    title: "売上"
                    value: page.state.salesText
                }
                KpiCard {
                    objectName: "grossProfitCard"
                    title: "粗利益"
                    value: page.state.grossProfitText
                }
                KpiCard {
                    objectName: "operatingProfitCard"
                    title: "営業利益"
                    value: page.state.operatingProfitText
                }
                KpiCard {
                    objectName: "operatingMarginCard"
                    title: "営業利益率"
                    value: page.state.operatingMarginText
                }
            }

            InputCard {
                objectName: "amountsCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: "入力項目"

                YenField {
                    objectName: "salesField"
                    label: "売上"
                    controller: page.state.salesCtrl
                }
                YenField {
                    objectName: "cogsField"
                    label: "原価（COGS）"
                    controller: page.state.cogsCtrl
                }
                YenField {
                    objectName: "laborField"
                    label: "人件費"
                    controller: page.state.laborCtrl
                }
                YenField {
                    objectName: "expenseField"
                    label: "経費"
                    controller: page.state.expenseCtrl
                }
                RowLayout {
                    spacing: 12

                    FilledButton {
                        objectName: "applyButton"
                        text: "再計算"
                        iconName: "refresh"
                        onClicked: page.state.apply()
                    }
                    TonalButton {
                        objectName: "saveButton"
                        text: "Arvex に保存"
                        iconName: "save"
                        onClicked: page.state.save()
                    }
                }
            }

            InputCard {
                objectName: "toneCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: "AI コーチトーン"

                SegmentedButton {
                    objectName: "toneControl"
                    Layout.fillWidth: true
                    labels: ["ドライ", "やさしい", "熱血"]
                    selectedIndex: page.state.tone
                    onSelected: index => page.state.tone = index
                }
            }

            Card {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                // Selected with the mouse or, once Tab reaches it, with the keyboard, whose
                // cursor it then shows; copied with Ctrl+C or its text menu.
                TextEdit {
                    id: advice
                    objectName: "adviceText"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    activeFocusOnTab: true
                    cursorVisible: activeFocus
                    wrapMode: TextEdit.Wrap
                    // Lines 1.5 times the type's size apart, whatever the font's own line
                    // spacing. TextEdit has no line height of its own; the rich-text block
                    // gives it.
                    text: "<p style=\"line-height:" + font.pixelSize * 1.5 + "px\">"
                          + page.state.advice.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                          + "</p>"
                    color: ColorScheme.onSurface
                    selectionColor: ColorScheme.primaryContainer
                    selectedTextColor: ColorScheme.onPrimaryContainer
                    font.pixelSize: 14
                    textFormat: TextEdit.RichText

                    TextMenu {
                        target: advice
                    }
                }
            }

            // The other pages' buttons; each opens its page once that page is there. They run
            // on to further rows in a narrow window.
            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                spacing: 12

                TonalButton {
                    objectName: "settingsButton"
                    text: "CSV・PIN設定"
                    iconName: "upload"
                    onClicked: page.StackView.view.push(settingsPage)

                    Component {
                        id: settingsPage

                        Mvp04SettingsExportPage {}
                    }
                }
                TonalButton {
                    objectName: "reportButton"
                    text: "週報・月報 PDF"
                    iconName: "picture_as_pdf"
                    onClicked: page.StackView.view.push(reportPage)

                    Component {
                        id: reportPage

                        Mvp06ReportPage {}
                    }
                }
                TonalButton {
                    id: dashboardButton

                    // The navigator makes a fresh dashboard of it at each push and drops it
                    // when it is popped.
                    readonly property Component dashboardPage: Mvp07DashboardPage {}

                    objectName: "dashboardButton"
                    text: "KPI ダッシュボード"
                    iconName: "insert_chart"
                    onClicked: page.StackView.view.push(dashboardButton.dashboardPage)
                }
            }
        }
    }
}
