// Pages and focus: the tab control and its pages, the focus as the model has it, and the keys
// the window handles itself (Tab, Ctrl+Tab, the arrows on the tab control).

import { focused } from './dom.js';

// The tab control's pages, as many as the window's layouts: each page's tab and panel, the
// fields that Tab visits on it in order, and the page in front (-1 before the first is shown).
export class TabControl {
  constructor() {
    /** @type {HTMLElement[]} */
    this.tabs = [];
    /** @type {HTMLElement[]} */
    this.panels = [];
    /** @type {HTMLInputElement[][]} */
    this.orders = [];
    this.current = -1;
  }

  /**
   * @param {HTMLElement} tab
   * @param {HTMLElement} panel
   * @param {HTMLInputElement[]} fields in the order Tab visits them
   */
  add(tab, panel, fields) {
    this.tabs.push(tab);
    this.panels.push(panel);
    this.orders.push(fields);
  }

  // The tab of the page in front.
  front() {
    return this.tabs[this.current];
  }

  /** @param {Element | null} node */
  holds(node) {
    return this.tabs.includes(/** @type {HTMLElement} */ (node));
  }

  // Brings the page INDEX to the front; false when it is there already, or there is none.
  /** @param {number} index */
  bringToFront(index) {
    if (index === this.current || index < 0 || index >= this.tabs.length) return false;
    if (this.current >= 0) {
      this.panels[this.current].hidden = true;
      this.tabs[this.current].setAttribute('aria-selected', 'false');
      this.tabs[this.current].tabIndex = -1;
    }
    this.current = index;
    this.panels[index].hidden = false;
    this.tabs[index].setAttribute('aria-selected', 'true');
    this.tabs[index].tabIndex = 0;
    return true;
  }

  // The page STEP pages from the one in front, around the tab control.
  /** @param {number} step */
  neighbour(step) {
    const count = this.tabs.length;
    return (this.current + step + count) % count;
  }

  // The controls that Tab visits, in order: the tab control, then the page's fields.
  cycle() {
    return [this.front(), ...this.orders[this.current]];
  }
}

// Methods of the page (page.js).
export class Keys {
  /** @this {Whole} */
  showPage(index) {
    const hadFocus = this.tabControl.holds(focused());
    if (!this.tabControl.bringToFront(index)) return;
    this.root.dataset.page = String(index);
    if (hadFocus) this.moveFocus(this.tabControl.front());
  }

  // The tab control takes the focus (a click on one of its tabs).
  /** @this {Whole} */
  focusTabControl() {
    const tab = this.tabControl.front();
    if (document.activeElement !== tab) tab.focus({ preventScroll: true });
  }

  /** @this {Whole} */
  moveFocus(target) {
    if (document.activeElement === target) return;
    this.state.follow(() => target.focus());
  }

  /** @this {Whole} */
  focusIn(event) {
    if (!this.state.takesInput()) return;
    const target = event.target;
    if (this.boxes.holds(target)) {
      this.run(() => this.model.focus(this.boxes.boxOf(target)));
    } else if (this.tabControl.holds(target)) {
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
    const target = move.box === null ? this.tabControl.front() : this.boxes.field(move.box);
    if (target) this.moveFocus(target);
  }

  /** @this {Whole} */
  keyDown(event) {
    if (!this.state.takesInput()) {
      event.preventDefault();
      return;
    }
    const onTab = this.tabControl.holds(focused());
    const key = event.key;
    if (event.target.closest && event.target.closest('.menubar')) return;
    if (key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      const cycle = this.tabControl.cycle();
      const at = cycle.indexOf(focused());
      const step = event.shiftKey ? -1 : 1;
      const next = cycle[at < 0 ? 0 : (at + step + cycle.length) % cycle.length];
      next.focus();
      return;
    }
    if (key === 'Tab' && event.ctrlKey) {
      event.preventDefault();
      if (onTab) this.showPage(this.tabControl.neighbour(event.shiftKey ? -1 : 1));
      return;
    }
    if (onTab) {
      if (key === 'ArrowLeft' || key === 'ArrowUp') {
        this.showPage(this.tabControl.neighbour(-1));
        event.preventDefault();
      } else if (key === 'ArrowRight' || key === 'ArrowDown') {
        this.showPage(this.tabControl.neighbour(1));
        event.preventDefault();
      } else if (key === 'Enter' || key === ' ') {
        event.preventDefault();
      }
      return;
    }
    if (this.boxes.holds(event.target) && (key === 'Enter' || key === 'Escape') &&
        !event.isComposing) {
      event.preventDefault();  // a field does nothing with them; nor does a page
    }
  }
}
