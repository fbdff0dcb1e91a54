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
