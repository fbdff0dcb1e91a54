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
// page's: building the window (building.js), pages, focus and keys (keys.js), the binding to the
// model (binding.js), dialogs (dialogs.js) and the menu commands (menus.js).

import { Binding } from './binding.js';
import { Building } from './building.js';
import { Composer } from './composer.js';
import { Dialogs } from './dialogs.js';
import { Keys } from './keys.js';
import { Commands } from './menus.js';
import { regionalFormat } from './regional.js';

export class Page {
  // FAIL shows the failure screen (start.js).
  constructor(Module, fail) {
    this.Module = Module;
    const regional = regionalFormat((decimal, grouping) =>
      Module.WebModel.regionalFault(decimal, grouping));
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
    // At start the tab control holds the focus, with the first page in front.
    const start = this.model.start();
    this.refresh();
    this.followFocus(start);
    this.root.removeAttribute('aria-busy');
  }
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
