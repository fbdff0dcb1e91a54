// Composing keyboards: a phone keyboard's words pressed into the model as keys.

// --- composing keyboards -----------------------------------------------------------------
//
// A phone's keyboard composes: the word being typed grows under the keyboard's underline, one
// composition update at a time, and is committed at the end (a space, a tap elsewhere). While
// it composes, the field belongs to the keyboard: a text written into it then makes the
// keyboard lose or repeat characters. So the page writes nothing into a composing field, and
// the model sees each update as the keys that would have made it, pressed in the field as the
// model holds it: a Backspace for each character the update took away, then each character it
// added. So a composed word ends exactly where the same keys pressed one at a time end (a
// character the repair takes back, a doubled point, a limit crossed), and the other fields
// follow live, each update converted as a key press would be. What the model makes of the
// composing field itself is held back and written once the composition ends: at its commit,
// or when the field loses the focus (a limit dialog takes it). Once a dialog has opened, the
// rest of the composition goes where the rest of the keys would have gone, to the dialog, which
// takes none of them.
//
// The model's idea of a field's caret must be the browser's before a composition is pressed
// into it: a selection dragged with a phone's handles reaches the model through selectionchange
// on the field, which Safari before 18 does not fire, so the page also compares the field's
// selection with the model's before every edit (Page.syncSelection).
const COMPOSITION_INPUTS = new Set(['insertCompositionText', 'insertFromComposition',
  'deleteCompositionText', 'deleteByComposition']);

// Whether the character at `at` is the second half of a surrogate pair.
const isTrail = (text, at) => at > 0 && /[\uDC00-\uDFFF]/.test(text[at]) &&
  /[\uD800-\uDBFF]/.test(text[at - 1]);

export class Composer {
  constructor(page) {
    this.page = page;
    this.input = null;  // the composing field
    this.value = '';    // its text as the keyboard last left it
    this.refused = 0;   // characters composed beyond the field's MaxLength, which the model lacks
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
    if (this.page.busy) return;
    this.page.syncSelection(input);
    this.input = input;
    // The composition takes the place of the selection: its first character is typed over it.
    const value = input.value;
    this.value = value.slice(0, input.selectionStart) + value.slice(input.selectionEnd);
    this.refused = 0;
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
    this.input = input;
    this.value = this.ended.value;
    this.end(input);
    return true;
  }

  // The composition ends: what the keyboard did last is pressed, and the field shows the
  // model's text again.
  end(input) {
    if (this.input !== input) return;
    this.follow();
    this.input = null;
    this.page.showField(input);
    this.ended = { input, value: input.value };
  }

  // The keys that turn the text the keyboard left last time into the text it leaves now.
  follow() {
    const before = this.value;
    const now = this.input.value;
    this.value = now;
    if (this.page.busy) return;
    const shorter = Math.min(before.length, now.length);
    let head = 0;
    while (head < shorter && before[head] === now[head]) head++;
    let tail = 0;
    while (tail < shorter - head &&
           before[before.length - 1 - tail] === now[now.length - 1 - tail]) tail++;
    let removed = Array.from(before.slice(head, before.length - tail)).length;
    const added = Array.from(now.slice(head, now.length - tail));
    // Characters beyond MaxLength never reached the model: taking them back is no key.
    const unrefused = Math.min(removed, this.refused);
    this.refused -= unrefused;
    removed -= unrefused;
    const box = this.page.boxOf.get(this.input);
    const keys = [];
    for (let i = 0; i < removed; i++) keys.push(null);
    keys.push(...added);
    for (const key of keys) {
      if (this.page.busy || this.input === null) return;  // a dialog has the keys now
      if (!this.press(box, key)) this.refused++;
    }
  }

  // One key pressed into a box as the model holds it: a character typed over the selection,
  // or (null) a Backspace. False when the box refuses a character (it is full).
  press(box, key) {
    const page = this.page;
    const [text, start, length] = page.known[box];
    let next;
    let caret;
    if (key === null) {
      if (length === 0 && start === 0) return true;
      const from = length > 0 ? start : start - (isTrail(text, start - 1) ? 2 : 1);
      next = text.slice(0, from) + text.slice(start + length);
      caret = from;
    } else {
      const maxLength = page.fields[box].maxLength;
      if (maxLength > 0 && text.length - length + key.length > maxLength) return false;
      next = text.slice(0, start) + key + text.slice(start + length);
      caret = start + key.length;
    }
    page.run(() => page.model.edit(box, next, caret, 0));
    return true;
  }
}
