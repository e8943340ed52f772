pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The CSV preview box: a thin rounded border around the rows of the text, one row per line. Only
// the rows in view are made and laid out, so that a long text shows at once; the rows scroll up
// and down and sideways. The text is selected with the mouse (a drag, Shift with a press, a
// double-click for a cell's word, a triple-click for its row) or the keyboard (Ctrl+A, Shift
// with the arrow and page keys) and copied with Ctrl+C, character for character. The selection
// is kept as places (a row and a column), so that nothing here measures the whole text.
Rectangle {
    id: box

    // The rows of the CSV text.
    required property CsvRowModel rows
    // What the box shows while there are no rows.
    required property string placeholder
    // The box grows with its rows up to this height; beyond it, the rows scroll.
    property real maximumHeight: 400

    implicitHeight: Math.max(120, Math.min(maximumHeight, view.contentHeight + 16))
    radius: 8
    color: "transparent"
    border.width: preview.activeFocus ? 2 : 1
    border.color: preview.activeFocus ? ColorScheme.primary : ColorScheme.outlineVariant

    CsvPreview {
        id: preview
        objectName: "csvPreview"

        // Lines a press of an arrow or a page key moves by.
        readonly property real line: metrics.lineSpacing
        readonly property int pageRows: Math.max(1, Math.floor(view.height / line) - 1)

        // Scrolls the rows by (dx, dy), within their ends.
        function scrollBy(dx, dy) {
            const clamp = (value, from, length) => Math.max(from, Math.min(from + length, value));
            view.contentX = clamp(view.contentX + dx, view.originX, view.contentWidth - view.width);
            view.contentY = clamp(view.contentY + dy, view.originY,
                                  view.contentHeight - view.height);
        }

        // Whether the row at `row` is laid out inside the box.
        function shows(row) {
            const item = view.itemAtIndex(row);
            return item !== null && item.y + item.height > view.contentY
                   && item.y < view.contentY + view.height;
        }

        // Moves the selection's cursor by rows and shows its row. Nothing selected and the
        // cursor out of view, the selection starts at the first row in view.
        function extendByRows(rows) {
            if (!hasSelection && !shows(selectionEndRow)) {
                const top = Math.max(0, view.indexAt(view.contentX, view.contentY));
                select(top, 0, top, 0);
            }
            const row = preview.selectRows(rows);
            if (row < view.count) {
                view.positionViewAtIndex(row, ListView.Contain);
            } else {
                view.positionViewAtEnd();
            }
        }

        anchors.fill: parent
        anchors.margins: 8
        rows: box.rows
        activeFocusOnTab: true
        clip: true

        Keys.onPressed: event => {
            const shiftOnly = (event.modifiers & ~Qt.KeypadModifier) === Qt.ShiftModifier;
            // The keys scroll with Ctrl too, as in a text view.
            const plain = (event.modifiers & ~(Qt.KeypadModifier | Qt.ControlModifier)) === 0;
            const rowMoves = {
                [Qt.Key_Up]: -1,
                [Qt.Key_Down]: 1,
                [Qt.Key_PageUp]: -preview.pageRows,
                [Qt.Key_PageDown]: preview.pageRows
            };
            const scrolls = {
                [Qt.Key_Up]: [0, -preview.line],
                [Qt.Key_Down]: [0, preview.line],
                [Qt.Key_PageUp]: [0, -view.height],
                [Qt.Key_PageDown]: [0, view.height],
                [Qt.Key_Left]: [-4 * preview.line, 0],
                [Qt.Key_Right]: [4 * preview.line, 0]
            };
            event.accepted = true;
            if (event.matches(StandardKey.SelectAll)) {
                preview.selectAll();
            } else if (event.matches(StandardKey.Copy)) {
                preview.copy();
            } else if (event.matches(StandardKey.SelectStartOfDocument)) {
                preview.selectTo(0, 0);
                view.positionViewAtBeginning();
            } else if (event.matches(StandardKey.SelectEndOfDocument)) {
                preview.selectTo(view.count, 0);
                view.positionViewAtEnd();
            } else if (shiftOnly && event.key in rowMoves) {
                preview.extendByRows(rowMoves[event.key]);
            } else if (plain && event.key in scrolls) {
                preview.scrollBy(scrolls[event.key][0], scrolls[event.key][1]);
            } else if (plain && event.key === Qt.Key_Home) {
                view.positionViewAtBeginning();
            } else if (plain && event.key === Qt.Key_End) {
                view.positionViewAtEnd();
            } else {
                event.accepted = false;
            }
        }

        FontMetrics {
            id: metrics
            font.pixelSize: 14
        }

        Label {
            objectName: "csvPreviewPlaceholder"
            visible: view.count === 0
            text: box.placeholder
            color: ColorScheme.onSurfaceVariant
            font.pixelSize: 14
        }

        ListView {
            id: view
            objectName: "csvPreviewRows"

            // The widest row laid out so far sets the sideways scrolling.
            property real widest: 0

            anchors.fill: parent
            model: preview.rows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.AutoFlickDirection
            contentWidth: Math.max(width, widest)
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}

            Connections {
                target: preview.rows

                function onRowsChanged() {
                    view.widest = 0;
                }
            }

            delegate: TextEdit {
                id: row

                required property string display
                required property int index

                // The part of the selection in this row. The row's own length would change
                // with every selection: a selection tells the text that it changed.
                readonly property int selectedFrom: preview.selectionStartRow < index ? 0
                    : preview.selectionStartRow === index ? preview.selectionStartColumn
                    : display.length
                readonly property int selectedTo: preview.selectionEndRow > index ? display.length
                    : preview.selectionEndRow === index ? preview.selectionEndColumn : 0

                function showSelection() {
                    select(selectedFrom, Math.max(selectedFrom, selectedTo));
                }

                objectName: "csvPreviewRow"
                // As wide as the widest row, so that a press right of a short row finds it.
                width: view.contentWidth
                text: display
                textFormat: TextEdit.PlainText
                readOnly: true
                activeFocusOnPress: false
                selectByMouse: false
                color: ColorScheme.onSurface
                selectionColor: ColorScheme.primaryContainer
                selectedTextColor: ColorScheme.onPrimaryContainer
                font.pixelSize: 14

                ListView.onReused: showSelection()
                onSelectedFromChanged: showSelection()
                onSelectedToChanged: showSelection()
                onImplicitWidthChanged: view.widest = Math.max(view.widest, implicitWidth)
                Component.onCompleted: {
                    view.widest = Math.max(view.widest, implicitWidth);
                    showSelection();
                }
            }
        }

        // Over the rows, standing still while they scroll; the wheel goes on to the view.
        MouseArea {
            id: pointer

            // A press soon after a double-click near it is a triple-click, as in a text view.
            property double doubleClickedAt: -Infinity
            property point doubleClickPoint
            // 1 for a press, 2 after a double-click, 3 after a triple-click: the drag of a
            // press alone moves the cursor.
            property int clicks: 1

            // The place in the text under (x, y) of the view, kept inside the view: a row and a
            // column in it.
            function placeAt(x, y) {
                const inside = (value, length) => Math.max(0, Math.min(length - 1, value));
                const contentX = inside(x, view.width) + view.contentX;
                const contentY = inside(y, view.height) + view.contentY;
                const row = view.itemAt(contentX, contentY);
                if (row === null) {
                    return contentY < view.originY ? {row: 0, column: 0}
                                                   : {row: view.count, column: 0};
                }
                return {row: row.index, column: row.positionAt(contentX - row.x, contentY - row.y)};
            }

            function isTripleClick(mouse) {
                return Date.now() - doubleClickedAt < Qt.styleHints.mouseDoubleClickInterval
                       && Math.abs(mouse.x - doubleClickPoint.x) + Math.abs(mouse.y - doubleClickPoint.y)
                          < Qt.styleHints.startDragDistance;
            }

            parent: view
            anchors.fill: parent
            preventStealing: true
            cursorShape: Qt.IBeamCursor

            onPressed: mouse => {
                preview.forceActiveFocus(Qt.MouseFocusReason);
                const at = placeAt(mouse.x, mouse.y);
                if (isTripleClick(mouse)) {
                    clicks = 3;
                    doubleClickedAt = -Infinity;
                    preview.selectRow(at.row);
                } else if ((mouse.modifiers & Qt.ShiftModifier) !== 0) {
                    clicks = 1;
                    preview.selectTo(at.row, at.column);
                } else {
                    clicks = 1;
                    preview.select(at.row, at.column, at.row, at.column);
                }
            }
            onDoubleClicked: mouse => {
                clicks = 2;
                doubleClickedAt = Date.now();
                doubleClickPoint = Qt.point(mouse.x, mouse.y);
                const at = placeAt(mouse.x, mouse.y);
                preview.selectWord(at.row, at.column);
            }
            onPositionChanged: mouse => {
                if (clicks === 1) {
                    const at = placeAt(mouse.x, mouse.y);
                    preview.selectTo(at.row, at.column);
                }
            }
        }

        // A drag above or below the box scrolls the rows on and selects them.
        Timer {
            interval: 50
            repeat: true
            running: pointer.pressed && pointer.clicks === 1
                     && (pointer.mouseY < 0 || pointer.mouseY >= view.height)
            onTriggered: {
                preview.scrollBy(0, pointer.mouseY < 0 ? -preview.line : preview.line);
                const at = pointer.placeAt(pointer.mouseX, pointer.mouseY);
                preview.selectTo(at.row, at.column);
            }
        }

        TextMenu {
            target: preview
        }
    }
}
