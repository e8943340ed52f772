import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme

// The focus indicator of a control that has the keyboard's focus: a ring in the secondary
// colour around its parent, `gap` outside the parent's shape (inside when negative).
Rectangle {
    required property T.Control control
    // The corner radius of the shape that the ring follows.
    property real shapeRadius: 0
    property real gap: 2

    visible: control.visualFocus
    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: shapeRadius + gap + border.width
    color: "transparent"
    border.width: 3
    border.color: ColorScheme.secondary
}
