import QtQuick
import QtQuick.Controls

// The text menu of a text field or a selectable text, in the toolkit's own texts of the app's
// locale. It stands inside its text item and fills it; a right-click on the item opens it at the
// pointer, the Menu key and Shift+F10 at the cursor while the item has the keyboard's focus. An
// entry that cannot apply now is disabled, as the toolkit's own text menus do. The keyboard goes
// back to the item when the menu closes.
Item {
    id: textMenu

    // The text item: a text field or text editor, or an item with selectionStart, selectionEnd,
    // length (or hasText, hasSelection and allSelected), copy() and selectAll().
    required property Item target
    // A field: its menu also cuts and pastes. Fixed once the menu is made.
    property bool editable: false
    // A field whose text is hidden, such as a PIN: the toolkit copies none of it, so neither cut
    // nor copy applies.
    property bool concealed: false

    // A text item that can tell these more cheaply than its offsets and length (a long CSV
    // preview makes its rows to count them) says so itself.
    readonly property bool hasText: target.hasText !== undefined ? target.hasText
                                                                 : target.length > 0
    readonly property bool hasSelection: target.hasSelection !== undefined
                                         ? target.hasSelection
                                         : target.selectionStart !== target.selectionEnd
    readonly property bool allSelected: target.allSelected !== undefined
                                        ? target.allSelected
                                        : target.selectionStart === 0
                                          && target.selectionEnd === target.length

    // Qt's menu texts carry their mnemonic ("コピー(&C)", "&Copy"); the menu shows the word.
    function withoutMnemonic(text) {
        return text.replace(/\(&.\)/, "").replace(/&(.)/g, "$1");
    }

    function openAt(x, y) {
        menu.popup(textMenu, x, y);
    }

    anchors.fill: parent

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => textMenu.openAt(eventPoint.position.x, eventPoint.position.y)
        onLongPressed: textMenu.openAt(point.position.x, point.position.y)
    }

    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        enabled: textMenu.target.activeFocus
        onActivated: {
            // Below the cursor of a field or editor; at the top of any other text.
            const cursor = textMenu.target.cursorRectangle;
            if (cursor === undefined) {
                textMenu.openAt(0, 0);
            } else {
                textMenu.openAt(cursor.x, cursor.y + cursor.height);
            }
        }
    }

    Menu {
        id: menu

        // Before the menu hands the keyboard back to the window, so that Esc, a chosen entry or
        // a press elsewhere leaves the keyboard with the text, or with what was pressed.
        onAboutToHide: textMenu.target.forceActiveFocus()
        // A selectable text is neither cut nor pasted into.
        Component.onCompleted: {
            if (!textMenu.editable) {
                menu.removeItem(cutItem);
                menu.removeItem(pasteItem);
            }
        }

        MenuItem {
            id: cutItem
            objectName: "textMenuCut"
            text: textMenu.withoutMnemonic(qsTranslate("QWidgetTextControl", "Cu&t"))
            enabled: textMenu.hasSelection && !textMenu.concealed && !textMenu.target.readOnly
            onTriggered: textMenu.target.cut()
        }
        MenuItem {
            objectName: "textMenuCopy"
            text: textMenu.withoutMnemonic(qsTranslate("QWidgetTextControl", "&Copy"))
            enabled: textMenu.hasSelection && !textMenu.concealed
            onTriggered: textMenu.target.copy()
        }
        MenuItem {
            id: pasteItem
            objectName: "textMenuPaste"
            text: textMenu.withoutMnemonic(qsTranslate("QWidgetTextControl", "&Paste"))
            // False while the field is read-only or the clipboard holds no text.
            enabled: textMenu.editable && textMenu.target.canPaste
            onTriggered: textMenu.target.paste()
        }
        MenuItem {
            objectName: "textMenuSelectAll"
            text: textMenu.withoutMnemonic(qsTranslate("QWidgetTextControl", "Select All"))
            enabled: textMenu.hasText && !textMenu.allSelected
            onTriggered: textMenu.target.selectAll()
        }
    }
}
