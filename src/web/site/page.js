// The page: a view of the main window's model, which runs as WebAssembly (the module that
// start.js loads, with its loader, before view.js, which builds the page).
//
// As the window's widgets do, the page only forwards what the user does (an edit of a field, a
// caret or selection move, a focus move) to the model, and afterwards shows every box whose
// state changed and follows the model's focus. It holds no reading, conversion, limit or
// repair. A limit dialog is asked for from inside the model's handlers
// (WebPlatform::showDialog) with the boxes as they stand then; once the model's call has
// returned, the page shows those texts, opens the dialog modally, and shows what the handlers
// did afterwards only when it has been closed: what a handler suspended by the dialog would
// show (web_platform.h says why it is done so).
//
// The page's methods stand in modules along its seams, each a class whose methods are the
// page's: building the window (building.js), pages, focus and keys (keys.js), the binding to
// the model (binding.js), dialogs (dialogs.js) and the menu commands (menus.js). Its state
// lives in objects that own it: what the page is doing, which decides what it takes (ready,
// following the model's focus, busy, closed, stopped), in its PageState; the fields and their
// boxes' texts, carets and selections as the model has them in its Boxes; what the model asks
// for during a call in its Requests; the dialog open over the window in its OpenDialog (all in
// state.js); the tab control's pages and the one in front in its TabControl (keys.js); the
// menu bar's and a composing keyboard's in their MenuBar and Composer.
//
// The window's furniture and the layouts of its pages are written into the page by the build
// (make_site.py, from the model's own PageModel::windowData): the page reads them there.

import { Binding } from './binding.js';
import { Building } from './building.js';
import { Composer } from './composer.js';
import { Dialogs } from './dialogs.js';
import { Keys, TabControl } from './keys.js';
import { Commands } from './menus.js';
import { regionalFormat } from './regional.js';
import { Boxes, OpenDialog, PageState, Requests } from './state.js';

/**
 * The page with the methods of its parts, as each part's methods see it.
 * @typedef {Page & Building & Keys & Binding & Dialogs & Commands} Whole
 */

export class Page {
  /**
   * @param {MudatronModule} Module
   * @param {Fail} fail shows the failure screen (start.js)
   */
  constructor(Module, fail) {
    const whole = /** @type {Whole} */ (/** @type {unknown} */ (this));
    this.Module = Module;
    const regional = regionalFormat((decimal, grouping) =>
      Module.WebModel.regionalFault(decimal, grouping));
    this.regional = regional;
    // The window this page shows, by the word that names it (data-window of the page's
    // <main>, which make_site.py writes).
    const windowName = document.getElementById('Form1').dataset.window || 'conversor';
    this.model = new Module.WebModel(regional.decimal, regional.grouping, regional.currency,
      windowName);
    /** @type {Furniture} */
    this.furniture = JSON.parse(document.getElementById('Form1-data').textContent);
    /** @type {PageLayout[]} */
    this.layouts = this.furniture.pages;
    this.boxes = new Boxes();
    this.tabControl = new TabControl();
    this.state = new PageState();
    this.composer = new Composer(whole);
    this.openDialog = new OpenDialog();
    this.fail = fail;
    /** @type {AudioContext | null} */
    this.audio = null;
    /** @type {HTMLInputElement | null} a field given the focus by the mouse, until it lets go */
    this.pointerFocus = null;
    /** @type {import('./menus.js').MenuBar | null} */
    this.menuBar = null;
    /** @type {Map<string, string> | null} the accessible descriptions' ids, by text */
    this.descriptions = null;
    /** @type {HTMLElement | null} */
    this.descriptionHolder = null;

    this.requests = new Requests();
    Module.mudatronBeep = () => whole.requestBeep();
    Module.mudatronShowDialog = (name) => whole.requestDialog(name);

    this.root = document.getElementById('Form1');
    whole.build();
    whole.scale(this.root);
    window.addEventListener('resize', () => {
      whole.scale(this.root);
      if (this.openDialog.dialog) whole.scale(this.openDialog.dialog);
    });
    // At start the tab control holds the focus, with the first page in front.
    const start = this.model.start();
    whole.refresh();
    whole.followFocus(start);
    this.root.removeAttribute('aria-busy');
  }
}

// The page, as its parts' methods see it.
/**
 * @param {MudatronModule} Module
 * @param {Fail} fail
 * @returns {Whole}
 */
export function createPage(Module, fail) {
  return /** @type {Whole} */ (/** @type {unknown} */ (new Page(Module, fail)));
}

for (const part of [Building, Keys, Binding, Dialogs, Commands]) {
  for (const name of Object.getOwnPropertyNames(part.prototype)) {
    if (name === 'constructor') continue;
    if (Object.prototype.hasOwnProperty.call(Page.prototype, name)) {
      throw new Error(`Page.${name} is defined twice`);
    }
    Object.defineProperty(Page.prototype, name,
      Object.getOwnPropertyDescriptor(part.prototype, name));
  }
}
