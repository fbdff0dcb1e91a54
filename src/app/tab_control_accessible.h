#pragma once

namespace mudatron::app {

class TabControl;

// Makes every tab control read, to assistive technology, as a page tab list: one page tab per
// page, named by its caption, exactly one selected (the page in front), each holding its page's
// controls; a tab's press action brings its page to the front as a click on it does. The
// decoration of the pages and dialogs (panels, lines) stays out of the tree. Call once, before
// the first tab control is created.
void installTabControlAccessibility();

// Tells assistive technology that `tabs` changed its page in front from `previous`: the tab
// that lost the selection, the one that gained it, and, when the control has the keyboard
// focus, that the new tab is the focused one.
void announcePageChange(TabControl& tabs, int previous);

}  // namespace mudatron::app
