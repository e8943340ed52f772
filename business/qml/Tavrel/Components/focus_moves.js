.pragma library

// Moves the focus, as the arrow keys do in a row of chips or segments, to the next (`forward`)
// or previous control that takes the focus in the same row; at the row's end it stays.
function toNeighbour(control, forward) {
    const next = control.nextItemInFocusChain(forward);
    if (next !== null && next !== control && next.parent === control.parent) {
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }
}
