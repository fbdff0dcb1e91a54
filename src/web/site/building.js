// Building the window from its layouts and furniture (written into the page by the build): the tab control and its pages,
// their panels, lines, labels and fields, the hint strip and the menu bar; and its scale.

import {
  element, linesOf, ONE_COLUMN, place, px, rgb, TAB_ROW_HEIGHT, WINDOW_SCALE,
} from './dom.js';
import { MenuBar } from './menus.js';

// Methods of the page (page.js).
export class Building {
  /** @this {Whole} */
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
    // The pages stand under the strip's rows (mudatron.css reads its height).
    const stripHeight = Math.ceil(this.layouts.length / perRow) * TAB_ROW_HEIGHT;
    strip.style.height = stripHeight + 'px';
    control.style.setProperty('--strip-height', stripHeight + 'px');
    const tabWidth = px(tabControl.place[2]) / perRow;
    this.layouts.forEach((layout, index) => {
      const tab = element('button', {
        role: 'tab', id: 'tab' + index, class: 'tab', type: 'button', tabindex: '-1',
        'aria-selected': 'false', 'aria-controls': 'page' + index,
      }, strip);
      this.describe(tab, tabControl.descriptions[index]);
      element('span', { class: 'narrow-inline', text: layout.caption }, tab);
      // The tab in front stands out by its lift, but never out of the window on the left.
      if (index % perRow === 0) tab.classList.add('row-start');
      tab.style.left = (index % perRow) * tabWidth + 'px';
      tab.style.top = Math.floor(index / perRow) * TAB_ROW_HEIGHT + 'px';
      tab.style.width = tabWidth + 'px';
      tab.style.height = TAB_ROW_HEIGHT + 'px';
      tab.addEventListener('mousedown', (event) => {
        if (this.state.busy()) return;
        event.preventDefault();  // the focus moves once, to the tab control, below
        this.focusTabControl();
      });
      tab.addEventListener('click', () => {
        if (!this.state.busy()) this.showPage(index);
      });
      const panel = this.buildPage(layout, index, control);
      this.tabControl.add(tab, panel,
        layout.fields.map((field) => this.boxes.field(field.box)));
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
      const target = /** @type {Element} */ (event.target);
      if (target instanceof HTMLInputElement || target.closest('[role="tab"]') ||
          target.closest('.menubar')) return;
      event.preventDefault();
    });
  }

  /** @this {Whole} */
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
      id: layout.logo.name, class: 'logo', src: 'logo.png', alt: this.furniture.logoName,
      width: '34', height: '30',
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
      }, wrapper);
      this.describe(input, field.description);
      // MaxLength 0: no limit, and so no attribute (maxlength="0" would take nothing).
      if (field.maxLength > 0) input.maxLength = field.maxLength;
      // A result: the browser takes no typing into it, as the model takes none.
      if (field.readOnly) input.readOnly = true;
      this.boxes.add(field.box, input);
      this.model.bind(field.box);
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
    return page;
  }

  // Gives NODE the accessible description TEXT, as the window's control has it: a hidden text
  // of the window, one for each different description, that the node is described by.
  /** @this {Whole} */
  describe(node, text) {
    if (!text) return;
    if (!this.descriptions) {
      this.descriptions = new Map();
      this.descriptionHolder = element('div', { class: 'descriptions' }, this.root);
      this.descriptionHolder.hidden = true;
    }
    let id = this.descriptions.get(text);
    if (!id) {
      id = 'description' + this.descriptions.size;
      element('span', { id, text }, this.descriptionHolder);
      this.descriptions.set(text, id);
    }
    node.setAttribute('aria-describedby', id);
  }

  /** @this {Whole} */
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

  /** @this {Whole} */
  buildMenus(bar) {
    this.menuBar = new MenuBar(bar, this);
  }

  // --- the window's scale ----------------------------------------------------------------

  // The window, or a dialog, at WINDOW_SCALE wherever the window fits the width, else in the
  // one-column layout (a dialog's texts then stand one under the other): never scaled to the
  // browser's width, which would undo the user's zoom.
  /** @this {Whole} */
  scale(node) {
    node.style.zoom = window.matchMedia(ONE_COLUMN).matches ? '' : String(WINDOW_SCALE);
  }
}
