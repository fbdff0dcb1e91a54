// Composing keyboards: a phone keyboard's words pressed into the model as keys.

// --- composing keyboards -----------------------------------------------------------------
//
// A phone's keyboard composes: the word being typed grows under the keyboard's underline, one
// composition update at a time, and is committed at the end (a space, a tap elsewhere). While
// it composes, the field belongs to the keyboard: a text written into it then makes the
// keyboard lose or repeat characters. So the page writes nothing into a composing field.
//
// The model sees the word the keyboard shows as if it were typed key by key from the field as
// it stood when the composition began (the text before and after the composition kept): each
// update is judged by its whole word, never by its difference from the last update, which
// the model may not have taken as the keyboard did (the repair takes a character back, a full
// field refuses one). The Composer keeps the state of every box before the word and after
// each of its characters; an update keeps the characters it shares from the start with the
// word already pressed, brings the model back to where they left it (one edit to a text and
// caret the model itself made there, which its handling takes as they are: no repair, no
// limit; see restore()) and presses the rest one at a time. So a character is pressed once,
// when it first appears in the word (a refused one beeps or presses Num Lock once), the other
// fields follow live, and the commit, whatever the updates before it were, ends where its word
// typed key by key ends. What the model makes of the composing field itself is written once the
// composition ends: at its commit, or when the field loses the focus (a limit dialog takes
// it). Once a dialog has opened, the rest of the composition goes where the rest of the keys
// would have gone, to the dialog, which takes none of them.
//
// The model's idea of a field's caret must be the browser's before a composition starts: a
// selection dragged with a phone's handles reaches the model through selectionchange on the
// field, which Safari before 18 does not fire, so the page also compares the field's selection
// with the model's before every edit (Page.syncSelection).
const COMPOSITION_INPUTS = new Set(['insertCompositionText', 'insertFromComposition',
  'deleteCompositionText', 'deleteByComposition']);

export class Composer {
  /** @param {Whole} page */
  constructor(page) {
    this.page = page;
    this.input = null;  // the composing field
    this.box = -1;      // its box
    this.before = '';   // its text before the composition and after it, as it began
    this.after = '';
    this.pressed = [];  // the word's characters (code points) as pressed into the model
    this.states = [];   // every box as the model held it before them and after each of them
    this.loose = false;  // the keyboard changed text outside its word: the field is edited whole
    this.followed = null;  // the field's text at the last update followed
    this.left = null;   // every box as that update left it
    this.ended = null;  // the field and text the last composition left, for late input events
  }

  watch(input) {
    input.addEventListener('compositionstart', () => this.start(input));
    input.addEventListener('compositionend', () => this.end(input));
    input.addEventListener('blur', () => this.end(input));
  }

  composing(input) {
    return this.input === input;
  }

  start(input) {
    if (this.input) this.end(this.input);
    if (this.page.state.busy()) return;
    this.page.syncSelection(input);
    this.input = input;
    this.box = this.page.boxes.boxOf(input);
    // The composition takes the place of the selection: its first character is typed over it.
    const value = input.value;
    this.before = value.slice(0, input.selectionStart);
    this.after = value.slice(input.selectionEnd);
    this.pressed = [];
    this.states = [this.page.boxes.snapshot()];
    this.loose = false;
    this.followed = null;
    this.left = null;
    this.ended = null;
  }

  // An input event of a field: true when it belongs to a composition, and so is no edit of
  // the field's whole text. Some browsers (Safari) report the commit after compositionend.
  takes(input, event) {
    if (this.input === input) {
      this.follow();
      return true;
    }
    const composed = event.isComposing || COMPOSITION_INPUTS.has(event.inputType);
    if (!composed || !this.ended || this.ended.input !== input) return false;
    // The field still shows what the page wrote at the end: the event brings nothing new.
    if (input.value === this.ended.value) return true;
    this.input = input;
    this.end(input);
    return true;
  }

