pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrel
import Tavrel.Components
import Tavrel.Theme

// The root view: the app's title, its Material 3 look in the colours of the app's scheme, and
// the navigator, whose first page is the splash screen.
Item {
    id: app
    objectName: "tavrelApp"

    readonly property string title: "Tavrel"
    // The locale is fixed to the first of these before the view loads (Qt picks no locale of
    // its own among them).
    readonly property var supportedLocales: ["ja-JP", "en-US"]

    Material.theme: Material.Light
    Material.primary: ColorScheme.primary
    Material.accent: ColorScheme.primary
    Material.background: ColorScheme.surface
    Material.foreground: ColorScheme.onSurface

    // The icons of the pages are ligatures of this font ("refresh", "save").
    FontLoader {
        source: Assets.url("assets/fonts/MaterialIcons-Regular.ttf")
    }

    StackView {
        id: navigator
        objectName: "navigator"

        // The named routes: page components by route name.
        readonly property var routes: ({
            "/cloud-sync": cloudSyncPage
        })
        // The app-wide snack-bar messenger that the pages send their messages to.
        readonly property SnackBarHost messenger: snackBarHost

        // Pushes a fresh page of the route `name`; a name without a route is an error.
        function pushNamed(name) {
            if (!Object.prototype.hasOwnProperty.call(routes, name)) {
                throw new Error("No route is named " + name);
            }
            return push(routes[name]);
        }

        anchors.fill: parent
        // The keyboard goes to the page on top.
        focus: true
        initialItem: splashScreen
    }

    SnackBarHost {
        id: snackBarHost
        objectName: "snackBarHost"
        anchors.fill: parent
    }

    Component {
        id: splashScreen

        SplashScreen {}
    }

    Component {
        id: cloudSyncPage

        Mvp05CloudSyncPage {}
    }
}
