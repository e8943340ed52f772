#pragma once

class QQuickWindow;

namespace tavrel::runner {

// A hook for tests of the whole app, off unless the environment variable TAVREL_RUNNER_REPORT
// names a file. Then the runner appends to that file what a person would see:
//   title <title>                  at every change of the window's title
//   shown frames=<n>               once the host has shown the window, after n frames
//   items <name>,<name>,...        after a frame whose named items differ from the last ones:
//                                  the objectName of every item in the view, in tree order;
//                                  that frame is saved beside the report as <file>.<k>.png, k
//                                  counting the items lines from 1
// It reads commands from its standard input, one a line, each on the item of that objectName:
//   text <name>                    writes "text <name> <the item's text>", a text editor's
//                                  plain text, line breaks as spaces
//   geometry <name>                writes "geometry <name> <x> <y> <width> <height>", the
//                                  item's place in the window
//   click <name>                   on the first shown item of that name: scrolls it into
//                                  view, then presses and releases the left mouse button on
//                                  its centre
//   click <name> right             the same with the right mouse button
//   clicks <name> <count> <x> <y>  on the first shown item of that name: presses and releases
//                                  the left mouse button <count> times at (<x>, <y>) of the
//                                  item, the second time as a double-click
//   hover <name>                   on the first shown item of that name: scrolls it into
//                                  view and moves the mouse onto its centre, no button pressed
//   type <name> <text>             focuses it, selects all its text and types <text> over it
//   enter <name>                   focuses it and presses Enter
//   property <name> <path>         writes "property <name> <path> <value>" of the first shown
//                                  item of that name, <path> being a property or a dotted
//                                  path of them ("contentItem.contentY"), line breaks as spaces
// and, without an item:
//   key <keys>                     presses and releases a key with its modifiers, as Qt writes
//                                  them ("Tab", "Shift+Tab", "Ctrl+C", "PgDown", "Space")
//   keys <text>                    types <text> into the item with the focus
//   focus                          writes "focus <the objectName of the item with the focus>"
//   clipboard                      writes "clipboard <the clipboard's text>", line breaks as
//                                  spaces
//   tooltip                        writes "tooltip <the text of the tool tip shown>", empty
//                                  when none is
//   clipboardBytes                 writes "clipboardBytes <the clipboard's text as UTF-8, in
//                                  hexadecimal>", every character as it is
//   grab <path>                    saves the window's present frame as the image <path> and
//                                  writes "grabbed <path>"
//   resize <width> <height>        resizes the window as a person drags its border and writes
//                                  "resized <width> <height>" after the first frame drawn at
//                                  that size
// and, after each command that gives input (click, clicks, hover, type, enter, key, keys), once
// the first frame after it has been swapped:
//   drawn <milliseconds> <command> the time from the input to that frame, for benchmarks; a
//                                  later command before that frame takes its place
// and, once no frame has come for 100 ms after such a command:
//   settled <milliseconds> <command>  the time from the input to the last frame before that,
//                                  for work that an item finishes on a later frame
// and it quits when its standard input ends, so that a test can end it cleanly.
void startTestReport(QQuickWindow* window);

}  // namespace tavrel::runner
