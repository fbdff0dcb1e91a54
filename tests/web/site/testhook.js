// The test site's surface (window.mudatronTest): what the browser tests read of the page and
// of its model. The site for users has none of it: the test site's index.html loads this
// module before start.js (make_site.py --module), and it takes the page from the
// 'mudatron-ready' event that view.js sends once the page takes input. The test site's model
// (binding.cpp, MUDATRON_WEB_TEST_SURFACE) binds the counters read here.


// The names of the last dialogs opened (the tests take them after each step; a long session
// keeps the last few only), and the texts of the last: its caption, labels and button.
const KEPT_DIALOGS = 64;

/** @param {Whole} page */
export function testHook(page) {
  const readyAt = performance.now();
  let refreshedAt = readyAt;
  /** @type {string[]} */
  const dialogs = [];
  /** @type {string[] | null} */
  let lastDialogTexts = null;

  const refresh = page.refresh;
  page.refresh = function refreshNoted() {
    refresh.call(page);
    refreshedAt = performance.now();
  };
  const present = page.present;
  page.present = function presentNoted(parts, button) {
    const texts = [parts.dialog.querySelector('.title').textContent];
    for (const node of parts.client.querySelectorAll('.label, .prompt')) {
      texts.push(node.textContent);
    }
    texts.push(button.textContent);
    lastDialogTexts = texts;
    dialogs.push(parts.dialog.id);
    if (dialogs.length > KEPT_DIALOGS) dialogs.splice(0, dialogs.length - KEPT_DIALOGS);
    return present.call(page, parts, button);
  };

  const model = /** @type {TestWebModel} */ (page.model);
  const WebModel = /** @type {TestWebModelClass} */ (page.Module.WebModel);
  const menus = page.menuBar.items;
  const byName = (name) => {
    if (name === 'Form1') return document.getElementById('Form1-caption');
    return document.getElementById(name);
  };
  const nameOf = (node) => {
    if (!node || node === document.body) return 'nothing';
    if (page.tabControl.holds(node)) return 'SSTab1';
    return node.id || node.tagName.toLowerCase();
  };
  return {
    ready: true,
    readyAt,
    refreshedAt: () => refreshedAt,
    busy: () => page.state.busy(),
    closed: () => page.state.closed(),
    exists: (name) => byName(name) !== null || name === 'SSTab1',
    text: (name) => {
      const node = byName(name);
      if (!node) return null;
      if (node instanceof HTMLInputElement) return node.value;
      return node.textContent;
    },
    isField: (name) => byName(name) instanceof HTMLInputElement,
    shown: (name) => {
      const node = name === 'SSTab1' ? page.tabControl.front() : byName(name);
      return Boolean(node) && !page.state.closed() && node.getClientRects().length > 0;
    },
    focus: () => nameOf(document.activeElement),
    selection: () => {
      const node = document.activeElement;
      if (!(node instanceof HTMLInputElement)) return null;
      return [node.selectionStart, node.selectionEnd - node.selectionStart, node.value.length];
    },
    marked: () => page.boxes.fields.filter((input, box) => model.marked(box)).map((i) => i.id),
    fieldNames: () => page.boxes.fields.map((input) => input.id),
    base: (name) => {
      const value = model.base(name);
      return value === undefined ? 'unknown' : value;
    },
    page: () => page.layouts[page.tabControl.current].caption,
    pageIndex: (caption) => page.layouts.findIndex((layout) => layout.caption === caption),
    dialogs: () => dialogs.splice(0),
    dialogTexts: () => lastDialogTexts,
    openDialog: () => page.openDialog.name(),
    beeps: () => model.beeps(),
    numLocks: () => model.numLocks(),
    menu: (caption) => {
      for (const { button, command, entry } of menus) {
        if (entry.menu === caption || entry.caption === caption) return { menu: button.id };
        if (entry.command === caption || entry.commandCaption === caption) {
          return { menu: button.id, command: command.id };
        }
      }
      return null;
    },
    enabled: (caption) => {
      for (const { button, command, entry } of menus) {
        if (entry.menu === caption || entry.caption === caption) return !button.disabled;
        if (entry.command === caption || entry.commandCaption === caption) {
          return !command.disabled && !button.disabled;
        }
      }
      return null;
    },
    tabCycle: () => page.tabControl.cycle().map(nameOf),
    currentTab: () => page.tabControl.front().id,
    stopped: () => page.state.stopped(),
    // The model fails on demand at its next beep or dialog ('abort', 'trap' or 'throw').
    injectFault: (kind) => WebModel.injectFault(kind),
  };
}

window.addEventListener('mudatron-ready', (event) => {
  window.mudatronTest = testHook(/** @type {CustomEvent<Whole>} */ (event).detail);
});
