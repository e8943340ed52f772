import QtQuick

Rectangle {
    color: "#0b0b0d"
}
