import QtQuick
import QtQuick.Controls
import Tavrel.Components

// The app bar's cloud-sync action: opens the cloud-sync page by its route name, on the navigator
// of the page that the button stands on.
IconButton {
    id: button
    objectName: "cloudSyncButton"

    // The navigator of the nearest page up the item tree: only a page on a navigator knows it.
    function navigator() {
        for (let item = button.parent; item !== null; item = item.parent) {
            if (item.StackView.view !== null) {
                return item.StackView.view;
            }
        }
        throw new Error("The cloud-sync button stands on no page of a navigator");
    }

    toolTip: "Cloud Sync"
    iconName: "cloud_sync"
    onClicked: navigator().pushNamed("/cloud-sync")
}
