import QtQuick

// A Material icon by its ligature name ("refresh", "save"), from the Material Icons font that
// the app loads at start.
Text {
    required property string name
    property int size: 18

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
