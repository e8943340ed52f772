import QtQuick
import QtQuick.Controls
import Tavrel.Theme

// The app's snack-bar messenger: shows one message at a time for 4 seconds at the bottom of
// its area; messages sent meanwhile wait their turn.
Item {
    id: host

    property var queue: []
    readonly property string current: bar.text

    function show(message) {
        queue = queue.concat([message]);
        if (!timer.running) {
            host.next();
        }
    }

    function next() {
        if (queue.length === 0) {
            bar.text = "";
            return;
        }
        bar.text = queue[0];
        queue = queue.slice(1);
        timer.restart();
    }

    Timer {
        id: timer
        interval: 4000
        onTriggered: host.next()
    }

    Rectangle {
        objectName: bar.text ? "snackBar" : ""
        visible: bar.text !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, bar.implicitWidth + 32)
        height: 48
        radius: 4
        color: ColorScheme.inverseSurface

        Label {
            id: bar
            objectName: "snackBarText"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            color: ColorScheme.inverseOnSurface
            font.pixelSize: 14
        }
    }
}
