import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme

// The dense outlined text field: its label sits in the field while it is empty and unfocused,
// and floats onto the outline otherwise; an optional prefix stands before the input. It has the
// text menu of a field.
TextField {
    id: field

    required property string label
    property string prefix: ""
    readonly property bool floating: activeFocus || text !== ""

    Layout.fillWidth: true
    implicitHeight: 48
    topPadding: 12
    bottomPadding: 12
    leftPadding: 12 + (floating ? prefixLabel.implicitWidth : 0)
    rightPadding: 12
    color: ColorScheme.onSurface
    selectionColor: ColorScheme.primaryContainer
    selectedTextColor: ColorScheme.onPrimaryContainer
    font.pixelSize: 16
    // Reached from the keyboard, it selects its text, so that what is typed replaces it.
    onActiveFocusChanged: {
        if (activeFocus && (focusReason === Qt.TabFocusReason
                            || focusReason === Qt.BacktabFocusReason)) {
            selectAll();
        }
    }

    TextMenu {
        target: field
        editable: true
        concealed: field.echoMode !== TextInput.Normal
    }

    background: Rectangle { // qmllint disable deferred-property-id
        radius: 4
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? ColorScheme.primary : ColorScheme.outline

        Label {
            id: prefixLabel
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: field.floating
            text: field.prefix
            color: ColorScheme.onSurfaceVariant
            font: field.font
        }

        Label {
            x: field.floating ? 8 : 12
            y: field.floating ? -height / 2 : (parent.height - height) / 2
            leftPadding: field.floating ? 4 : 0
            rightPadding: field.floating ? 4 : 0
            text: field.label
            color: field.activeFocus ? ColorScheme.primary : ColorScheme.onSurfaceVariant
            font.pixelSize: field.floating ? 12 : 16
            // The gap in the outline behind the floating label.
            background: Rectangle {
                visible: field.floating
                color: ColorScheme.surfaceContainerHighest
            }
        }
    }
}
