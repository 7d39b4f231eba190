#pragma once

// What a screen reader keeps of the windows and controls it met. A reader keeps what it first
// learnt of an object, and the toolkit, when the object is shown, tells it "showing" but never
// "visible": whatever the reader met while a window or a control was hidden would stay "not
// visible" in its cache, and go unread. So the controls are met anew once they are shown.

class QWidget;

namespace kelvarn::kit {

// Called by a window as it is built: until control has gone back to the event loop, nobody can
// have met its controls, since a screen reader's questions are answered between handlers only,
// and renewing them would only make their accessible objects for nothing.
void awaitAssistiveTechnology(QWidget& window);

// Called by a window or a control that is about to be shown while it is hidden: its accessible
// objects, and those of its controls, are made afresh, under new identities, and a reader asks
// them for their state then. Only while assistive technology listens, and only on a window that
// has been through the event loop since it was built.
void renewAccessibility(QWidget* shown);

// Called by a window as it becomes the active one: what the window is about (its description) is
// told once more, as news, after the window and where its focus is. Orca 48 presents a window
// that comes to the front as the object the player was on already, and leaves out its
// description; Orca 43 read it with the window. On a toolkit older than Qt 6.8, which has no
// announcement to send, nothing is done, and the screen readers of that time read the
// description with the window. Only while assistive technology listens.
void describeActivatedWindow(QWidget& window);

} // namespace kelvarn::kit
