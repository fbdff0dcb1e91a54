// Pages and focus: the tab control, the focus as the model has it, and the keys the window
// handles itself (Tab, Ctrl+Tab, the arrows on the tab control).

import { focused } from './dom.js';

// Methods of the page (page.js).
export class Keys {
  /** @this {Whole} */
  showPage(index) {
    if (index === this.current || index < 0 || index >= this.pages.length) return;
    const hadFocus = this.tabs.includes(focused());
    if (this.current >= 0) {
      this.pages[this.current].hidden = true;
      this.tabs[this.current].setAttribute('aria-selected', 'false');
      this.tabs[this.current].tabIndex = -1;
    }
    this.current = index;
    this.pages[index].hidden = false;
    this.tabs[index].setAttribute('aria-selected', 'true');
    this.tabs[index].tabIndex = 0;
    this.root.dataset.page = String(index);
    if (hadFocus) this.moveFocus(this.tabs[index]);
  }

  // The tab control takes the focus (a click on one of its tabs).
  /** @this {Whole} */
  focusTabControl() {
    const tab = this.tabs[this.current];
    if (document.activeElement !== tab) tab.focus({ preventScroll: true });
  }

  /** @this {Whole} */
  moveFocus(target) {
    if (document.activeElement === target) return;
    this.following = true;
    try {
      target.focus();
    } finally {
      this.following = false;
    }
  }

  // The controls that Tab visits, in order: the tab control, then the page's fields.
  /** @this {Whole} */
  tabCycle() {
    return [this.tabs[this.current], ...this.tabOrders[this.current]];
  }

  /** @this {Whole} */
  focusIn(event) {
    if (this.following || this.busy || this.stopped) return;
    const target = event.target;
    if (this.boxOf.has(target)) {
      this.run(() => this.model.focus(this.boxOf.get(target)));
    } else if (this.tabs.includes(target)) {
      this.run(() => this.model.focusTabControl());
    }
  }

  // Where the model has moved the focus (JSON from the model's focusMove or start: null, or
  // the box, null for the tab control, and the page to bring to the front).
  /**
   * @this {Whole}
   * @param {string} [moveJson] the model's focusMove when not given
   */
  followFocus(moveJson) {
    /** @type {FocusMove} */
    const move = JSON.parse(moveJson === undefined ? this.model.focusMove() : moveJson);
    if (move === null) return;
    if (move.page !== null) this.showPage(move.page);
    const target = move.box === null ? this.tabs[this.current] : this.fields[move.box];
    if (target) this.moveFocus(target);
  }

  /** @this {Whole} */
  keyDown(event) {
    if (this.busy || this.closed || this.stopped) {
      event.preventDefault();
      return;
    }
    const onTab = this.tabs.includes(focused());
    const key = event.key;
    if (event.target.closest && event.target.closest('.menubar')) return;
    if (key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      const cycle = this.tabCycle();
      const at = cycle.indexOf(focused());
      const step = event.shiftKey ? -1 : 1;
      const next = cycle[at < 0 ? 0 : (at + step + cycle.length) % cycle.length];
      next.focus();
      return;
    }
    if (key === 'Tab' && event.ctrlKey) {
      event.preventDefault();
      const count = this.pages.length;
      if (onTab) this.showPage((this.current + (event.shiftKey ? count - 1 : 1)) % count);
      return;
    }
    if (onTab) {
      const count = this.pages.length;
      if (key === 'ArrowLeft' || key === 'ArrowUp') {
        this.showPage((this.current + count - 1) % count);
        event.preventDefault();
      } else if (key === 'ArrowRight' || key === 'ArrowDown') {
        this.showPage((this.current + 1) % count);
        event.preventDefault();
      } else if (key === 'Enter' || key === ' ') {
        event.preventDefault();
      }
      return;
    }
    if (this.boxOf.has(event.target) && (key === 'Enter' || key === 'Escape') &&
        !event.isComposing) {
      event.preventDefault();  // a field does nothing with them; nor does a page
    }
  }
}