  // The composition ends: its last word is judged, and the field shows the model's text again.
  end(input) {
    if (this.input !== input) return;
    this.follow();
    this.input = null;
    this.page.showField(input);
    this.ended = { input, value: input.value };
  }

  // The model's field made what the keyboard's word typed key by key makes.
  follow() {
    const page = this.page;
    if (page.state.busy()) return;
    const box = this.box;
    const value = this.input.value;
    // The same word again (the commit of the last update): done already.
    if (value === this.followed && page.boxes.standAs(this.left)) return;
    const { before, after } = this;
    if (this.loose || value.length < before.length + after.length || !value.startsWith(before) ||
        !value.endsWith(after)) {
      // Not one word between the texts around it: the field's text is an edit as any other.
      this.loose = true;
      const caret = this.input.selectionEnd;
      page.run(() => page.model.edit(box, value, caret, 0));
    } else {
      this.type(Array.from(value.slice(before.length, value.length - after.length)));
    }
    this.followed = value;
    this.left = page.boxes.snapshot();
  }

  // The word's characters (code points) as keys: those it shares from its start with the word
  // pressed last are kept, the rest pressed one at a time.
  type(word) {
    const page = this.page;
    const box = this.box;
    let head = 0;
    while (head < word.length && head < this.pressed.length && word[head] === this.pressed[head]) {
      head++;
    }
    const from = this.restore(head, word.length);
    this.pressed.length = from;
    this.states.length = from + 1;
    if (word.length === 0 && this.states[0][box][2] > 0) {
      // The word taken back whole: the selection it was typed over is gone from the field.
      if (!page.state.busy()) this.press(box, null, page.boxes.state(box));
      return;
    }
    // The first key goes where the characters kept left the field, whatever the model holds.
    let at = this.states[from][box];
    for (const key of word.slice(from)) {
      if (page.state.busy() || this.input === null) return;  // a dialog has the keys now
      this.press(box, key, at);
      at = page.boxes.state(box);
      this.pressed.push(key);
      this.states.push(page.boxes.snapshot());
    }
  }

  // Brings the model back to where the word's first `head` characters left it, by one edit of
  // the field to the text and caret it had there. Where that edit's own handling does not give
  // back every other field as it was (a lone "-", whose handling ends before the other fields),
  // it goes back further, to the last state it does give back, and the characters from there
  // are pressed again. Before the word, no edit goes back to the field as it stood unless the
  // word is empty: its first key is typed at the text and caret the field had then (which may
  // be a text the field's handling would not keep: an empty field becomes "0"). Returns how
  // many characters of the word the model holds.
  restore(head, length) {
    const page = this.page;
    const box = this.box;
    for (let at = head; at >= 0; at--) {
      if (this.holds(at) || (at === 0 && length > 0)) return at;
      const [text, start, selected] = this.states[at][box];
      page.run(() => page.model.edit(box, text, start, selected));
      if (page.state.busy() || this.holds(at)) return at;
    }
    return 0;
  }

  // Whether every box is as the model left it after the word's first `count` characters.
  holds(count) {
    return this.page.boxes.standAs(this.states[count]);
  }

  // One key pressed into a box whose text and caret are `at`: a character typed over the
  // selection (none when the box is full, as a field with its maxlength takes none), or (null)
  // a Backspace over the selection.
  press(box, key, at) {
    const page = this.page;
    const [text, start, length] = at;
    let next;
    let caret;
    if (key === null) {
      if (length === 0) return;
      next = text.slice(0, start) + text.slice(start + length);
      caret = start;
    } else {
      const maxLength = page.boxes.field(box).maxLength;
      if (maxLength > 0 && text.length - length + key.length > maxLength) return;
      next = text.slice(0, start) + key + text.slice(start + length);
      caret = start + key.length;
    }
    page.run(() => page.model.edit(box, next, caret, 0));
  }
}
