// The binding to the model: each thing the user does becomes a call of the model, and what
// the call changed (boxes, focus, beeps, limit dialogs) is shown afterwards.

// Methods of the page (page.js).
export class Binding {
  // Runs a model call and then shows what changed. When the model asked for dialogs, they are
  // presented in order, each over the texts as they stood when it was asked for; the page is
  // busy (it takes no input) until the last has closed, and the call's promise settles then.
  /** @this {Whole} */
  run(action) {
    const was = this.state.begin();
    if (was === null) return null;
    this.requests.collect();
    try {
      action();
    } catch (error) {
      // Nothing leaves the model but a fault that has stopped it (an abort, a trap).
      this.stop(error);
    }
    const requests = this.requests.take();
    if (this.state.stopped()) return null;
    if (requests.length === 0) {
      this.state.end(was, false);
      this.refresh();
      return null;
    }
    return this.presentRequests(requests).catch((error) => console.error(error)).finally(() => {
      this.state.end(was, true);
      this.refresh();
    });
  }

  /** @this {Whole} */
  async presentRequests(requests) {
    for (const request of requests) {
      if (request.kind === 'beep') {
        this.beep();
      } else {
        this.show(request.rows);
        await this.showLimitDialog(request.name);
      }
    }
  }

  /** @this {Whole} */
  requestBeep() {
    if (!this.requests.beep()) this.beep();
  }

  /** @this {Whole} */
  requestDialog(name) {
    // The boxes as they stand now are what the window behind the dialog shows.
    this.requests.dialog(name, JSON.parse(this.model.changes()));
  }

  /** @this {Whole} */
  edited(input, event) {
    if (this.composer.takes(input, event) || this.state.busy()) return;
    const start = input.selectionStart;
    const end = input.selectionEnd;
    const box = this.boxes.boxOf(input);
    const value = input.value;
    this.run(() => this.model.edit(box, value, start, end - start));
  }

  /** @this {Whole} */
  selected(input) {
    if (this.pointerFocus === input) this.pointerFocus = null;
    if (this.state.busy() || document.activeElement !== input ||
        this.composer.composing(input)) return;
    const start = input.selectionStart;
    const end = input.selectionEnd;
    const box = this.boxes.boxOf(input);
    this.boxes.select(box, start, end - start);
    this.run(() => this.model.select(box, start, end - start));
  }

  // Before an edit: a selection that no event has reported (Safari before 18 fires no
  // selectionchange on a field) reaches the model first.
  /** @this {Whole} */
  syncSelection(input) {
    const [, start, length] = this.boxes.state(this.boxes.boxOf(input));
    if (input.selectionStart !== start || input.selectionEnd !== start + length) {
      this.selected(input);
    }
  }

  // Follows the model's focus, then shows every box the model changed. The caret and the
  // selection matter only in the field that has the focus (a field that gains it gets them
  // from its GotFocus, or from the mouse): the others get their texts alone, which spares the
  // browser a layout for each of them.
  /** @this {Whole} */
  refresh() {
    if (this.state.stopped()) return;
    try {
      this.followFocus();
      this.show(JSON.parse(this.model.changes()));
    } catch (error) {
      this.stop(error);
    }
  }

  // The model has stopped on a fault: its memory can no longer be trusted, so the page calls
  // it no more, closes its dialogs and shows the failure screen in the window.
  /** @this {Whole} */
  stop(error) {
    if (!this.state.stop()) return;
    console.error('Mudatron: the model stopped:', error);
    const open = /** @type {NodeListOf<HTMLDialogElement>} */ (
      document.querySelectorAll('dialog[open]'));
    for (const dialog of open) dialog.close();
    this.fail('abort');
  }

  /** @this {Whole} */
  show(rows) {
    for (const [box, text, start, length] of rows) {
      this.boxes.set(box, text, start, length);
      const input = this.boxes.field(box);
      // A composing field is written when its composition ends.
      if (input && !this.composer.composing(input)) this.showField(input);
    }
  }

  /** @this {Whole} */
  showField(input) {
    const [text, start, length] = this.boxes.state(this.boxes.boxOf(input));
    if (input.value !== text) input.value = text;
    if (input === document.activeElement && input !== this.pointerFocus) {
      input.setSelectionRange(start, start + length);
    }
  }

  /** @this {Whole} */
  beep() {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.audio) this.audio = new Context();
      const audio = this.audio;
      // A context made before the user's first key starts suspended; the key lets it play.
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 880;
      gain.gain.setValueAtTime(0.08, audio.currentTime);
      gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.15);
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (error) {
      console.warn('beep', error);
    }
  }
}
