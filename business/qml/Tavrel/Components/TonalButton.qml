import Tavrel.Theme

// The filled tonal button: a secondary action, on the secondary container.
FilledButton {
    containerColor: ColorScheme.secondaryContainer
    contentColor: ColorScheme.onSecondaryContainer
}
