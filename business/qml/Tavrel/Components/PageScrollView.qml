import QtQuick
import QtQuick.Controls

// A page's scrolling list as desktop users expect it: the control that gets the focus scrolls
// into view, and Page Up, Page Down, Home and End scroll the list. It takes the focus itself
// when its page opens, so those keys work before anything is focused.
ScrollView {
    id: view

    // Room kept around a focused control, for its focus ring.
    readonly property real focusMargin: 16
    readonly property Item focusedItem: Window.activeFocusItem

    objectName: "pageScroll"
    focus: true

    function scrollTo(y) {
        const flickable = view.contentItem;
        const end = Math.max(0, flickable.contentHeight - flickable.height);
        flickable.contentY = Math.min(Math.max(y, 0), end);
    }

    function reveal(item) {
        const flickable = view.contentItem;
        let inside = item;
        while (inside !== null && inside !== flickable.contentItem) {
            inside = inside.parent;
        }
        if (inside === null) {
            return;
        }
        const box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        const top = box.y - view.focusMargin;
        const bottom = box.y + box.height + view.focusMargin;
        if (top < flickable.contentY) {
            view.scrollTo(top);
        } else if (bottom > flickable.contentY + flickable.height) {
            view.scrollTo(bottom - flickable.height);
        }
    }

    onFocusedItemChanged: if (focusedItem !== null) reveal(focusedItem)

    Keys.onPressed: event => {
        const flickable = view.contentItem;
        const targets = {
            [Qt.Key_PageDown]: flickable.contentY + flickable.height,
            [Qt.Key_PageUp]: flickable.contentY - flickable.height,
            [Qt.Key_Home]: 0,
            [Qt.Key_End]: flickable.contentHeight
        };
        event.accepted = event.modifiers === Qt.NoModifier && event.key in targets;
        if (event.accepted) {
            view.scrollTo(targets[event.key]);
        }
    }
}
