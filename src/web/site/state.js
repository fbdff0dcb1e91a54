// The page's state, each part in the object that owns it: what the page is doing
// (PageState), the boxes as the model has them (Boxes), what the model asked for during a
// call (Requests) and the dialog open over the window (OpenDialog).

// What the page is doing: one state at a time, which decides what it takes.
//
//   ready      it takes the user's input
//   following  it moves the focus where the model put it: the focus events that follow are
//              its own, not the user's, and reach no model
//   busy       a model call is running, or the dialogs it asked for (or a menu command's box)
//              are open: the window takes no input until the last has closed
//   closed     the window has been closed (Salir) and taken off the page
//   stopped    the model stopped on a fault: it is called no more, and the failure screen
//              stands in the window
//
// A model call may start while the page follows the focus or after it has closed (a phone
// keyboard's composition ends when its field loses the focus): it goes back to where it
// started, or to ready when it ended behind dialogs, long after the focus move. Stopped is
// final; nothing but a fault leaves closed.

/** @typedef {'ready' | 'following' | 'busy' | 'closed' | 'stopped'} StateName */

export class PageState {
  constructor() {
    /** @type {StateName} */
    this.now = 'ready';
  }

  takesInput() {
    return this.now === 'ready';
  }

  busy() {
    return this.now === 'busy';
  }

  closed() {
    return this.now === 'closed';
  }

  stopped() {
    return this.now === 'stopped';
  }

  // The start of a model call or of a modal box; returns what to hand to end(). Null when
  // the page has stopped, which calls nothing.
  /** @returns {StateName | null} */
  begin() {
    if (this.now === 'stopped') return null;
    const was = this.now;
    this.now = 'busy';
    return was;
  }

  // The end of what begin() started, in the same event (AFTER false) or after dialogs.
  /**
   * @param {StateName} was
   * @param {boolean} after
   */
  end(was, after) {
    if (this.now !== 'busy') return;  // stopped meanwhile
    this.now = after && was === 'following' ? 'ready' : was;
  }

  // Runs MOVE, a focus move of the page's own, as following when the page is ready.
  /** @param {() => void} move */
  follow(move) {
    if (this.now !== 'ready') {
      move();
      return;
    }
    this.now = 'following';
    try {
      move();
    } finally {
      if (this.now === 'following') this.now = 'ready';
    }
  }

  close() {
    if (this.now !== 'stopped') this.now = 'closed';
  }

  // Whether this stops the page (false when it had stopped already).
  stop() {
    if (this.now === 'stopped') return false;
    this.now = 'stopped';
    return true;
  }
}

/** @typedef {[text: string, selStart: number, selLength: number]} BoxState */

// The fields by box number, and each box's text, caret and selection as the model has them
// (what the page last showed, or the user's own caret move that the model has been told of).
export class Boxes {
  constructor() {
    /** @type {HTMLInputElement[]} by box number: the field's <input> */
    this.fields = [];
    /** @type {Map<EventTarget, number>} <input> -> box number */
    this.numbers = new Map();
    /** @type {BoxState[]} by box number */
    this.known = [];
  }

  /**
   * @param {number} box
   * @param {HTMLInputElement} input
   */
  add(box, input) {
    this.fields[box] = input;
    this.numbers.set(input, box);
  }

  // The field of a box (undefined for a number that is no field's).
  /** @param {number} box */
  field(box) {
    return this.fields[box];
  }

  // The box of a field (undefined for anything else).
  /** @param {EventTarget} input */
  boxOf(input) {
    return this.numbers.get(input);
  }

  /** @param {EventTarget} input */
  holds(input) {
    return this.numbers.has(input);
  }

  /**
   * @param {number} box
   * @returns {BoxState}
   */
  state(box) {
    return this.known[box];
  }

  // The model's news of a box.
  /**
   * @param {number} box
   * @param {string} text
   * @param {number} start
   * @param {number} length
   */
  set(box, text, start, length) {
    this.known[box] = [text, start, length];
  }

  // A caret or selection of the user's own, which the model is being told of.
  /**
   * @param {number} box
   * @param {number} start
   * @param {number} length
   */
  select(box, start, length) {
    this.known[box] = [this.known[box][0], start, length];
  }

  // Every box as it stands now, kept apart from what comes next.
  /** @returns {BoxState[]} */
  snapshot() {
    return this.known.slice();
  }

  // Whether every box stands as in SNAPSHOT: the same text, caret and selection.
  /** @param {BoxState[] | null} snapshot */
  standAs(snapshot) {
    return snapshot !== null && snapshot.length === this.known.length &&
      this.known.every((box, at) => box === snapshot[at] ||
        (box[0] === snapshot[at][0] && box[1] === snapshot[at][1] && box[2] === snapshot[at][2]));
  }
}

/**
 * What the model asked for during a call: a beep, or a limit dialog over the boxes as they
 * stood then ([box, text, selStart, selLength] each).
 * @typedef {{kind: 'beep'} | {kind: 'dialog', name: string, rows: Array<[number, ...BoxState]>}}
 *   Request
 */

// What the model asks for while a call runs, kept to be shown once it has returned.
export class Requests {
  constructor() {
    /** @type {Request[] | null} null: no call is running */
    this.pending = null;
  }

  // A model call begins.
  collect() {
    this.pending = [];
  }

  // The call has returned: what it asked for, in order.
  /** @returns {Request[]} */
  take() {
    const taken = this.pending || [];
    this.pending = null;
    return taken;
  }

  // A beep, kept for later; false outside a call, where it sounds at once.
  beep() {
    if (!this.pending) return false;
    this.pending.push({ kind: 'beep' });
    return true;
  }

  // A limit dialog over ROWS, kept for later; outside a call there is none to show.
  /**
   * @param {string} name
   * @param {Array<[number, ...BoxState]>} rows
   */
  dialog(name, rows) {
    if (this.pending) this.pending.push({ kind: 'dialog', name, rows });
  }
}

// The modal dialog open over the window, if any.
export class OpenDialog {
  constructor() {
    /** @type {HTMLDialogElement | null} */
    this.dialog = null;
  }

  /** @param {HTMLDialogElement} dialog */
  opened(dialog) {
    this.dialog = dialog;
  }

  /** @param {HTMLDialogElement} dialog */
  closed(dialog) {
    if (this.dialog === dialog) this.dialog = null;
  }

  // The open dialog's name (its id), or null.
  /** @returns {string | null} */
  name() {
    return this.dialog && this.dialog.open ? this.dialog.id : null;
  }
}
