// The menu bar and the commands of its menus.

import { element, focused } from './dom.js';

/**
 * A menu of the menu bar: its button, its pop-up with its commands, and its entry.
 * @typedef {{button: HTMLButtonElement, popup: HTMLElement, command: HTMLButtonElement,
 *   commands: HTMLElement[], entry: MenuEntry}} MenuItem
 */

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
export class MenuBar {
  /**
   * @param {HTMLElement} bar
   * @param {Whole} page
   */
  constructor(bar, page) {
    this.page = page;
    /** @type {MenuItem[]} */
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
      /** @type {MenuItem} */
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
      if (!(/** @type {Element} */ (event.target)).closest('.menubar')) this.leave();
    }, true);
    document.addEventListener('keydown', (event) => this.windowKey(event), true);
    document.addEventListener('keyup', (event) => this.altUp(event), true);
  }

  holdsFocus() {
    return this.items.some(({ button, commands }) =>
      button === document.activeElement || commands.includes(focused()));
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
    const hadFocus = item.commands.includes(focused());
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
      else (/** @type {HTMLElement} */ (document.activeElement)).blur();
    }
  }

  clicked(item, event) {
    if (!this.page.state.takesInput() || !this.usable(item)) return;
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
    if (this.page.state.takesInput()) this.page.runCommand(item.entry);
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
    if (index < 0 || !this.page.state.takesInput()) return;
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
    if (!this.page.state.takesInput()) return false;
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
    if (!alone || !this.page.state.takesInput()) return;
    event.preventDefault();
    if (this.holdsFocus()) this.leave();
    else this.enter();
  }
}

// The menu commands, as methods of the page (page.js).
export class Commands {
  /** @this {Whole} */
  async modalCommand(show) {
    const was = this.state.begin();
    if (was === null) return;
    try {
      await show();
    } finally {
      this.state.end(was, true);
    }
  }

  // A command that could not start what it starts: its failure box, with the reason.
  /**
   * @this {Whole}
   * @param {MenuEntry} entry
   */
  async failedCommand(entry) {
    await this.modalCommand(() => this.messageBox(entry.failureTitle,
      this.Module.WebModel.fileNotFound()));
  }

  // Carries out the command of ENTRY, by its kind.
  /**
   * @this {Whole}
   * @param {MenuEntry} entry
   */
  async runCommand(entry) {
    switch (entry.kind) {
      case 'quit':
        this.close();
        break;
      case 'calculator':
        // A page can start no program: the calculator is a program file not found.
        await this.failedCommand(entry);
        break;
      case 'catalogue': {
        // The catalogue is a document of the site, when the site has it. Its tab is opened
        // within the click (a browser blocks a tab opened later as a pop-up), then shown the
        // document, or closed when there is none.
        const address = new URL('catalogo/inicio.pdf', location.href).href;
        const tab = window.open('', '_blank');
        if (tab) {
          tab.opener = null;
          try {
            tab.document.title = entry.commandCaption;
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
          await this.failedCommand(entry);
        }
        break;
      }
      case 'about':
        await this.modalCommand(() => this.aboutBox());
        break;
      default:
        break;
    }
  }

  // Salir: the window closes. A browser lets a page close only a tab that a script opened;
  // otherwise the window is taken off the page, nothing is kept, and a link opens it again.
  /** @this {Whole} */
  close() {
    this.state.close();
    this.root.hidden = true;
    document.getElementById('closed').hidden = false;
    try {
      window.close();
    } catch (error) {
      // The browser keeps the tab: the page says the program has closed.
    }
  }
}
