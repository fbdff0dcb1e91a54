// Dialogs: modal windows over the page, the model's limit dialogs, message boxes and the
// About box.

import { element, linesOf, place, px, rgb } from './dom.js';

/**
 * A dialog as modal() makes it: the <dialog>, its client area, and its closing.
 * @typedef {{dialog: HTMLDialogElement, client: HTMLElement, done: Promise<void>}} Dialog
 */

// Methods of the page (page.js).
export class Dialogs {
  // A modal dialog: a window frame with its caption and close box, and a client area laid
  // out in twips (WIDTH and HEIGHT, when given). DONE resolves when it has closed.
  /**
   * @this {Whole}
   * @param {{name: string, caption: string, width?: number, height?: number,
   *   escapeCloses: boolean}} settings
   * @returns {Dialog}
   */
  modal({ name, caption, width, height, escapeCloses }) {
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
    const done = new Promise((resolve) => {
      dialog.addEventListener('close', () => {
        dialog.remove();
        this.openDialog.closed(dialog);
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

  // Opens a dialog (already built) modally, its BUTTON with the focus, until it has closed.
  /**
   * @this {Whole}
   * @param {Dialog} parts
   * @param {HTMLElement} button
   */
  async present({ dialog, client, done }, button) {
    this.openDialog.opened(dialog);
    const described = [...client.querySelectorAll('.label, .prompt')].map((node) => node.id);
    if (described.length) dialog.setAttribute('aria-describedby', described.join(' '));
    dialog.showModal();
    this.scale(dialog);
    button.focus();
    await done;
  }

  // A limit dialog of a page, from the model's reset procedure.
  /** @this {Whole} */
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
  /** @this {Whole} */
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

  /** @this {Whole} */
  async aboutBox() {
    const about = this.furniture.about;
    const parts = this.modal({
      name: about.name, caption: about.caption, width: about.place[2],
      height: about.place[3], escapeCloses: true,
    });
    const client = parts.client;
    client.style.background = rgb(about.face);
    const logo = element('img', {
      id: about.logo.name, src: 'logo.png', alt: this.furniture.logoName, class: 'logo',
    }, client);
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

}
