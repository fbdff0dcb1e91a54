// The page's start: keeps the site for use offline (the service worker, sw.js), checks that the
// browser can run the page, loads the model's loader and the page's view (view.js, a JavaScript
// module that imports the page's other modules), and starts the view.
// Whatever stops the page (a browser that lacks what it needs, a file missing or damaged, the
// model stopping on a fault) ends on one failure screen: a message in the window that says what
// happened and what the user can do.
//
// Written for old browsers too (no syntax newer than ES5), so that a browser too old for the
// page still gets the message: the modules are loaded only once these checks have passed.
(function () {
  'use strict';

  // The smallest module that uses WebAssembly's exceptions as the model's compiler emits them
  // (try, throw, delegate, catch, catch_all, rethrow, and a tag): a browser without them
  // cannot run the model.
  var EXCEPTIONS_MODULE = [
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // "\0asm", version 1
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,              // types: () -> ()
    0x03, 0x02, 0x01, 0x00,                          // functions: one of type 0
    0x0d, 0x03, 0x01, 0x00, 0x00,                    // tags: one of type 0
    0x0a, 0x12, 0x01, 0x10, 0x00,                    // code: one body, no locals
    0x06, 0x40, 0x06, 0x40, 0x08, 0x00, 0x18, 0x00,  // try, try, throw 0, delegate 0
    0x07, 0x00, 0x19, 0x09, 0x00, 0x0b, 0x0b,        // catch 0, catch_all, rethrow 0, end, end
  ];

  var FAILURES = {
    browser: {
      title: 'Este navegador no puede ejecutar Mudatron.',
      text: 'Le falta lo que la página necesita para funcionar: ',
      advice: 'Actualice el navegador, o abra la página con una versión reciente de Chrome, ' +
        'Edge, Firefox o Safari.',
      reload: false,
    },
    load: {
      title: 'No se ha podido cargar Mudatron.',
      text: 'Falta un archivo del programa o ha llegado dañado: ',
      advice: 'Compruebe la conexión y vuelva a cargar la página.',
      reload: true,
    },
    abort: {
      title: 'Mudatron se ha detenido por un error interno.',
      text: 'Los valores escritos se han perdido.',
      advice: 'Vuelva a cargar la página para seguir.',
      reload: true,
    },
  };

  var failed = null;

  // Shows the failure screen: KIND is 'browser' (DETAIL: what the browser lacks), 'load'
  // (DETAIL: the file) or 'abort'. The first failure is the one shown.
  function fail(kind, detail) {
    if (failed) return;
    failed = kind;
    var what = FAILURES[kind] || FAILURES.load;
    // A file by its plain name, without the build's hash.
    detail = String(detail || '').replace(/\.[0-9a-f]{10}\./, '.');
    if (window.console) console.error('Mudatron: ' + what.title + ' ' + detail);
    var win = document.getElementById('Form1');
    var client = win.querySelector('.client');
    var parts = /** @type {NodeListOf<HTMLElement>} */ (
      win.querySelectorAll('.menubar, .client > *'));
    for (var i = 0; i < parts.length; i++) parts[i].hidden = true;
    win.removeAttribute('aria-busy');
    win.className += ' failed';

    var screen = document.createElement('div');
    screen.id = 'failure';
    screen.className = 'failure';
    screen.setAttribute('role', 'alert');
    var title = document.createElement('p');
    title.className = 'failure-title';
    title.appendChild(document.createTextNode(what.title));
    screen.appendChild(title);
    var text = document.createElement('p');
    var said = what.text;
    if (kind !== 'abort') said += (detail || 'el módulo') + '.';
    text.appendChild(document.createTextNode(said + ' ' + what.advice));
    screen.appendChild(text);
    var button = null;
    if (what.reload) {
      button = document.createElement('button');
      button.type = 'button';
      button.className = 'push';
      button.appendChild(document.createTextNode('Volver a cargar'));
      button.onclick = function () { location.reload(); };
      screen.appendChild(button);
    }
    client.appendChild(screen);
    if (button) button.focus();
  }

  // What the page needs and this browser lacks, in words.
  function lacking() {
    var lacks = [];
    var wasm = typeof WebAssembly === 'object' && WebAssembly !== null &&
      typeof WebAssembly.validate === 'function' && typeof WebAssembly.instantiate === 'function';
    if (!wasm) {
      lacks.push('WebAssembly');
    } else {
      var valid = false;
      try {
        valid = WebAssembly.validate(new Uint8Array(EXCEPTIONS_MODULE));
      } catch (error) {
        valid = false;
      }
      if (!valid) lacks.push('las excepciones de WebAssembly');
    }
    if (typeof Promise !== 'function' || typeof fetch !== 'function') {
      lacks.push('las peticiones de red modernas (fetch)');
    }
    if (typeof HTMLScriptElement !== 'function' ||
        !('noModule' in HTMLScriptElement.prototype)) {
      lacks.push('los módulos de JavaScript');
    }
    if (typeof HTMLDialogElement !== 'function' ||
        typeof HTMLDialogElement.prototype.showModal !== 'function') {
      lacks.push('las ventanas de diálogo (dialog)');
    }
    return lacks;
  }

  function keepOffline() {
    if (!('serviceWorker' in navigator) || /[?&]nosw(=|&|$)/.test(location.search) ||
        location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js')['catch'](function (error) {
      console.warn('Mudatron: no service worker: ' + error);
    });
  }

  // Adds a script (a JavaScript module when MODULE is true); the scripts run in the order they
  // were added, a module once the modules it imports have loaded. A module that cannot be
  // fetched, or one it imports, is a failure of the load.
  function script(address, loaded, module) {
    var node = document.createElement('script');
    if (module) node.type = 'module';
    node.src = address;
    node.async = false;
    node.onload = loaded || null;
    node.onerror = function () { fail('load', address); };
    document.head.appendChild(node);
  }

  window.mudatronFail = fail;
  keepOffline();
  var lacks = lacking();
  if (lacks.length) {
    fail('browser', lacks.join(', '));
    return;
  }
  script('mudatron.js');
  script('view.js', function () {
    if (typeof window.createMudatron !== 'function') fail('load', 'mudatron.js');
    else if (typeof window.mudatronStart !== 'function') fail('load', 'view.js');
    else window.mudatronStart(fail);
  }, true);
})();
