// The page's entry module: start.js loads it after the model's loader (mudatron.js) and calls
// mudatronStart.

import { createPage } from './page.js';

// Loads the model and builds the page; FAIL shows the failure screen (start.js). A module
// that cannot be fetched or compiled fails the load; a model that stops on a fault, while
// the page starts or later, stops the page. Once the page takes input, the window hears
// 'mudatron-ready', with the page as its detail.
/** @param {Fail} fail */
function start(fail) {
  /** @type {Whole | null} */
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
      page = createPage(Module, fail);
    } catch (error) {
      console.error('Mudatron: the page did not start:', error);
      fail('abort');
      return;
    }
    if (page.state.stopped()) return;
    window.dispatchEvent(new CustomEvent('mudatron-ready', { detail: page }));
  }).catch((error) => {
    console.error('Mudatron: the module did not load:', error);
    fail('load', 'el módulo del programa');
  });
}

window.mudatronStart = start;
