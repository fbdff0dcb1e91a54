// The page: a view of the main window's model, which runs as WebAssembly (the module that
// start.js loads, with its loader, before this file; start.js then calls mudatronStart).
//
// As the window's widgets do, the page only forwards what the user does (an edit of a field, a
// caret or selection move, a focus move) to the model, and afterwards shows every box whose
// state changed and follows the model's focus. It holds no reading, conversion, limit or
// repair. A limit dialog is asked for from inside the model's handlers
// (WebPlatform::showDialog) with the boxes as they stand then; once the model's call has
// returned, the page shows those texts, opens the dialog modally, and shows what the handlers
// did afterwards only when it has been closed: what a handler suspended by the dialog would
// show (web_platform.h says why it is done so).
'use strict';

(() => {
  const TWIPS_PER_PIXEL = 15;
  const TAB_ROW_HEIGHT = 20;  // pixels: the window's font height and its margins

  // The window's scale on the page: its 8-pixel dialog font (10.667 CSS px) becomes the
  // browser's 16 px text, and its 19-pixel fields 28.5 px targets. The same at every width,
  // so that the browser's zoom enlarges it; where the window no longer fits the width (at
  // 810 px, with room for a scroll bar) the page stands in one column instead (mudatron.css
  // has the same width).
  const WINDOW_SCALE = 1.5;
  const ONE_COLUMN = '(max-width: 829px)';

  // Countries whose currency the page knows, for the currency symbol of the regional format.
  const CURRENCIES = {
    ES: 'EUR', AD: 'EUR', PT: 'EUR', FR: 'EUR', DE: 'EUR', IT: 'EUR', NL: 'EUR', BE: 'EUR',
    AT: 'EUR', IE: 'EUR', FI: 'EUR', GR: 'EUR', LU: 'EUR', SK: 'EUR', SI: 'EUR', EE: 'EUR',
    LV: 'EUR', LT: 'EUR', MT: 'EUR', CY: 'EUR', HR: 'EUR', US: 'USD', PR: 'USD', EC: 'USD',
    SV: 'USD', GB: 'GBP', MX: 'MXN', AR: 'ARS', CO: 'COP', CL: 'CLP', PE: 'PEN', VE: 'VES',
    UY: 'UYU', PY: 'PYG', BO: 'BOB', CR: 'CRC', PA: 'PAB', GT: 'GTQ', HN: 'HNL', NI: 'NIO',
    DO: 'DOP', CU: 'CUP', BR: 'BRL', CH: 'CHF', SE: 'SEK', NO: 'NOK', DK: 'DKK', PL: 'PLN',
    CZ: 'CZK', HU: 'HUF', RO: 'RON', CA: 'CAD', AU: 'AUD', JP: 'JPY', CN: 'CNY', IN: 'INR',
    MA: 'MAD', RU: 'RUB', TR: 'TRY',
  };

  const px = (twips) => Math.floor((twips + 7) / TWIPS_PER_PIXEL);

  const PLAIN_FORMAT = { decimal: '.', grouping: ',' };

  // A format whose separators cannot be told apart (one of them empty, or both the same) reads
  // no number: the plain "." and "," stand in for them, and the console says why.
  function checkSeparators(format) {
    let why = null;
    if (!format.decimal || !format.grouping) why = 'an empty separator';
    else if (format.decimal === format.grouping) why = 'the same decimal and grouping separator';
    if (!why) return format;
    console.warn(`Mudatron: the regional format has ${why} ` +
      `(decimal ${JSON.stringify(format.decimal)}, grouping ${JSON.stringify(format.grouping)}): ` +
      `"${PLAIN_FORMAT.decimal}" and "${PLAIN_FORMAT.grouping}" are used instead`);
    return { ...format, ...PLAIN_FORMAT };
  }

  // The regional number format: from the page's address when it names one (decimal,
  // grouping, currency), else from the browser's language.
  function regionalFormat() {
    const params = new URLSearchParams(location.search);
    const format = { decimal: '.', grouping: ',', currency: '€' };
    const language = params.get('lang') || navigator.language || 'es-ES';
    try {
      for (const part of new Intl.NumberFormat(language).formatToParts(1234567.5)) {
        if (part.type === 'decimal') format.decimal = part.value;
        if (part.type === 'group') format.grouping = part.value;
      }
      const region = new Intl.Locale(language).maximize().region;
      const code = CURRENCIES[region];
      if (code) {
        const parts = new Intl.NumberFormat(language, { style: 'currency', currency: code })
          .formatToParts(1);
        const symbol = parts.find((part) => part.type === 'currency');
        if (symbol) format.currency = symbol.value;
      }
    } catch (error) {
      console.warn('regional format', error);
    }
    for (const key of ['decimal', 'grouping', 'currency']) {
      if (params.has(key)) format[key] = params.get(key);
    }
    return checkSeparators(format);
  }

  function element(tag, attributes = {}, parent = null) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
      if (key === 'text') node.textContent = value;
      else if (key === 'class') node.className = value;
      else node.setAttribute(key, value);
    }
    if (parent) parent.appendChild(node);
    return node;
  }

  function place(node, [x, y, width, height]) {
    node.style.left = px(x) + 'px';
    node.style.top = px(y) + 'px';
    node.style.width = px(width) + 'px';
    node.style.height = px(height) + 'px';
  }

  const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

  // Lines drawn over a page (each with its name as its id) or a dialog (IDS false: a page
  // below may have lines of the same names), on the pixel grid; SHIFT moves them across.
  function linesOf(lines, { ids = true, shift = 0.5 } = {}) {
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('class', 'lines');
    svg.setAttribute('aria-hidden', 'true');
    for (const line of lines) {
      const [x1, y1, x2, y2] = line.points.map(px);
      const node = document.createElementNS('http://www.w3.org/2000/svg', 'line');
      if (ids) node.setAttribute('id', line.name);
      node.setAttribute('x1', x1 + shift);
      node.setAttribute('y1', y1 + 0.5);
      node.setAttribute('x2', x2 + shift);
      node.setAttribute('y2', y2 + 0.5);
      node.setAttribute('stroke', rgb(line.colour));
      node.setAttribute('stroke-width', line.width);
      svg.appendChild(node);
    }
    return svg;
  }

  // The menu bar, for the mouse, the keyboard and assistive technology alike (the menu bar
  // pattern of WAI-ARIA): each menu is a menuitem of the menubar that opens a menu of commands.
  // A menu opens on a click however it comes (a mouse or a touch, or the default action that a
  // screen reader or voice control sends, which has no press before it), and from the keyboard
  // on Enter, Space, Down or Up on its item. The menu bar is out of the window's Tab order, as
  // in the window: F10, or Alt pressed and released alone, takes the focus to it and gives it
  // back. There the arrows go from menu to menu and from command to command, Home and End to
  // the first and the last, a letter to the menu whose caption starts with it; Escape closes
  // the open menu, and then leaves the menu bar. Leaving gives the focus back to the control
  // that had it, quietly: for the window's fields it never left.
  class MenuBar {
    constructor(bar, page) {
      this.page = page;
      this.items = [];
      this.openIndex = -1;
      this.returnTo = null;    // the control that had the focus before the menu bar took it
      this.altAlone = false;   // Alt is down and no other key or button came with it
      for (const entry of page.furniture.menus) {
        const holder = element('div', { class: 'menu-holder', role: 'none' }, bar);
        const button = element('button', {
          id: entry.menu, class: 'menu', type: 'button', role: 'menuitem', tabindex: '-1',
          'aria-haspopup': 'menu', 'aria-expanded': 'false', 'aria-controls': entry.menu + '-menu',
          text: entry.caption,
        }, holder);
        const popup = element('div', {
          id: entry.menu + '-menu', class: 'popup', role: 'menu', 'aria-labelledby': entry.menu,
        }, holder);
        popup.hidden = true;
        const command = element('button', {
          id: entry.command, class: 'command', type: 'button', role: 'menuitem', tabindex: '-1',
          text: entry.commandCaption,
        }, popup);
        const item = { button, popup, command, commands: [command], entry };
        // A press takes no focus from the window; the click that follows opens the menu.
        button.addEventListener('mousedown', (event) => event.preventDefault());
        button.addEventListener('click', (event) => this.clicked(item, event));
        command.addEventListener('mousedown', (event) => event.preventDefault());
        command.addEventListener('click', () => this.choose(item));
        this.items.push(item);
      }
      bar.addEventListener('keydown', (event) => this.barKey(event));
      document.addEventListener('mousedown', (event) => {
        this.altAlone = false;
        if (!event.target.closest('.menubar')) this.leave();
      }, true);
      document.addEventListener('keydown', (event) => this.windowKey(event), true);
      document.addEventListener('keyup', (event) => this.altUp(event), true);
    }

    holdsFocus() {
      return this.items.some(({ button, commands }) =>
        button === document.activeElement || commands.includes(document.activeElement));
    }

    usable(item) {
      return !item.button.disabled;
    }

    // Moves the focus into the menu bar, noting where it came from.
    focus(target) {
      if (!this.holdsFocus()) this.returnTo = document.activeElement;
      this.page.moveFocus(target);
    }

    open(index, focus) {
      this.close();
      const item = this.items[index];
      item.popup.hidden = false;
      item.button.setAttribute('aria-expanded', 'true');
      item.button.classList.add('open');
      this.openIndex = index;
      // Within the page's width (a narrow screen, or the browser's zoom).
      item.popup.style.left = '';
      const over = item.popup.getBoundingClientRect().right - document.documentElement.clientWidth;
      if (over > 0) item.popup.style.left = -over / (item.popup.currentCSSZoom || 1) + 'px';
      if (focus === 'first') this.focus(item.commands[0]);
      else if (focus === 'last') this.focus(item.commands[item.commands.length - 1]);
      else if (focus === 'button') this.focus(item.button);
    }

    close() {
      if (this.openIndex < 0) return;
      const item = this.items[this.openIndex];
      this.openIndex = -1;
      const hadFocus = item.commands.includes(document.activeElement);
      item.popup.hidden = true;
      item.button.setAttribute('aria-expanded', 'false');
      item.button.classList.remove('open');
      if (hadFocus) this.page.moveFocus(item.button);
    }

    // Closes the menus and gives the focus back to the control that had it.
    leave() {
      this.close();
      const back = this.returnTo;
      this.returnTo = null;
      if (back && this.holdsFocus()) {
        if (back.isConnected && back !== document.body) this.page.moveFocus(back);
        else document.activeElement.blur();
      }
    }

    clicked(item, event) {
      if (this.page.busy || this.page.closed || !this.usable(item)) return;
      const index = this.items.indexOf(item);
      if (this.openIndex === index) {
        this.close();
        return;
      }
      // A click with no pointer behind it (a screen reader's or voice control's action, or a
      // key) takes the focus into the menu; a pointer's leaves it where it is, as in the window.
      const fromPointer = event.detail > 0;
      this.open(index, !fromPointer || this.holdsFocus() ? 'first' : null);
    }

    choose(item) {
      this.leave();
      if (!this.page.busy && !this.page.closed) this.page.runCommand(item.entry.command);
    }

    // The next usable menu from `index`, `step` at a time, around the bar.
    neighbour(index, step) {
      const count = this.items.length;
      for (let i = 1; i <= count; i++) {
        const next = (index + step * i + count * count) % count;
        if (this.usable(this.items[next])) return next;
      }
      return index;
    }

    // Keys on the menu bar's own items and commands.
    barKey(event) {
      const key = event.key;
      const index = this.items.findIndex(({ button, commands }) =>
        button === event.target || commands.includes(event.target));
      if (index < 0 || this.page.busy || this.page.closed) return;
      const item = this.items[index];
      const onCommand = item.commands.includes(event.target);
      let handled = true;
      if (key === 'Tab') {
        this.leave();
      } else if (key === 'Escape') {
        if (this.openIndex >= 0) this.close();
        else this.leave();
      } else if (key === 'ArrowRight' || key === 'ArrowLeft') {
        const next = this.neighbour(index, key === 'ArrowRight' ? 1 : -1);
        if (onCommand) this.open(next, 'first');
        else if (this.openIndex >= 0) this.open(next, 'button');
        else this.focus(this.items[next].button);
      } else if (onCommand) {
        const commands = item.commands;
        const at = commands.indexOf(event.target);
        if (key === 'ArrowDown') this.focus(commands[(at + 1) % commands.length]);
        else if (key === 'ArrowUp') this.focus(commands[(at - 1 + commands.length) % commands.length]);
        else if (key === 'Home') this.focus(commands[0]);
        else if (key === 'End') this.focus(commands[commands.length - 1]);
        else if (key === 'Enter' || key === ' ') event.target.click();
        else handled = false;
      } else if (key === 'ArrowDown' || key === 'Enter' || key === ' ') {
        this.open(index, 'first');
      } else if (key === 'ArrowUp') {
        this.open(index, 'last');
      } else if (key === 'Home' || key === 'End') {
        const first = this.neighbour(key === 'Home' ? this.items.length - 1 : 0,
          key === 'Home' ? 1 : -1);
        this.focus(this.items[first].button);
      } else if (key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
        // The next menu whose caption starts with the letter.
        const letter = key.toLocaleLowerCase('es');
        const count = this.items.length;
        let found = -1;
        for (let i = 1; i <= count && found < 0; i++) {
          const candidate = this.items[(index + i) % count];
          if (this.usable(candidate) &&
              candidate.entry.caption.toLocaleLowerCase('es').startsWith(letter)) {
            found = (index + i) % count;
          }
        }
        if (found >= 0) this.focus(this.items[found].button);
      } else {
        handled = false;
      }
      if (handled) {
        event.preventDefault();
        event.stopPropagation();
      }
    }

    // Keys of the page that reach the menu bar, before the window sees them: F10, Alt, and
    // those for a menu that a pointer opened while the focus stayed in the window.
    windowKey(event) {
      const key = event.key;
      if (key !== 'Alt') this.altAlone = false;
      else if (!event.repeat) this.altAlone = !event.ctrlKey && !event.shiftKey && !event.metaKey;
      if (this.page.busy || this.page.closed) return false;
      let handled = false;
      if (key === 'F10' && !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
        if (this.holdsFocus()) this.leave();
        else this.enter();
        handled = true;
      } else if (this.openIndex >= 0 && !this.holdsFocus()) {
        handled = true;
        if (key === 'Escape') this.close();
        else if (key === 'ArrowDown' || key === 'Enter') this.open(this.openIndex, 'first');
        else if (key === 'ArrowUp') this.open(this.openIndex, 'last');
        else if (key === 'ArrowRight' || key === 'ArrowLeft') {
          this.open(this.neighbour(this.openIndex, key === 'ArrowRight' ? 1 : -1), null);
        } else handled = false;
      }
      if (handled) {
        event.preventDefault();
        event.stopPropagation();
      }
      return handled;
    }

    enter() {
      const first = this.neighbour(this.items.length - 1, 1);
      this.focus(this.items[first].button);
    }

    // Alt pressed and released with nothing else: in and out of the menu bar, where the browser
    // leaves that key to the page.
    altUp(event) {
      if (event.key !== 'Alt') return;
      const alone = this.altAlone;
      this.altAlone = false;
      if (!alone || this.page.busy || this.page.closed) return;
      event.preventDefault();
      if (this.holdsFocus()) this.leave();
      else this.enter();
    }
  }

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

  class Composer {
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

  class Page {
    // FAIL shows the failure screen (start.js).
    constructor(Module, fail) {
      this.Module = Module;
      const regional = regionalFormat();
      this.regional = regional;
      this.model = new Module.WebModel(regional.decimal, regional.grouping, regional.currency);
      this.furniture = JSON.parse(Module.WebModel.furniture());
      this.layouts = JSON.parse(this.model.layouts());
      this.fields = [];          // by box number: the field's <input>
      this.boxOf = new Map();    // <input> -> box number
      this.pages = [];           // tab panels
      this.tabs = [];            // tab buttons
      this.current = -1;
      this.busy = 0;             // model calls in flight (a dialog may be open)
      this.following = false;    // a focus move made to follow the model
      this.shownFocus = -1;
      this.known = [];           // by box number: [text, selStart, selLength] as the model has them
      this.composer = new Composer(this);
      this.dialogs = [];         // names of the last dialogs opened, for the tests
      this.lastDialogTexts = null;
      this.openDialog = null;
      this.closed = false;
      this.stopped = false;      // the model has stopped on a fault: the page takes nothing
      this.fail = fail;
      this.audio = null;

      this.requests = null;      // what the model asked for during the current call
      Module.mudatronBeep = () => this.requestBeep();
      Module.mudatronShowDialog = (name) => this.requestDialog(name);

      this.root = document.getElementById('Form1');
      this.build();
      this.scale(this.root);
      window.addEventListener('resize', () => {
        this.scale(this.root);
        if (this.openDialog) this.scale(this.openDialog);
      });
      this.showPage(this.model.firstPage());
      this.refresh();
      // At start the tab control holds the focus and no field is marked.
      this.shownFocus = this.model.focusRevision();
      this.followFocus(true);
      this.root.removeAttribute('aria-busy');
    }

    // --- building the window -------------------------------------------------------------

    build() {
      const win = this.root;
      const { window: form, tabControl, hint: hintLabel, hintFill } = this.furniture;
      const [, , clientWidth, clientHeight] = form.place;
      win.style.setProperty('--client-width', px(clientWidth) + 'px');
      win.style.setProperty('--client-height', px(clientHeight) + 'px');
      document.getElementById(form.name + '-caption').textContent = form.caption;
      this.buildMenus(win.querySelector('.menubar'));

      const control = document.getElementById(tabControl.name);
      place(control, tabControl.place);
      const strip = element('div', {
        role: 'tablist', class: 'strip', 'aria-label': tabControl.accessibleName,
      }, control);
      const perRow = tabControl.tabsPerRow;
      strip.style.height = (Math.ceil(this.layouts.length / perRow) * TAB_ROW_HEIGHT) + 'px';
      const tabWidth = px(tabControl.place[2]) / perRow;
      this.layouts.forEach((layout, index) => {
        const tab = element('button', {
          role: 'tab', id: 'tab' + index, class: 'tab', type: 'button', tabindex: '-1',
          'aria-selected': 'false', 'aria-controls': 'page' + index,
        }, strip);
        element('span', { class: 'narrow-inline', text: layout.caption }, tab);
        tab.style.left = (index % perRow) * tabWidth + 'px';
        tab.style.top = Math.floor(index / perRow) * TAB_ROW_HEIGHT + 'px';
        tab.style.width = tabWidth + 'px';
        tab.style.height = TAB_ROW_HEIGHT + 'px';
        tab.addEventListener('mousedown', (event) => {
          if (this.busy) return;
          event.preventDefault();  // the focus moves once, to the tab control, below
          this.focusTabControl();
        });
        tab.addEventListener('click', () => {
          if (!this.busy) this.showPage(index);
        });
        this.tabs.push(tab);
        this.pages.push(this.buildPage(layout, index, control));
      });

      const hint = document.getElementById(hintLabel.name);
      hint.textContent = hintLabel.caption;
      place(hint, hintLabel.place);
      hint.style.textAlign = hintLabel.align;
      hint.style.background = rgb(hintFill);
      hint.style.color = rgb(hintLabel.text);

      win.addEventListener('keydown', (event) => this.keyDown(event), true);
      win.addEventListener('focusin', (event) => this.focusIn(event));
      // A click on a label or a panel leaves the focus where it is, as in the window.
      win.addEventListener('mousedown', (event) => {
        const target = event.target;
        if (target instanceof HTMLInputElement || target.closest('[role="tab"]') ||
            target.closest('.menubar')) return;
        event.preventDefault();
      });
    }

    buildPage(layout, index, control) {
      const page = element('div', {
        id: 'page' + index, class: 'page', role: 'tabpanel', 'aria-labelledby': 'tab' + index,
      }, control);
      page.hidden = true;

      // Panels, the larger ones first so that the smaller lie above them.
      const shapes = [...layout.shapes].sort(
        (a, b) => b.place[2] * b.place[3] - a.place[2] * a.place[3]);
      for (const shape of shapes) {
        const panel = element('div', { id: shape.name, class: 'panel', 'aria-hidden': 'true' },
          page);
        place(panel, shape.place);
        panel.style.background = rgb(shape.fill);
        panel.style.borderRadius =
          Math.floor(Math.min(px(shape.place[2]), px(shape.place[3])) / 10) + 'px';
      }
      if (layout.lines.length > 0) page.appendChild(linesOf(layout.lines));
      for (const label of layout.labels) this.makeLabel(label, page);
      const logo = element('img', {
        id: layout.logo.name, class: 'logo', src: 'logo.png', alt: '', width: '34', height: '30',
      }, page);
      logo.style.left = px(layout.logo.place[0]) + 'px';
      logo.style.top = px(layout.logo.place[1]) + 'px';

      for (const field of layout.fields) {
        // The field's caption labels it; on a phone's width it is shown above the field.
        const wrapper = element('label', { class: 'field' }, page);
        place(wrapper, field.place);
        element('span', { class: 'field-caption', text: field.label }, wrapper);
        // A phone's keyboard: the full text keyboard (inputmode "text"), with no capitals,
        // corrections or suggestions. The fields read "." as the decimal point and take "-" and
        // an exponent "e"; the decimal keypad (inputmode "decimal") shows the locale's own
        // separator, often ",", and lacks "-" and "e" on many phones, and type "number" would
        // hand the page a value other than what was typed.
        const input = element('input', {
          id: field.name, type: 'text', inputmode: 'text', autocomplete: 'off',
          autocapitalize: 'off', autocorrect: 'off', spellcheck: 'false',
          'aria-describedby': 'Label40',
        }, wrapper);
        // MaxLength 0: no limit, and so no attribute (maxlength="0" would take nothing).
        if (field.maxLength > 0) input.maxLength = field.maxLength;
        this.fields[field.box] = input;
        this.boxOf.set(input, field.box);
        input.addEventListener('input', (event) => this.edited(input, event));
        input.addEventListener('beforeinput', () => this.syncSelection(input));
        this.composer.watch(input);
        // A click into a field that has not the focus: its GotFocus runs first, then the mouse
        // puts the caret where it was pressed, as in the window.
        input.addEventListener('mousedown', () => {
          if (document.activeElement !== input) this.pointerFocus = input;
        });
        for (const kind of ['selectionchange', 'select', 'keyup', 'mouseup']) {
          input.addEventListener(kind, () => this.selected(input));
        }
      }
      page.fieldsInOrder = layout.fields.map((field) => this.fields[field.box]);
      return page;
    }

    makeLabel(label, parent) {
      const node = element('div', { id: label.name, class: 'label ' + label.style }, parent);
      if (label.style === 'banner') {
        node.textContent = label.caption;
      } else {
        // The window's dialog font is drawn 93 % wide (mudatron.css): the caption is laid out
        // in a box as much wider and then narrowed to the label's.
        element('span', { class: 'narrow', text: label.caption }, node);
      }
      place(node, label.place);
      node.style.textAlign = label.align;
      if (!label.wrap) node.classList.add('nowrap');
      // Over a panel, the banner or a dialog's own face: the colour the model picks.
      if (label.text) node.style.color = rgb(label.text);
      if (label.style === 'banner') node.style.background = rgb(this.furniture.bannerFill);
      return node;
    }

    buildMenus(bar) {
      this.menuBar = new MenuBar(bar, this);
      this.menus = this.menuBar.items;
    }

    // --- the window's scale ----------------------------------------------------------------

    // The window, or a dialog, at WINDOW_SCALE wherever the window fits the width, else in the
    // one-column layout (a dialog's texts then stand one under the other): never scaled to the
    // browser's width, which would undo the user's zoom.
    scale(node) {
      node.style.zoom = window.matchMedia(ONE_COLUMN).matches ? '' : String(WINDOW_SCALE);
    }

    // --- pages and focus -------------------------------------------------------------------

    showPage(index) {
      if (index === this.current || index < 0 || index >= this.pages.length) return;
      const hadFocus = this.tabs.includes(document.activeElement);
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
    focusTabControl() {
      const tab = this.tabs[this.current];
      if (document.activeElement !== tab) tab.focus({ preventScroll: true });
    }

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
    tabCycle() {
      return [this.tabs[this.current], ...this.pages[this.current].fieldsInOrder];
    }

    focusIn(event) {
      if (this.following || this.busy || this.stopped) return;
      const target = event.target;
      if (this.boxOf.has(target)) {
        this.run(() => this.model.focus(this.boxOf.get(target)));
      } else if (this.tabs.includes(target)) {
        this.run(() => this.model.focus(-1));
      }
    }

    followFocus(force = false) {
      const revision = this.model.focusRevision();
      if (!force && revision === this.shownFocus) return;
      this.shownFocus = revision;
      const box = this.model.focused();
      const target = box < 0 ? this.tabs[this.current] : this.fields[box];
      if (target && !target.closest('.page[hidden]')) this.moveFocus(target);
    }

    keyDown(event) {
      if (this.busy || this.closed || this.stopped) {
        event.preventDefault();
        return;
      }
      const onTab = this.tabs.includes(document.activeElement);
      const key = event.key;
      if (event.target.closest && event.target.closest('.menubar')) return;
      if (key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        const cycle = this.tabCycle();
        const at = cycle.indexOf(document.activeElement);
        const step = event.shiftKey ? -1 : 1;
        const next = cycle[at < 0 ? 0 : (at + step + cycle.length) % cycle.length];
        next.focus();
        return;
      }
      if (key === 'Tab' && event.ctrlKey) {
        event.preventDefault();
        if (onTab) this.showPage((this.current + (event.shiftKey ? -1 : 1) + 7) % 7);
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

    // --- the model -------------------------------------------------------------------------

    // Runs a model call and then shows what changed. When the model asked for dialogs, they are
    // presented in order, each over the texts as they stood when it was asked for; the page is
    // busy (it takes no input) until the last has closed, and the call's promise settles then.
    run(action) {
      if (this.stopped) return null;
      this.busy++;
      this.requests = [];
      try {
        action();
      } catch (error) {
        // Nothing leaves the model but a fault that has stopped it (an abort, a trap).
        this.stop(error);
      }
      const requests = this.requests;
      this.requests = null;
      if (this.stopped) {
        this.busy--;
        return null;
      }
      if (requests.length === 0) {
        this.busy--;
        this.refresh();
        return null;
      }
      return this.presentRequests(requests).catch((error) => console.error(error)).finally(() => {
        this.busy--;
        this.refresh();
      });
    }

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

    requestBeep() {
      if (this.requests) this.requests.push({ kind: 'beep' });
      else this.beep();
    }

    requestDialog(name) {
      // The boxes as they stand now are what the window behind the dialog shows.
      const rows = JSON.parse(this.model.changes());
      if (this.requests) this.requests.push({ kind: 'dialog', name, rows });
    }

    edited(input, event) {
      if (this.composer.takes(input, event) || this.busy) return;
      const start = input.selectionStart;
      const end = input.selectionEnd;
      const box = this.boxOf.get(input);
      const value = input.value;
      this.run(() => this.model.edit(box, value, start, end - start));
    }

    selected(input) {
      if (this.pointerFocus === input) this.pointerFocus = null;
      if (this.busy || document.activeElement !== input || this.composer.composing(input)) return;
      const start = input.selectionStart;
      const end = input.selectionEnd;
      const box = this.boxOf.get(input);
      this.known[box] = [this.known[box][0], start, end - start];
      this.run(() => this.model.select(box, start, end - start));
    }

    // Before an edit: a selection that no event has reported (Safari before 18 fires no
    // selectionchange on a field) reaches the model first.
    syncSelection(input) {
      const [, start, length] = this.known[this.boxOf.get(input)];
      if (input.selectionStart !== start || input.selectionEnd !== start + length) {
        this.selected(input);
      }
    }

    // Follows the model's focus, then shows every box the model changed. The caret and the
    // selection matter only in the field that has the focus (a field that gains it gets them
    // from its GotFocus, or from the mouse): the others get their texts alone, which spares the
    // browser a layout for each of them.
    refresh() {
      if (this.stopped) return;
      try {
        this.followFocus();
        this.show(JSON.parse(this.model.changes()));
      } catch (error) {
        this.stop(error);
      }
      this.refreshedAt = performance.now();
    }

    // The model has stopped on a fault: its memory can no longer be trusted, so the page calls
    // it no more, closes its dialogs and shows the failure screen in the window.
    stop(error) {
      if (this.stopped) return;
      this.stopped = true;
      console.error('Mudatron: the model stopped:', error);
      for (const dialog of document.querySelectorAll('dialog[open]')) dialog.close();
      this.fail('abort');
    }

    show(rows) {
      for (const [box, text, start, length] of rows) {
        this.known[box] = [text, start, length];
        const input = this.fields[box];
        // A composing field is written when its composition ends.
        if (input && !this.composer.composing(input)) this.showField(input);
      }
    }

    showField(input) {
      const [text, start, length] = this.known[this.boxOf.get(input)];
      if (input.value !== text) input.value = text;
      if (input === document.activeElement && input !== this.pointerFocus) {
        input.setSelectionRange(start, start + length);
      }
    }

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

    // --- dialogs ---------------------------------------------------------------------------

    // A modal dialog: a window frame with its caption and close box, and a client area laid
    // out in twips. Resolves when it has closed.
    modal({ name, caption, width, height, escapeCloses, fill }) {
      const dialog = element('dialog', {
        id: name, class: 'dialog', role: 'alertdialog', 'aria-modal': 'true',
      }, document.body);
      const frame = element('div', { class: 'titlebar' }, dialog);
      element('span', { class: 'title', id: name + '-caption', text: caption }, frame);
      dialog.setAttribute('aria-labelledby', name + '-caption');
      const closeBox = element('button', {
        class: 'closebox', type: 'button', 'aria-label': 'Cerrar', tabindex: '-1', text: '×',
      }, frame);
      const client = element('div', { class: 'dialog-client' }, dialog);
      if (width) client.style.width = px(width) + 'px';
      if (height) client.style.height = px(height) + 'px';
      if (fill) client.classList.add(fill);
      const done = new Promise((resolve) => {
        dialog.addEventListener('close', () => {
          dialog.remove();
          this.openDialog = null;
          resolve();
        });
      });
      closeBox.addEventListener('click', () => dialog.close());
      dialog.addEventListener('cancel', (event) => {
        if (!escapeCloses) event.preventDefault();
      });
      dialog.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && !escapeCloses) event.preventDefault();
        if (event.key === 'Tab') {
          // One button: the focus stays on it.
          event.preventDefault();
        }
      });
      return { dialog, client, done };
    }

    // Opens a dialog (already built) modally and notes what it shows.
    async present({ dialog, client, done }, button) {
      const texts = [dialog.querySelector('.title').textContent];
      for (const node of client.querySelectorAll('.label, .prompt')) texts.push(node.textContent);
      texts.push(button.textContent);
      this.lastDialogTexts = texts;
      this.dialogs.push(dialog.id);
      // The tests take the names after each step; a long session keeps the last few only.
      if (this.dialogs.length > 64) this.dialogs.splice(0, this.dialogs.length - 64);
      this.openDialog = dialog;
      const described = [...client.querySelectorAll('.label, .prompt')].map((node) => node.id);
      if (described.length) dialog.setAttribute('aria-describedby', described.join(' '));
      dialog.showModal();
      this.scale(dialog);
      button.focus();
      await done;
    }

    // A limit dialog of a page, from the model's reset procedure.
    async showLimitDialog(name) {
      let layout = null;
      for (const page of this.layouts) {
        for (const dialog of page.dialogs) if (dialog.name === name) layout = dialog;
      }
      if (!layout) return;
      const parts = this.modal({
        name, caption: layout.caption, width: layout.width, height: layout.height,
        escapeCloses: false,
      });
      for (const label of layout.labels) {
        const node = this.makeLabel(label, parts.client);
        node.id = name + '-' + label.name;
      }
      const button = element('button', {
        id: layout.button.name, class: 'push', type: 'button', text: layout.button.caption,
      }, parts.client);
      place(button, layout.button.place);
      button.addEventListener('click', () => parts.dialog.close());
      await this.present(parts, button);
    }

    // A message box with one button ("Aceptar"): `title` as its caption, `prompt` as its text.
    async messageBox(title, prompt) {
      const parts = this.modal({ name: 'msgbox', caption: title, escapeCloses: true });
      parts.client.classList.add('msgbox');
      element('p', { class: 'prompt', id: 'msgbox-prompt', text: prompt }, parts.client);
      const row = element('div', { class: 'buttons' }, parts.client);
      const button = element('button', {
        class: 'push', type: 'button', text: this.furniture.accept,
      }, row);
      button.addEventListener('click', () => parts.dialog.close());
      await this.present(parts, button);
    }

    async aboutBox() {
      const about = this.furniture.about;
      const parts = this.modal({
        name: about.name, caption: about.caption, width: about.place[2],
        height: about.place[3], escapeCloses: true,
      });
      const client = parts.client;
      client.style.background = rgb(about.face);
      const logo = element('img', { id: about.logo.name, src: 'logo.png', alt: '', class: 'logo' },
        client);
      logo.style.left = px(about.logo.place[0]) + 'px';
      logo.style.top = px(about.logo.place[1]) + 'px';
      // The title, the version line, the maker's details and the disclaimer, in that order:
      // the first three have their texts from the model.
      const texts = [about.product, this.Module.WebModel.versionLine(),
        this.Module.WebModel.makerDetails()];
      about.labels.forEach((label, index) => {
        const node = element('div', {
          id: label.name, class: 'label', text: index < texts.length ? texts[index] : label.caption,
        }, client);
        place(node, label.place);
        if (!label.wrap) node.classList.add('nowrap');
        node.style.textAlign = label.align;
        node.style.color = rgb(label.text);
      });
      client.appendChild(linesOf(about.lines, { ids: false, shift: 0 }));
      const button = element('button', { id: about.button.name, class: 'push', type: 'button',
        text: about.button.caption }, client);
      place(button, about.button.place);
      button.addEventListener('click', () => parts.dialog.close());
      parts.dialog.setAttribute('role', 'dialog');
      await this.present(parts, button);
    }

    // A dialog opened by a menu command: modal like the model's, so the page is busy.
    async modalCommand(show) {
      this.busy++;
      try {
        await show();
      } finally {
        this.busy--;
      }
    }

    // A command that could not start what it starts: its failure box, with the reason.
    async failedCommand(command) {
      const entry = this.furniture.menus.find((menu) => menu.command === command);
      await this.modalCommand(() => this.messageBox(entry.failureTitle,
        this.Module.WebModel.fileNotFound()));
    }

    async runCommand(command) {
      switch (command) {
        case 'Salir':
          this.close();
          break;
        case 'CalculadoraW':
          // A page can start no program: the calculator is a program file not found.
          await this.failedCommand(command);
          break;
        case 'Catalogo_de_Productos': {
          // The catalogue is a document of the site, when the site has it. Its tab is opened
          // within the click (a browser blocks a tab opened later as a pop-up), then shown the
          // document, or closed when there is none.
          const address = new URL('catalogo/inicio.pdf', location.href).href;
          const tab = window.open('', '_blank');
          if (tab) {
            tab.opener = null;
            try {
              tab.document.title =
                this.furniture.menus.find((menu) => menu.command === command).commandCaption;
            } catch (error) {
              // A tab the browser keeps apart: it shows the document or closes all the same.
            }
          }
          let found = false;
          try {
            const answer = await fetch(address, { method: 'HEAD', cache: 'no-store' });
            const type = answer.headers.get('content-type') || '';
            found = answer.ok && !type.startsWith('text/html');
          } catch (error) {
            found = false;
          }
          if (found && tab) {
            tab.location.replace(address);
          } else {
            if (tab) tab.close();
            await this.failedCommand(command);
          }
          break;
        }
        case 'Acerca_de':
          await this.modalCommand(() => this.aboutBox());
          break;
        default:
          break;
      }
    }

    // Salir: the window closes. A browser lets a page close only a tab that a script opened;
    // otherwise the window is taken off the page, nothing is kept, and a link opens it again.
    close() {
      this.closed = true;
      this.root.hidden = true;
      document.getElementById('closed').hidden = false;
      try {
        window.close();
      } catch (error) {
        // The browser keeps the tab: the page says the program has closed.
      }
    }
  }

  // --- what the tests read ------------------------------------------------------------------

  function testHook(page) {
    const byName = (name) => {
      if (name === 'Form1') return document.getElementById('Form1-caption');
      return document.getElementById(name);
    };
    const nameOf = (node) => {
      if (!node || node === document.body) return 'nothing';
      if (page.tabs.includes(node)) return 'SSTab1';
      return node.id || node.tagName.toLowerCase();
    };
    return {
      ready: true,
      readyAt: page.readyAt,
      refreshedAt: () => page.refreshedAt,
      busy: () => page.busy > 0,
      closed: () => page.closed,
      exists: (name) => byName(name) !== null || name === 'SSTab1',
      text: (name) => {
        const node = byName(name);
        if (!node) return null;
        if (node instanceof HTMLInputElement) return node.value;
        return node.textContent;
      },
      isField: (name) => byName(name) instanceof HTMLInputElement,
      shown: (name) => {
        const node = name === 'SSTab1' ? page.tabs[page.current] : byName(name);
        return Boolean(node) && !page.closed && node.getClientRects().length > 0;
      },
      focus: () => nameOf(document.activeElement),
      selection: () => {
        const node = document.activeElement;
        if (!(node instanceof HTMLInputElement)) return null;
        return [node.selectionStart, node.selectionEnd - node.selectionStart, node.value.length];
      },
      marked: () => page.fields.filter((input, box) => page.model.marked(box)).map((i) => i.id),
      fieldNames: () => page.fields.map((input) => input.id),
      base: (name) => {
        const value = page.model.base(name);
        return value === undefined ? 'unknown' : value;
      },
      page: () => page.layouts[page.current].caption,
      pageIndex: (caption) => page.layouts.findIndex((layout) => layout.caption === caption),
      dialogs: () => page.dialogs.splice(0),
      dialogTexts: () => page.lastDialogTexts,
      openDialog: () => (page.openDialog && page.openDialog.open ? page.openDialog.id : null),
      beeps: () => page.model.beeps(),
      numLocks: () => page.model.numLocks(),
      menu: (caption) => {
        for (const { button, command, entry } of page.menus) {
          if (entry.menu === caption || entry.caption === caption) return { menu: button.id };
          if (entry.command === caption || entry.commandCaption === caption) {
            return { menu: button.id, command: command.id };
          }
        }
        return null;
      },
      enabled: (caption) => {
        for (const { button, command, entry } of page.menus) {
          if (entry.menu === caption || entry.caption === caption) return !button.disabled;
          if (entry.command === caption || entry.commandCaption === caption) {
            return !command.disabled && !button.disabled;
          }
        }
        return null;
      },
      tabCycle: () => page.tabCycle().map(nameOf),
      currentTab: () => page.tabs[page.current].id,
      stopped: () => page.stopped,
      // A test build's module fails on demand at the model's next beep or dialog
      // ('abort', 'trap' or 'throw'); the site's own module has no such thing.
      injectFault: (kind) => page.Module.WebModel.injectFault(kind),
    };
  }

  // Loads the model and builds the page; FAIL shows the failure screen (start.js). A module
  // that cannot be fetched or compiled fails the load; a model that stops on a fault, while
  // the page starts or later, stops the page.
  function start(fail) {
    let page = null;
    let loaded = false;
    window.createMudatron({
      onAbort: (what) => {
        if (page) {
          page.stop(what);
          // Aborted from inside the model's call: the error that abort throws next would be
          // caught by the model's own catch-all handlers, and the model would go on in an
          // unknown state; a trap, which nothing in the module catches, ends the call.
          page.Module.WebModel.halt();
        } else {
          fail(loaded ? 'abort' : 'load', 'el módulo del programa');
        }
      },
    }).then((Module) => {
      loaded = true;
      try {
        page = new Page(Module, fail);
      } catch (error) {
        console.error('Mudatron: the page did not start:', error);
        fail('abort');
        return;
      }
      if (page.stopped) return;
      page.readyAt = performance.now();
      window.mudatronTest = testHook(page);
      window.dispatchEvent(new Event('mudatron-ready'));
    }).catch((error) => {
      console.error('Mudatron: the module did not load:', error);
      fail('load', 'el módulo del programa');
    });
  }

  window.mudatronStart = start;
})();
