import QtQuick
import QtQuick.Controls

// A page's way to the app-wide snack-bar messenger of the navigator that the page stands on:
// the messages that its state (`source`) sends and those given to `show`. A page that has left
// its navigator shows nothing.
QtObject {
    id: messages

    required property Item page
    property QtObject source: null

    function show(text) {
        const view = messages.page.StackView.view;
        if (view !== null) {
            view.messenger.show(text);
        }
    }

    readonly property Connections forwarding: Connections {
        target: messages.source

        function onSnackBarMessage(text) {
            messages.show(text);
        }
    }
}
